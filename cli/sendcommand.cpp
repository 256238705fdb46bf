#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"
#include "consoles/hexinput.h"

#include <nlohmann/json.hpp>

int CheckSendData(CliSession &s)
{
    // --crc reads the data as hex in either mode.
    if ((!s.options.sendHex && !s.options.sendCrc) || DecodeHexInput(s.options.args.first()))
        return ExitOk;
    return s.end({ExitUsage, OutcomeCode::InvalidValue,
                  QStringLiteral("send: \"%1\" is not hex: give hex digits, blanks and line breaks only "
                                 "(no commas, no 0x); nothing was sent")
                      .arg(TerminalSafe(s.options.args.first()))});
}

// The transparent send as the test tab does it, then the receive poll for --listen ms, its
// lines printed as the dialogue display shows them.
int RunSend(CliSession &s)
{
    const InputMode mode = s.options.sendHex ? InputMode::Hex : InputMode::Text;
    QString input = s.options.args.first();
    if (s.options.sendCrc) {
        const std::optional<QString> withCrc = AppendModbusCrc(input);
        if (!withCrc) // CheckSendData refused it before the link opened
            return CheckSendData(s);
        input = *withCrc;
    }

    s.result.set("sent", nullptr);
    s.result.set("received", nlohmann::ordered_json::array());
    const SendOutcome outcome = s.core.SendTransparent(input, mode, QString::number(s.options.repeat));
    if (outcome == SendOutcome::InvalidHex)
        return CheckSendData(s);
    if (outcome == SendOutcome::NothingToSend)
        return s.end({ExitUsage, OutcomeCode::InvalidValue,
                      QStringLiteral("nothing to send: \"%1\" holds no data").arg(s.options.args.first())});
    if (outcome != SendOutcome::Sent)
        return s.result.end({ExitDevice, OutcomeCode::LinkLost, QStringLiteral("nothing was sent")});

    s.core.SetHexView(mode == InputMode::Hex);
    const qint64 until = s.waiter.now() + s.options.listenMs;
    while (s.waiter.now() < until && s.core.linkOpen()) {
        s.waiter.sleep(int(qMin<qint64>(ReceivePollIntervalMs, until - s.waiter.now())));
        s.core.PollReceived();
    }

    // A peer that hangs up (a TCP port closing right after the password) ends the listen
    // early; that is a failed send, not a quiet one.
    const bool closed = !s.core.linkOpen();
    nlohmann::ordered_json received = nlohmann::ordered_json::array();
    for (const QString &line : s.ui.consoleLines().mid(1))
        received.push_back(JsonText(line));
    s.result.set("sent", JsonText(s.ui.consoleLines().value(0)));
    s.result.set("received", received);
    s.result.set("tx", s.core.counters().sent);
    s.result.set("rx", s.core.counters().received);
    if (closed)
        return s.end(
            {ExitDevice, OutcomeCode::LinkLost, QStringLiteral("the link was closed by the other side")});
    return s.end({ExitOk, OutcomeCode::Ok, QStringLiteral("sent")});
}
