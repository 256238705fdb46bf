#pragma once

#include "core/appstate.h"
#include "core/devicelink.h"
#include "core/frontend.h"
#include "link/tlineget.h"

#include <QString>
#include <optional>

constexpr int ReceivePollIntervalMs = 100;

// "收：12字节，发:30字节"
QString CounterText(qint32 rx, qint32 tx);

// What the device sends outside a command exchange. The owner calls tick() every
// ReceivePollIntervalMs; it traces the bytes and, in working mode 0, shows them in the
// transparent test.
class ReceivePoll
{
public:
    ReceivePoll(AppState &state, DeviceLink &link, TLineGet &lines, Frontend &ui)
        : state_(state), link_(link), lines_(lines), ui_(ui)
    {
    }

    // The counter text to show, or nothing when no link is open or a reply is being collected
    // (the collector owns the link then).
    std::optional<QString> tick();
    // Bytes may still wait: a link is open and the poll stayed away from it, so it is due again.
    bool due() const;

private:
    // The collector of a reply owns the link while it waits.
    bool staysAway() const;

    AppState &state_;
    DeviceLink &link_;
    TLineGet &lines_;
    Frontend &ui_;
};
