#pragma once

#include "core/linkactivity.h"

#include <QByteArray>
#include <QStringList>

// The access levels the hidden access field grants (session/accesscodes.h). Opening a link
// sets Trace; a code sets its level.
namespace AccessLevel
{
constexpr int Locked = 0;
constexpr int Trace = 1;    // frames and polled data are traced
constexpr int Advanced = 2; // the protected row 0091 may be written as well (dtuctl --builtin)
} // namespace AccessLevel

// Program-wide state shared by the window, the command line tool and the core.
// One instance per run, passed explicitly to whoever needs it.
struct AppState {
    int AccessLevel = AccessLevel::Locked; // see the AccessLevel constants above
    bool AdvancedMode = false;             // the built-in catalogue includes its starred rows
    quint8 WorkMode = 0;       // working mode last switched to; 0 routes polled data to the transparent test
    bool AppClosing = false;   // set once when the main window closes; ends every reply wait
    bool Family7000 = false;   // the script's CMD_GETPARAM word is "7000"
    int ActiveChannel = -1;    // channel last switched to: -1 none, 0 extended table, MainChannel main table
    int MainChannel = 1;       // channel of the main table
    QByteArray LastPrefix;     // prefix bytes of the last frame built
    QStringList PendingWrites; // captions of edited, unwritten rows
    qint32 RxCount = 0;        // bytes received and shown by the transparent test
    qint32 TxCount = 0;        // bytes sent by the transparent test
    bool ExtendedTabVisible = false; // an extended definition file is loaded

    // What runs on the link now: one action at a time, the transparent send, a reply being
    // collected. The receive poll stays quiet and sending actions are refused meanwhile.
    LinkActivity Activity;

    // Trace every frame whatever the access level (dtuctl --trace).
    bool TraceAll = false;
    // "快速应答" / dtuctl --fast: a reply ends as soon as it forms one whole frame, instead of
    // after the quiet gap, and bytes left over from earlier replies are dropped before a request.
    bool FastReplies = false;

    // Whether frames and polled bytes go to the log pane as traces.
    bool TracesFrames() const { return AccessLevel == AccessLevel::Trace || TraceAll; }
};
