#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "core/timetext.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace
{
// Ends a device command: its answer on stdout, or why it failed, with code.
int finish(CliSession &s, bool ok, const QString &given, const char *code)
{
    // A failure without a text of its own (a reply word the check did not expect, say) has
    // already put its text in the result panel.
    QString text = given;
    if (text.isEmpty() && !ok)
        text = s.ui.result().isEmpty() ? QStringLiteral("no valid reply") : s.ui.result();
    if (ok)
        return s.end({ExitOk, OutcomeCode::Ok, text}, SuccessText::Stdout);
    return s.end({ExitDevice, code, text});
}

// A reply with the wrong reply word puts the check's own text in the result panel; the window
// shows it before the caller's line, and so does dtuctl.
QString withCheckText(CliSession &s, const QString &line)
{
    const QString check = s.ui.result();
    if (check.isEmpty() || check == line)
        return line;
    return line.isEmpty() ? check : check + QLatin1Char('\n') + line;
}

// The code of a failed answer: its FrameResult.
const char *failureCode(const DeviceAnswer &answer)
{
    return answer.result < 0 ? FrameResultCode(answer.result) : OutcomeCode::NoReply;
}

// A read whose failure may come with the check's text in the result panel.
int query(CliSession &s, DeviceAnswer (DeviceActions::*command)(), const char *field)
{
    s.ui.setResult(QString());
    const DeviceAnswer answer = (s.core.device().*command)();
    nlohmann::ordered_json value = nullptr;
    if (answer.ok && command == &DeviceActions::GetStatus)
        value = {{"code", answer.result}, {"text", JsonText(answer.text)}};
    else if (answer.ok)
        value = answer.result;
    s.result.set(field, value);
    return finish(s, answer.ok, answer.ok ? answer.text : withCheckText(s, answer.text), failureCode(answer));
}

// A command whose text is its own, or the result panel's when it has none. field, when given,
// receives the text read (null when the command failed).
int answered(CliSession &s, const DeviceAnswer &answer, const char *field = nullptr)
{
    if (field)
        s.result.set(field, answer.ok ? JsonText(answer.value) : nlohmann::ordered_json(nullptr));
    return finish(s, answer.ok, answer.text, failureCode(answer));
}

} // namespace

int RunStatus(CliSession &s)
{
    return query(s, &DeviceActions::GetStatus, "status");
}

int RunSetStatus(CliSession &s)
{
    return answered(s, s.core.device().SetState(quint8(s.options.args.first().toInt())));
}

int RunCsq(CliSession &s)
{
    return query(s, &DeviceActions::GetCsq, "csq");
}

int RunVersion(CliSession &s)
{
    return answered(s, s.core.device().GetVersion(), "version");
}

int RunImei(CliSession &s)
{
    return answered(s, s.core.device().GetImei(), "imei");
}

int RunClock(CliSession &s)
{
    return answered(s, s.core.device().GetClock(), "clock");
}

// TIME, or the PC's local time.
int RunSetClock(CliSession &s)
{
    const QDateTime time = s.options.args.isEmpty()
                               ? QDateTime::currentDateTime()
                               : QDateTime::fromString(s.options.args.first(), ClockTextFormat);
    return answered(s, s.core.device().SetClockTo(time));
}

int RunReset(CliSession &s)
{
    return answered(s, s.core.device().Reset());
}

int RunDefaults(CliSession &s)
{
    return answered(s, s.core.device().RestoreFactoryDefaults());
}

int RunMode(CliSession &s)
{
    // Parsing refuses --tcp; nothing is sent without the serial port.
    if (!s.core.portOpen())
        return s.end({ExitUsage, OutcomeCode::Usage,
                      QStringLiteral("a working-mode switch needs the serial link (--serial)")});
    QObject scope; // the progress lines end with the switch
    if (isatty(STDERR_FILENO)) {
        QObject::connect(&s.core, &Session::workModeAttempt, &scope, [&s](int attempt, int total) {
            s.ui.err(QStringLiteral("working-mode switch: attempt %1 of %2").arg(attempt).arg(total));
        });
    }
    return answered(s, s.core.device().SwitchWorkMode(quint8(s.options.args.first().toInt())));
}
