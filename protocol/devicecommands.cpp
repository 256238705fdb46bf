/*
 * Runs the device commands other than parameter reads and writes. Each function sends through the
 * Exchange it is given, with SendFrame or Command, then takes the reply through one of its waits:
 * acknowledgement, short acknowledgement, code byte or data. Fixed words come from
 * devicecommands.h; the others come from the script through ScriptCommand, which throws before
 * anything is sent. Work mode and active channel are kept in ex.state and decide whether a later
 * call sends at all. The two menu operations wrap a command in a link check and an OK/Cancel
 * question, then report the result through the ResultTexts tables.
 */
#include "protocol/devicecommands.h"
#include "core/timetext.h"

#include "core/gbk.h"
#include "protocol/hex.h"
#include "protocol/resulttexts.h"

#include <QCoreApplication>

namespace
{
// The echo of a request says what a reply with the wrong command word says when a read gets it.
const ResultTexts WorkModeTexts{
    QT_TRANSLATE_NOOP("ResultTexts", "[工作模式切换成功]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[工作模式切换失败]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[工作模式切换失败，设备无响应！]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[工作模式切换失败，非法的返回串！]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[工作模式切换失败，返回帧校验错误！]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[工作模式切换失败，返回数据包命令字非法！]")};

// Restoring factory defaults reports with the parameter-setting wording, not with a wording of its
// own.
const ResultTexts FactoryDefaultTexts{
    QT_TRANSLATE_NOOP("ResultTexts", "[参数设置成功]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[参数设置失败]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[参数设置失败，设备无响应！]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[参数设置失败，非法的返回串！]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[参数设置失败，返回帧校验错误！]"),
    QT_TRANSLATE_NOOP("ResultTexts", "[参数设置失败，返回数据包命令字非法！]")};

const ResultTexts ResetTexts{QT_TRANSLATE_NOOP("ResultTexts", "[复位设备成功]"),
                             QT_TRANSLATE_NOOP("ResultTexts", "[复位设备失败]"),
                             QT_TRANSLATE_NOOP("ResultTexts", "[复位设备失败，设备无响应！]"),
                             QT_TRANSLATE_NOOP("ResultTexts", "[复位设备失败，非法的返回串！]"),
                             QT_TRANSLATE_NOOP("ResultTexts", "[复位设备失败，返回帧校验错误！]"),
                             QT_TRANSLATE_NOOP("ResultTexts", "[复位设备失败，返回数据包命令字非法！]")};

// Reply data from the device is GBK text; every text read decodes it here.
QString dataText(const QByteArray &bytes)
{
    return fromGbk(bytes);
}
} // namespace

QString WorkModeText(int result)
{
    return ResultText(result, WorkModeTexts);
}

QString FactoryDefaultsText(int result)
{
    return ResultText(result, FactoryDefaultTexts);
}

QString ResetText(int result)
{
    return ResultText(result, ResetTexts);
}

void SelectChannel(Exchange &ex, int channel)
{
    // ActiveChannel is recorded before the serial check, so a later call with the same channel
    // returns here even when the earlier one sent nothing.
    if (!ex.state.ExtendedTabVisible || channel == ex.state.ActiveChannel)
        return;
    ex.state.ActiveChannel = channel;
    if (ex.link.serialOpen())
        ex.Command(CmdSelectChannel, QByteArray(1, char(channel)));
}

int SwitchWorkMode(Exchange &ex, quint8 mode)
{
    // The same mode counts as acknowledged without a frame and without a result text.
    if (mode == ex.state.WorkMode)
        return FrameResult::Acknowledged;
    if (!ex.link.serialOpen())
        return FrameResult::LinkClosed;

    // The data is the mode byte followed by the characters of ModeToken (its terminating NUL is
    // not included).
    const QByteArray data = QByteArray(1, char(mode)) + QByteArray(ModeToken);
    int result = FrameResult::NoReply;
    // Each attempt waits at most ShortAckTimeoutMs, so 40 attempts take about 40 × 500 ms = 20 s.
    // If the app is already closing, no frame is sent and the result stays NoReply.
    for (int attempt = 0; attempt < WorkModeAttempts && !ex.state.AppClosing; ++attempt) {
        ex.SendFrame(CmdSwitchWorkMode, data);
        result = ex.AwaitShortAck();
        if (result == FrameResult::Acknowledged)
            break;
    }
    // WorkMode changes only on an acknowledgement, so after a failure the same mode is tried again
    // rather than skipped by the check above.
    if (result == FrameResult::Acknowledged)
        ex.state.WorkMode = mode;
    ReportResult(ex.ui, result, WorkModeTexts);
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
    ex.SendFrame(ex.ScriptCommand(QStringLiteral("CMD_GETSTATUS")));
    // The wait is StatusRead's 4000 ms, and the reply must carry 0xE004. The result is the data
    // byte, or a negative FrameResult.
    return ex.AwaitCodeByte(StatusRead);
}

int SetStatus(Exchange &ex, quint8 state)
{
    return ex.Command(ex.ScriptCommand(QStringLiteral("CMD_SETSTATUS")), QByteArray(1, char(state)));
}

int GetCsq(Exchange &ex)
{
    ex.SendFrame(ex.ScriptCommand(QStringLiteral("CMD_GETCSQ")));
    return ex.AwaitCodeByte(SignalRead);
}

