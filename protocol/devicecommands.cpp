#include "protocol/devicecommands.h"

#include "core/gbk.h"
#include "protocol/hex.h"

namespace {
// Result texts for 0, -1, -2, -3, -4; other values leave the result panel as it is.
struct ResultTexts {
    QString ok, refused, noReply, badHeader, badChecksum;

    void report(Frontend &ui, int result) const
    {
        const QString *text = nullptr;
        switch (result) {
        case 0: text = &ok; break;
        case -1: text = &refused; break;
        case -2: text = &noReply; break;
        case -3: text = &badHeader; break;
        case -4: text = &badChecksum; break;
        default: break;
        }
        if (text)
            ui.setResult(*text);
        ui.logResult();
    }
};

const ResultTexts WorkModeTexts{
    QStringLiteral("[工作模式切换成功]"), QStringLiteral("[工作模式切换失败]"),
    QStringLiteral("[工作模式切换失败，设备无响应！]"), QStringLiteral("[工作模式切换失败，非法的返回串！]"),
    QStringLiteral("[工作模式切换失败，返回帧校验错误！]")};

const ResultTexts FactoryDefaultTexts{
    QStringLiteral("[参数设置成功]"), QStringLiteral("[参数设置失败]"),
    QStringLiteral("[参数设置失败，设备无响应！]"), QStringLiteral("[参数设置失败，非法的返回串！]"),
    QStringLiteral("[参数设置失败，返回帧校验错误！]")};

const ResultTexts ResetTexts{
    QStringLiteral("[复位设备成功]"), QStringLiteral("[复位设备失败]"),
    QStringLiteral("[复位设备失败，设备无响应！]"), QStringLiteral("[复位设备失败，非法的返回串！]"),
    QStringLiteral("[复位设备失败，返回帧校验错误！]")};

QString dataText(const QByteArray &bytes) { return fromGbk(bytes); }
} // namespace

void SelectChannel(Exchange &ex, int channel)
{
    if (!ex.state.ExtendedTabVisible || channel == ex.state.ActiveChannel)
        return;
    ex.state.ActiveChannel = channel;
    if (ex.link.serialOpen())
        ex.Command(CmdSelectChannel, QByteArray(1, char(channel)));
}

int SwitchWorkMode(Exchange &ex, quint8 mode)
{
    if (mode == ex.state.WorkMode)
        return FrameResult::Acknowledged;
    if (!ex.link.serialOpen())
        return FrameResult::LinkClosed;

    const QByteArray data = QByteArray(1, char(mode)) + QByteArray(ModeToken);
    int result = FrameResult::NoReply;
    for (int attempt = 0; attempt < WorkModeAttempts && !ex.state.AppClosing; ++attempt) {
        ex.link.write(ex.BuildFrame(CmdSwitchWorkMode, data));
        result = ex.AwaitShortAck();
        if (result == FrameResult::Acknowledged)
            break;
    }
    if (result == FrameResult::Acknowledged)
        ex.state.WorkMode = mode;
    WorkModeTexts.report(ex.ui, result);
    return result;
}

int ResetDevice(Exchange &ex)
{
    return ex.Command(ex.ScriptCommand(QStringLiteral("CMD_RESET")));
}

int RestoreDefaults(Exchange &ex)
{
    return ex.Command(ex.ScriptCommand(QStringLiteral("CMD_SETDEFAULT")));
}

int GetStatus(Exchange &ex)
{
    ex.link.write(ex.BuildFrame(ex.ScriptCommand(QStringLiteral("CMD_GETSTATUS"))));
    return ex.AwaitCodeByte(StatusRead);
}

int SetStatus(Exchange &ex, quint8 state)
{
    return ex.Command(ex.ScriptCommand(QStringLiteral("CMD_SETSTATUS")), QByteArray(1, char(state)));
}

int GetCsq(Exchange &ex)
{
    ex.link.write(ex.BuildFrame(ex.ScriptCommand(QStringLiteral("CMD_GETCSQ"))));
    return ex.AwaitCodeByte(SignalRead);
}

QString GetVersion(Exchange &ex)
{
    ex.link.write(ex.BuildFrame(ex.ScriptCommand(QStringLiteral("CMD_GETDTUVER"))));
    return dataText(ex.AwaitData(true));
}

QString GetImei(Exchange &ex)
{
    ex.link.write(ex.BuildFrame(CmdGetImei));
    return dataText(ex.AwaitData(false));
}

QString GetClock(Exchange &ex)
{
    ex.link.write(ex.BuildFrame(ex.state.Family7000 ? CmdGetClock7000 : CmdGetClock));
    return dataText(ex.AwaitData(false));
}

QString ClockTimeText(const QDateTime &localTime)
{
    return localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int SetClock(Exchange &ex, const QDateTime &localTime)
{
    const QString time = ClockTimeText(localTime);
    ex.ui.addConsoleLine(Console::Control, QStringLiteral("设置设备时钟=") + time);
    return ex.Command(ex.state.Family7000 ? CmdSetClock7000 : CmdSetClock, time.toLatin1());
}

int FactoryDefaultsMenu(Exchange &ex)
{
    if (!ex.link.anyOpen()) {
        ex.ui.showMessage(NoLinkMessage);
        return FrameResult::LinkClosed;
    }
    int result = MenuCancelled;
    if (ex.ui.ask(QStringLiteral("提示"), QStringLiteral("真的要恢复出厂默认设置吗？"))) {
        result = RestoreDefaults(ex);
        FactoryDefaultTexts.report(ex.ui, result);
    } else {
        ex.ui.logResult();
    }
    return result;
}

int ResetMenu(Exchange &ex)
{
    if (!ex.link.anyOpen()) {
        ex.ui.showMessage(NoLinkMessage);
        return FrameResult::LinkClosed;
    }
    int result = MenuCancelled;
    if (ex.ui.ask(QStringLiteral("提示"), QStringLiteral("真的要复位设备吗？"))) {
        result = ResetDevice(ex);
        ResetTexts.report(ex.ui, result);
    } else {
        ex.ui.logResult();
    }
    ex.state.WorkMode = 0;
    return result;
}

QString StatusText(int state)
{
    static const char *const texts[] = {
        "DTU状态=0,睡眠状态",
        "DTU状态=1,未注册状态",
        "DTU状态=2,待机状态",
        "DTU状态=3,PPP拨号状态",
        "DTU状态=4,在线状态，未登录到数据中心",
        "DTU状态=5,在线状态，已登录到数据中心",
    };
    if (state < 0 || state > 5)
        return QString();
    return QString::fromUtf8(texts[state]);
}
