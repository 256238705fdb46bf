#pragma once

#include "link/serialsettings.h"

#include <QObject>
#include <optional>

class MainWindow;
class PortWatcher;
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
    // Adapters came or went: refresh the list, and reopen a lost port that is back when the
    // person asked for that.
    void onPortsChanged();
    void refreshPortList();
    void reopenReturnedPort();

    MainWindow &window_;
    PortWatcher *watcher_;
    std::optional<SerialSettings> awaited_; // the port that was lost, until it is open again
};
