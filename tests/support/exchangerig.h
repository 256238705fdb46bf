#pragma once

#include "protocol/exchange.h"
#include "support/fakes.h"

// Everything one exchange needs, on the fake link and the virtual clock. Suites derive their
// own rig from it and add what they test.
struct ExchangeRig {
    AppState state;
    ScriptHost script;
    VirtualClock clock;
    FakeLink link{clock};
    RecordingFrontend ui;
    Exchange ex{state, script, link, clock, ui};
};

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