namespace
{
TextReply textRead(Exchange &ex, quint16 word, bool withPrefix)
{
    ex.SendFrame(word);
    // The request word is also the expected reply word, so a late answer to another request comes
    // back as UnknownWord with empty text.
    const Exchange::DataReply reply = ex.AwaitData(withPrefix, word);
    return {dataText(reply.data), reply.result};
}
} // namespace

TextReply ReadVersionText(Exchange &ex)
{
    return textRead(ex, ex.ScriptCommand(QStringLiteral("CMD_GETDTUVER")), true);
}

TextReply ReadImeiText(Exchange &ex)
{
    return textRead(ex, CmdGetImei, false);
}

TextReply ReadClockText(Exchange &ex)
{
    // The 7000 family reads the clock with its own word and has no prefix in the reply.
    return textRead(ex, ex.state.Family7000 ? CmdGetClock7000 : CmdGetClock, false);
}

QString GetVersion(Exchange &ex)
{
    return ReadVersionText(ex).text;
}

QString GetImei(Exchange &ex)
{
    return ReadImeiText(ex).text;
}

QString GetClock(Exchange &ex)
{
    return ReadClockText(ex).text;
}

QString ClockTimeText(const QDateTime &localTime)
{
    return localTime.toString(ClockTextFormat);
}

int SetClock(Exchange &ex, const QDateTime &localTime)
{
    const QString time = ClockTimeText(localTime);
    ex.ui.addConsoleLine(Console::Control,
                         QCoreApplication::translate("DeviceCommands", "设置设备时钟=%1").arg(time));
    // ClockTimeText gives plain ASCII digits and separators, so toLatin1 keeps every character.
    return ex.Command(ex.state.Family7000 ? CmdSetClock7000 : CmdSetClock, time.toLatin1());
}

namespace
{
// A menu operation: link check, OK/Cancel question, the command and its result text. After
// Cancel the panel's previous text is logged again.
int confirmedCommand(Exchange &ex, const QString &question, int (*command)(Exchange &),
                     const ResultTexts &texts)
{
    // Either link will do here, unlike the work-mode switch, which needs the serial port.
    if (!ex.link.anyOpen()) {
        ex.ui.showMessage(NoLinkMessage);
        return FrameResult::LinkClosed;
    }
    //: Title of the question before restoring factory defaults or resetting the device.
    if (!ex.ui.ask(QCoreApplication::translate("DeviceCommands", "提示"), question)) {
        // Logging the result again puts the panel's previous text back into the log once the
        // question is dismissed.
        ex.ui.logResult();
        return MenuCancelled;
    }
    const int result = command(ex);
    ReportResult(ex.ui, result, texts);
    return result;
}
} // namespace

int FactoryDefaultsMenu(Exchange &ex)
{
    return confirmedCommand(ex, QCoreApplication::translate("DeviceCommands", "真的要恢复出厂默认设置吗？"),
                            RestoreDefaults, FactoryDefaultTexts);
}

int ResetMenu(Exchange &ex)
{
    const int result = confirmedCommand(
        ex, QCoreApplication::translate("DeviceCommands", "真的要复位设备吗？"), ResetDevice, ResetTexts);
    // Every outcome but LinkClosed clears WorkMode, cancel included. A later switch to any mode
    // other than 0 then sends its frame instead of returning early.
    if (result != FrameResult::LinkClosed)
        ex.state.WorkMode = 0;
    return result;
}

QString StatusText(int state)
{
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("DeviceCommands", "DTU状态=0,睡眠状态"),
        QT_TRANSLATE_NOOP("DeviceCommands", "DTU状态=1,未注册状态"),
        QT_TRANSLATE_NOOP("DeviceCommands", "DTU状态=2,待机状态"),
        QT_TRANSLATE_NOOP("DeviceCommands", "DTU状态=3,PPP拨号状态"),
        QT_TRANSLATE_NOOP("DeviceCommands", "DTU状态=4,在线状态，未登录到数据中心"),
        QT_TRANSLATE_NOOP("DeviceCommands", "DTU状态=5,在线状态，已登录到数据中心"),
    };
    // This bound keeps the index inside the six texts.
    if (state < 0 || state > 5)
        return QString();
    return QCoreApplication::translate("DeviceCommands", texts[state]);
}

QSet<quint16> ScriptCommandWords(ScriptHost &script)
{
    QSet<quint16> words;
    // A ScriptError is caught for each name on its own, so one command the script fails on does
    // not drop the words of the others.
    for (const char *name : ScriptCommandNames) {
        try {
            const QString text = script.GetCmd(QLatin1String(name));
            const std::optional<quint16> word = CommandWordFromText(text);
            if (!text.isEmpty() && word)
                words.insert(*word);
        } catch (const ScriptError &) {
            // A script that knows no word for this command sends none with it.
        }
    }
    return words;
}

bool IsDeviceCommandWord(quint16 word, const QSet<quint16> &scriptWords)
{
    // The mask matches the whole 0xE000..0xE0FF range: 0xE050 matches, while 0xE123 matches only
    // if the script gives it.
    return (word & 0xFF00) == 0xE000 || word == CmdGetClock7000 || word == CmdSetClock7000 ||
           scriptWords.contains(word);
}
