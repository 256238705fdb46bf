#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The master side of a pseudo-terminal whose slave a serial-port program opens like a port.
// The slave is set to raw mode and held open here too, so that a client closing and reopening
// it does not hang up the master.
class PtyPort : public QObject
{
    Q_OBJECT
public:
    explicit PtyPort(QObject *parent = nullptr);
    ~PtyPort() override;

    bool open(QString *error);
    QString slavePath() const { return slavePath_; }
    void write(const QByteArray &bytes);

Q_SIGNALS:
    void received(const QByteArray &bytes);

private:
    void readMaster();
    void writePending();
    void watchClientCloses(const char *slaveName);

    // What the slave's reader has not taken yet is kept up to this size, then dropped.
    static constexpr qsizetype MaxPending = 64 * 1024;

    int master_ = -1;
    int slave_ = -1;
    int closeWatch_ = -1; // inotify: a client closed the slave
    QString slavePath_;
    QByteArray pending_;
    QSocketNotifier *readNotifier_ = nullptr;
    QSocketNotifier *writeNotifier_ = nullptr;
};
