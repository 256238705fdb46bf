#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "core/timetext.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

int Finish(CliSession &session, bool ok, const QString &given)
{
    // A failure without a text of its own (a reply word the check did not expect, say) has
    // already put its text in the result panel.
    QString text = given;
    if (text.isEmpty() && !ok)
        text = session.ui.result().isEmpty() ? QStringLiteral("no valid reply") : session.ui.result();

    if (session.options.json) {
        const nlohmann::ordered_json object{{"ok", ok}, {"result", text.toStdString()}};
        session.ui.out(QString::fromStdString(object.dump()));
    } else if (ok) {
        session.ui.out(text);
    }
    // A script that logs stderr sees every failure, JSON or not.
    if (!ok)
        session.ui.err(text);
    return ok ? ExitOk : ExitDevice;
}

namespace
{
// A reply with the wrong reply word puts the check's own text in the result panel; the window
// shows it before the caller's line, and so does dtuctl.
QString withCheckText(CliSession &s, const QString &line)
{
    const QString check = s.ui.result();
    if (check.isEmpty() || check == line)
        return line;
    return line.isEmpty() ? check : check + QLatin1Char('\n') + line;
}

// A read whose failure may come with the check's text in the result panel.
int query(CliSession &s, DeviceAnswer (DeviceActions::*command)())
{
    s.ui.setResult(QString());
    const DeviceAnswer answer = (s.core.device().*command)();
    return Finish(s, answer.ok, answer.ok ? answer.text : withCheckText(s, answer.text));
}

// A command whose text is its own, or the result panel's when it has none.
int answered(CliSession &s, const DeviceAnswer &answer)
{
    return Finish(s, answer.ok, answer.text);
}

int setClock(CliSession &s)
{
    const QDateTime time = s.options.args.isEmpty()
                               ? QDateTime::currentDateTime()
                               : QDateTime::fromString(s.options.args.first(), ClockTextFormat);
    return answered(s, s.core.device().SetClockTo(time));
}

int mode(CliSession &s)
{
    if (!s.core.portOpen())
        return Finish(s, false, QStringLiteral("a working-mode switch needs the serial link (--serial)"));
    QObject scope; // the progress lines end with the switch
    if (isatty(STDERR_FILENO)) {
        QObject::connect(&s.core, &Session::workModeAttempt, &scope, [&s](int attempt, int total) {
            s.ui.err(QStringLiteral("working-mode switch: attempt %1 of %2").arg(attempt).arg(total));
        });
    }
    return answered(s, s.core.device().SwitchWorkMode(quint8(s.options.args.first().toInt())));
}
} // namespace

int RunDeviceCommand(CliSession &s)
{
    const QString &c = s.options.command;
    DeviceActions &device = s.core.device();
    if (c == "status")
        return query(s, &DeviceActions::GetStatus);
    if (c == "set-status")
        return answered(s, device.SetState(quint8(s.options.args.first().toInt())));
    if (c == "csq")
        return query(s, &DeviceActions::GetCsq);
    if (c == "version")
        return answered(s, device.GetVersion());
    if (c == "imei")
        return answered(s, device.GetImei());
    if (c == "clock")
        return answered(s, device.GetClock());
    if (c == "set-clock")
        return setClock(s);
    if (c == "reset")
        return answered(s, device.Reset());
    if (c == "defaults")
        return answered(s, device.RestoreFactoryDefaults());
    if (c == "mode")
        return mode(s);
    return ExitUsage;
}
