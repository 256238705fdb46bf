#pragma once

#include "link/serialsettings.h"

#include <QObject>
#include <optional>

class CommsTab;
class Frontend;
class PortWatcher;
class Session;
struct DefinitionLoadResult;
struct PortState;

// Binds the first tab to the session: the serial port and its lists, the TCP maintenance
// connection, reading and writing the main table, the production options, and the serial
// devices coming and going.
class CommsController : public QObject
{
    Q_OBJECT
public:
    CommsController(CommsTab &tab, Session &session, Frontend &ui, QObject *parent = nullptr);

    // Asks the system for its serial ports, the slowest part of building the window: called
    // once the window is up, and whenever devices come or go.
    void refreshPortList();

private:
    void showPortState(const PortState &state);
    void showDefinition(const DefinitionLoadResult &loaded);
    // Reopens a lost port that is back, when the person asked for that.
    void reopenReturnedPort();

    CommsTab &tab_;
    Session &session_;
    Frontend &ui_;
    PortWatcher *watcher_;
    std::optional<SerialSettings> awaited_; // the port that was lost, until it is open again
};
