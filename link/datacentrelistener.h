#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A stand-in for the data centre a DTU delivers to: it accepts TCP connections and reports
// every chunk that arrives, so a technician can check the whole path (serial device, DTU,
// network, data centre) on one PC.
class DataCentreListener : public QObject
{
    Q_OBJECT
public:
    explicit DataCentreListener(QObject *parent = nullptr);

    // Port 0 takes any free port. False with errorText() when the port cannot be had.
    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QString address() const; // "HOST:PORT" listened on
    // Why listen() failed.
    QString errorText() const;

Q_SIGNALS:
    void connected(const QString &peer);
    void received(const QString &peer, const QByteArray &bytes);
    void disconnected(const QString &peer);

private:
    void onNewConnection();

    QTcpServer server_;
};

// One line for a chunk that arrived: "PEER: 41 42 0D |AB.|" (bytes outside printable ASCII
// shown as '.').
QString DataCentreLine(const QString &peer, const QByteArray &bytes);
