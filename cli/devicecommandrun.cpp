#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "consoles/controlconsole.h"
#include "core/timetext.h"
#include "protocol/devicecommands.h"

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

int status(CliSession &s)
{
    s.ui.setResult(QString());
    const int state = GetStatus(s.core.ex);
    if (state >= 0) {
        const QString text = StatusText(state);
        return Finish(s, true, text.isEmpty() ? QStringLiteral("DTU状态=%1").arg(state) : text);
    }
    return Finish(s, false, withCheckText(s, StatusReadLine(state)));
}

int csq(CliSession &s)
{
    s.ui.setResult(QString());
    const int value = GetCsq(s.core.ex);
    return Finish(s, value >= 0, value >= 0 ? CsqLine(value) : withCheckText(s, CsqLine(value)));
}

int setStatus(CliSession &s)
{
    const int result = SetStatus(s.core.ex, quint8(s.options.args.first().toInt()));
    return Finish(s, result == 0, StateSetText(result));
}

int textRead(CliSession &s, QString (*read)(Exchange &), const QString &label, const QString &failure)
{
    const QString text = read(s.core.ex);
    return Finish(s, !text.isEmpty(), text.isEmpty() ? failure : label + text);
}

int setClock(CliSession &s)
{
    const QDateTime time = s.options.args.isEmpty()
                               ? QDateTime::currentDateTime()
                               : QDateTime::fromString(s.options.args.first(), ClockTextFormat);
    const int result = SetClock(s.core.ex, time);
    return Finish(s, result == 0, ClockSetText(result));
}

int menu(CliSession &s, int (*operation)(Exchange &))
{
    const int result = operation(s.core.ex);
    return Finish(s, result == 0, s.ui.result());
}

int mode(CliSession &s)
{
    if (!s.core.ex.link.serialOpen())
        return Finish(s, false, QStringLiteral("a working-mode switch needs the serial link (--serial)"));
    if (isatty(STDERR_FILENO)) {
        s.core.link.onWrite = [&s](int attempt) {
            s.ui.err(
                QStringLiteral("working-mode switch: attempt %1 of %2").arg(attempt).arg(WorkModeAttempts));
        };
    }
    const int result = SwitchWorkMode(s.core.ex, quint8(s.options.args.first().toInt()));
    s.core.link.onWrite = nullptr;
    return Finish(s, result == 0,
                  result == 0 && s.ui.result().isEmpty() ? QStringLiteral("[工作模式切换成功]")
                                                         : s.ui.result());
}
} // namespace

int RunDeviceCommand(CliSession &s)
{
    const QString &c = s.options.command;
    if (c == "status")
        return status(s);
    if (c == "set-status")
        return setStatus(s);
    if (c == "csq")
        return csq(s);
    if (c == "version")
        return textRead(s, GetVersion, QStringLiteral("DTU版本号="), QStringLiteral("DTU版本号读取失败"));
    if (c == "imei")
        return textRead(s, GetImei, QStringLiteral("IMEI="), QStringLiteral("IMEI读取失败"));
    if (c == "clock")
        return textRead(s, GetClock, QString(), QStringLiteral("设备时钟读取失败"));
    if (c == "set-clock")
        return setClock(s);
    if (c == "reset")
        return menu(s, ResetMenu);
    if (c == "defaults")
        return menu(s, FactoryDefaultsMenu);
    if (c == "mode")
        return mode(s);
    return ExitUsage;
}
