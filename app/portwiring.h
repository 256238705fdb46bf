#pragma once

#include <QObject>

class ActionRunner;
class AppSession;
class CommsTab;
class QLabel;
class QTimer;
class TransparentTab;
struct PortState;

// Connects the serial and TCP controls of the first tab, the port-state panel and the receive
// poll to the link core.
class PortWiring : public QObject
{
    Q_OBJECT
public:
    PortWiring(CommsTab &comms, TransparentTab &transparent, QLabel &portPanel, QTimer &receiveTimer,
               AppSession &session, ActionRunner &runner, QObject *parent = nullptr);

private:
    void OpenPort();
    void showPortState(const PortState &state);
    void Timer1Timer();

    CommsTab &comms_;
    TransparentTab &transparent_;
    QLabel &portPanel_;
    AppSession &session_;
    ActionRunner &runner_;
};
