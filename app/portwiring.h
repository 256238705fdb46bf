#pragma once

#include <QObject>

class MainWindow;
struct PortState;

// Connects the serial and TCP controls of the first tab, the port-state panel and the receive
// poll to the session.
class PortWiring : public QObject
{
    Q_OBJECT
public:
    explicit PortWiring(MainWindow &window, QObject *parent = nullptr);

private:
    void OpenPort();
    void showPortState(const PortState &state);
    void Timer1Timer();

    MainWindow &window_;
};
