/*
 * Backs the control-mode tab. Each ControlConsole method sends one device command through the
 * shared Exchange and turns its result into translated text. The text goes to the Control dialogue
 * display, the result panel or the log. The free functions hold the texts and map state-list items
 * to state bytes, so StateItems and SettableStates must stay in the same order.
 */
#include "consoles/controlconsole.h"

#include "protocol/devicecommands.h"
#include "protocol/resulttexts.h"

#include <QCoreApplication>

QString ChooseStateMessage()
{
    return QCoreApplication::translate("ControlConsole", "请选择一个状态!");
}

QString VersionLabel()
{
    //: Followed by the version the device gives.
    return QCoreApplication::translate("ControlConsole", "DTU版本号=");
}

QString VersionFailedText()
{
    return QCoreApplication::translate("ControlConsole", "DTU版本号读取失败");
}

QString ImeiFailedText()
{
    return QCoreApplication::translate("ControlConsole", "IMEI读取失败");
}

QString ClockReadText()
{
    return QCoreApplication::translate("ControlConsole", "设备时钟读取成功");
}

QString ClockFailedText()
{
    return QCoreApplication::translate("ControlConsole", "设备时钟读取失败");
}

const QList<quint8> &SettableStates()
{
    static const QList<quint8> states{0, 2, 5};
    return states;
}

bool IsSettableState(int state)
{
    // The range test comes before the cast: 258 would otherwise become quint8 2 and pass as a
    // settable state.
    return state >= 0 && state <= 0xFF && SettableStates().contains(quint8(state));
}

QStringList StateItems()
{
    return {QCoreApplication::translate("ControlConsole", "00-睡眠状态"),
            QCoreApplication::translate("ControlConsole", "02-待机状态"),
            QCoreApplication::translate("ControlConsole", "05-GPRS状态")};
}

int StateForItem(int index)
{
    // Index 1 gives state 2. An index of -1 (nothing chosen) or 3 gives -1, which SetStatus turns
    // into the choose-a-state message.
    return index >= 0 && index < SettableStates().size() ? SettableStates().at(index) : -1;
}

QString StatusReadLine(int result)
{
    // Non-negative results are state values and only negative ones reach ResultText, so the empty
    // first entry just fills the slot for 0.
    if (result >= 0)
        return StatusText(result);
    return ResultText(result, {"", QT_TRANSLATE_NOOP("ResultTexts", "DTU状态读取失败"),
                               QT_TRANSLATE_NOOP("ResultTexts", "DTU状态读取失败，设备无响应！"),
                               QT_TRANSLATE_NOOP("ResultTexts", "DTU状态读取失败，参数错误！"),
                               QT_TRANSLATE_NOOP("ResultTexts", "DTU状态读取失败，返回帧校验错误！")});
}

QString StateSetText(int result)
{
    return ResultText(result, {QT_TRANSLATE_NOOP("ResultTexts", "[状态设置成功]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[状态设置失败]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[状态设置失败，设备无响应！]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[状态设置失败，参数错误！]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[状态设置失败，返回帧校验错误！]")});
}

QString ClockSetText(int result)
{
    return ResultText(result, {QT_TRANSLATE_NOOP("ResultTexts", "[设备时钟设置成功]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[设备时钟设置失败]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[设备时钟设置失败，设备无响应！]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[设备时钟设置失败，参数错误！]"),
                               QT_TRANSLATE_NOOP("ResultTexts", "[设备时钟设置失败，返回帧校验错误！]")});
}

QString CsqLine(int result)
{
    return result < 0 ? QCoreApplication::translate("ControlConsole", "信号读取失败")
                      : QStringLiteral("DTU CSQ=%1").arg(result);
}

void ControlConsole::line(const QString &text)
{
    ex_.ui.addConsoleLine(Console::Control, text);
}

QString ControlConsole::setPanel(const QString &text)
{
    if (!text.isEmpty())
        ex_.ui.setResult(text);
    return ex_.ui.result();
}

void ControlConsole::ReadStatus()
{
    const QString text = StatusReadLine(GetStatus(ex_));
    // A result with no known text adds no line at all.
    if (!text.isEmpty())
        line(text);
}

void ControlConsole::SetStatus(int stateItemIndex)
{
    const int state = StateForItem(stateItemIndex);
    if (state < 0) {
        ex_.ui.showMessage(ChooseStateMessage());
        return;
    }
    // The leading :: calls the protocol's SetStatus, not this member. setPanel hands back the
    // panel's text, so when the result has no text, the panel's earlier text is what gets logged.
    ex_.ui.addLog(setPanel(StateSetText(::SetStatus(ex_, quint8(state)))));
}

void ControlConsole::ReadSignal()
{
    line(CsqLine(GetCsq(ex_)));
}

void ControlConsole::ReadClock()
{
    const QString clock = GetClock(ex_);
    // The panel and the dialogue get the same success or failure text, and the clock text follows
    // as its own line.
    line(setPanel(clock.isEmpty() ? ClockFailedText() : ClockReadText()));
    line(clock);
}

void ControlConsole::SetClock(const QDateTime &localTime)
{
    line(setPanel(ClockSetText(::SetClock(ex_, localTime))));
}

void ControlConsole::ReadVersion()
{
    const QString version = GetVersion(ex_);
    if (version.isEmpty())
        line(VersionFailedText());
    line(VersionLabel() + version);
    const QString imei = GetImei(ex_);
    if (imei.isEmpty())
        line(ImeiFailedText());
    line(ImeiLabel + imei);
}
