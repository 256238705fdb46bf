#pragma once

#include "sim/frameassembler.h"

#include <QObject>
#include <QTimer>
#include <functional>

class SimDevice;

// One link to the simulated device (the pseudo-terminal, or one TCP connection): checks the
// password of a TCP connection, cuts the incoming bytes into frames, answers them through the
// device, echoes transparent data, and sends replies shaped by the faults.
class SimSession : public QObject
{
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray &)>;
    // An unfinished frame that gets no more bytes for this long is taken as transparent data.
    static constexpr int StaleFrameMs = 1000;

    // An empty password admits the link at once.
    SimSession(SimDevice &device, Writer writer, const QByteArray &password, QObject *parent = nullptr);

    // Transparent data goes to carrier instead of being echoed, as a DTU carries it to its
    // data centre.
    void setCarrier(Writer carrier) { carrier_ = std::move(carrier); }

    void receive(const QByteArray &bytes);
    // Unsolicited data (chatter); dropped until the link is admitted.
    void sendUnsolicited(const QByteArray &bytes);
    bool admitted() const { return gate_ == Gate::Open; }

Q_SIGNALS:
    void rejected(); // the first bytes were not the password

private:
    void handle(const Received &item);
    void flushStale();
    void carry(const QByteArray &bytes);

    SimDevice &device_;
    Writer writer_;
    Writer carrier_;
    enum class Gate { Password, Open, Rejected };
    Gate gate_;
    QByteArray password_;
    QByteArray passwordSeen_;
    FrameAssembler assembler_;
    QTimer staleTimer_;
};
