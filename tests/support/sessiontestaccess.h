#pragma once

#include "session/session.h"

// The test rigs' way to the session's parts, to set up a state or look at one that no
// operation shows. The window and dtuctl have only the session's operations and signals.
struct SessionTestAccess {
    static AppState &state(Session &s) { return s.state_; }
    static ScriptHost &script(Session &s) { return s.script_; }
    static SerialPortLink &serial(Session &s) { return s.serial_; }
    static TcpMaintenanceLink &tcp(Session &s) { return s.tcp_; }
    static Links &links(Session &s) { return s.links_; }
    static Exchange &ex(Session &s) { return s.ex_; }
    static Connection &connection(Session &s) { return s.connection_; }
    static TLineGet &lines(Session &s) { return s.lines_; }
    static ParamTables &tables(Session &s) { return s.tables_; }
    static DefinitionStore &store(Session &s) { return s.store_; }
    static ParamEditor &editor(Session &s) { return s.editor_; }
};
