#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "consoles/hexinput.h"

#include <nlohmann/json.hpp>

// The transparent send as the test tab does it, then the receive poll for --listen ms, its
// lines printed as the dialogue display shows them.
int RunSend(CliSession &s)
{
    const InputMode mode = s.options.sendHex ? InputMode::Hex : InputMode::Text;
    QString input = s.options.args.first();
    if (s.options.sendCrc)
        input = AppendModbusCrc(input);

    const SendOutcome outcome = s.core.SendTransparent(input, mode, QString::number(s.options.repeat));
    if (outcome == SendOutcome::NothingToSend) {
        s.ui.err(QStringLiteral("nothing to send: \"%1\" holds no data").arg(s.options.args.first()));
        return ExitUsage;
    }
    if (outcome != SendOutcome::Sent)
        return ExitDevice;

    s.core.SetHexView(mode == InputMode::Hex);
    const qint64 until = s.waiter.now() + s.options.listenMs;
    while (s.waiter.now() < until && s.core.linkOpen()) {
        s.waiter.sleep(int(qMin<qint64>(ReceivePollIntervalMs, until - s.waiter.now())));
        s.core.PollReceived();
    }

    // A peer that hangs up (a TCP port closing right after the password) ends the listen
    // early; that is a failed send, not a quiet one.
    const bool closed = !s.core.linkOpen();
    if (closed)
        s.ui.err(QStringLiteral("the link was closed by the other side"));

    if (s.options.json) {
        nlohmann::ordered_json received = nlohmann::ordered_json::array();
        for (const QString &line : s.ui.consoleLines().mid(1))
            received.push_back(line.toStdString());
        const nlohmann::ordered_json object{{"ok", !closed},
                                            {"sent", s.ui.consoleLines().value(0).toStdString()},
                                            {"received", received},
                                            {"tx", s.core.counters().sent},
                                            {"rx", s.core.counters().received}};
        s.ui.out(QString::fromStdString(object.dump()));
    }
    return closed ? ExitDevice : ExitOk;
}
