#pragma once

#include "protocol/exchange.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The control-mode tab: one device command per button, results as lines of the tab's
// dialogue display (Console::Control), except the state set, which reports in the result panel.

QString ChooseStateMessage();

// The states a device may be set to (sleep, standby, GPRS), in the order of the state list.
const QList<quint8> &SettableStates();
bool IsSettableState(int state);
// Items of the state list and the state byte each one sets; -1 for no valid item.
QStringList StateItems();
int StateForItem(int index);

// The texts of the version, IMEI and clock reads.
QString VersionLabel();
QString VersionFailedText();
inline const QString ImeiLabel = QStringLiteral("IMEI=");
QString ImeiFailedText();
QString ClockReadText();
QString ClockFailedText();

// Line for a state read: the state texts for 0..5, failure texts for -1..-4, empty otherwise.
QString StatusReadLine(int result);
// Result texts of the state set and the clock set for 0..-4; empty for any other result.
QString StateSetText(int result);
QString ClockSetText(int result);
// Line for a signal read: "信号读取失败" for a negative result, "DTU CSQ=<n>" otherwise.
QString CsqLine(int result);

class ControlConsole
{
public:
    explicit ControlConsole(Exchange &exchange) : ex_(exchange) {}

    // A script error (GetCmd, PrevCmd) leaves a handler as ScriptError before anything is sent;
    // whoever runs the click shows it, once.
    void ReadStatus();                  // "读DTU状态"
    void SetStatus(int stateItemIndex); // "设置DTU状态"; -1 when nothing is chosen
    void ReadSignal();                  // "读取信号强度"
    void ReadClock();                   // "读取设备时钟"
    void SetClock(const QDateTime &localTime = QDateTime::currentDateTime()); // "设置设备时钟"
    void ReadVersion();                                                       // "查询DTU版本/IMEI"

private:
    void line(const QString &text);
    // The panel gets the text (or keeps its own when there is none); returns the panel's text.
    QString setPanel(const QString &text);

    Exchange &ex_;
};
