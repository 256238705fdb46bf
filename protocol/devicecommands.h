#pragma once

#include "protocol/exchange.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <array>

// The device commands other than reading and writing parameters. Each is one exchange
// (build, WriteLink, check); the work-mode switch repeats. Script errors (GetCmd, PrevCmd)
// propagate as ScriptError before anything is sent.

constexpr quint16 CmdSelectChannel = 0xE050;
constexpr quint16 CmdSwitchWorkMode = 0xE022;
constexpr quint16 CmdGetImei = 0xE025;
constexpr quint16 CmdGetClock = 0xE00E;
constexpr quint16 CmdSetClock = 0xE00D;
constexpr quint16 CmdGetClock7000 = 0x700E;
constexpr quint16 CmdSetClock7000 = 0x700D;
inline constexpr char ModeToken[] = "KQVMDRAHXUBNO";

// The commands whose words the script gives through GetCmd.
inline constexpr std::array<const char *, 8> ScriptCommandNames{
    "CMD_GETPARAM",  "CMD_REPLYCONFIG", "CMD_RESET",  "CMD_SETDEFAULT",
    "CMD_GETSTATUS", "CMD_SETSTATUS",   "CMD_GETCSQ", "CMD_GETDTUVER"};
// The words the script gives for them; a name the script fails on or gives no hex for adds none.
QSet<quint16> ScriptCommandWords(ScriptHost &script);
// A word that some device command is sent with: the E0xx family, the 7000 family's clock
// words, or one of the script's words. A parameter with such an id would be a command when set.
bool IsDeviceCommandWord(quint16 word, const QSet<quint16> &scriptWords);
constexpr int WorkModeAttempts = 40;

// Sends only when the extended tab is visible, the channel differs from ActiveChannel and
// the serial port is open; over TCP alone the channel is recorded but not sent.
void SelectChannel(Exchange &ex, int channel);
// Up to 40 attempts; reports its result text and logs it. 0 when already in that mode,
// -5 without a message when the serial port is closed.
int SwitchWorkMode(Exchange &ex, quint8 mode);
int ResetDevice(Exchange &ex);
int RestoreDefaults(Exchange &ex);
int GetStatus(Exchange &ex); // state 0..255 or a negative FrameResult
int SetStatus(Exchange &ex, quint8 state);
int GetCsq(Exchange &ex); // signal quality 0..255 or a negative FrameResult
// The text reads. The device answers each with the word of its request, so a late answer to
// another request is told apart (UnknownWord).
struct TextReply {
    QString text;                      // empty on failure
    int result = FrameResult::NoReply; // Acknowledged, or a negative FrameResult
};
TextReply ReadVersionText(Exchange &ex);
TextReply ReadImeiText(Exchange &ex);
TextReply ReadClockText(Exchange &ex);
QString GetVersion(Exchange &ex); // empty on failure
QString GetImei(Exchange &ex);    // empty on failure
QString GetClock(Exchange &ex);   // empty on failure
// Adds "设置设备时钟=<time>" to the control-mode display, then sends the 19 characters.
int SetClock(Exchange &ex, const QDateTime &localTime = QDateTime::currentDateTime());

// The two menu operations: link check, question, command, result text, log line.
// They return the command's FrameResult, LinkClosed when no link is open, or MenuCancelled.
constexpr int MenuCancelled = 1;
int FactoryDefaultsMenu(Exchange &ex); // "恢复出厂默认设置"
int ResetMenu(Exchange &ex);           // "复位设备"

// The result texts of the work-mode switch, factory defaults and reset for 0..-4; empty for
// any other result.
QString WorkModeText(int result);
QString FactoryDefaultsText(int result);
QString ResetText(int result);

// Texts of the results.
QString StatusText(int state); // "DTU状态=5,在线状态，已登录到数据中心"; empty outside 0..5
QString ClockTimeText(const QDateTime &localTime); // "2024-03-05 07:08:09"
