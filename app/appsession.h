#pragma once

#include "core/appstate.h"
#include "core/eventloopwaiter.h"
#include "script/scripthost.h"

// The window's core objects, free of widgets: the program-wide state, the script host and the
// way to wait. One per run, owned by the main window.
struct AppSession {
    AppState state;
    ScriptHost script;
    EventLoopWaiter waiter;
};
