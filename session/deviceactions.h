#pragma once

#include "consoles/controlconsole.h"
#include "link/progresslink.h"
#include "protocol/exchange.h"

#include <QDateTime>
#include <QObject>

// What one device command answered, for a front end that reports it on its own (dtuctl).
struct DeviceAnswer {
    bool ok = false;
    // The state or CSQ read, or the command's FrameResult; a text read that failed says how
    // (a reply carrying another request's word: UnknownWord).
    int result = 0;
    QString value; // the text read: version, IMEI or device clock; empty otherwise
    QString text;  // the result line the window shows for it; empty when it has none
};

// The device commands other than reading and writing parameters, on the session's exchange:
// the menu's factory defaults and reset, the control tab's buttons, the same commands one at a
// time with their answers, and the working-mode switch. Script errors leave as ScriptError,
// before anything is sent.
class DeviceActions : public QObject
{
    Q_OBJECT
public:
    DeviceActions(Exchange &ex, ProgressLink &link, QObject *parent = nullptr);

    // ---- The menu: link check, OK/Cancel question, command, result text and log line

    DeviceAnswer RestoreFactoryDefaults(); // "恢复出厂默认设置"
    DeviceAnswer Reset();                  // "复位设备"; the device then starts in working mode 0

    // ---- The control tab's buttons: lines in its dialogue display

    void ReadStatus();
    void SetStatus(int stateItemIndex); // -1 when nothing is chosen
    void ReadSignal();
    void ReadClock();
    void SetClock(const QDateTime &localTime = QDateTime::currentDateTime());
    void ReadVersion(); // version and IMEI

    // ---- One command each, answered

    // The state 0..255 and its line ("DTU状态=5,在线状态，已登录到数据中心"; "DTU状态=N" beyond 5).
    DeviceAnswer GetStatus();
    // One of SettableStates().
    DeviceAnswer SetState(quint8 state);
    DeviceAnswer GetCsq();
    DeviceAnswer GetVersion();
    DeviceAnswer GetImei();
    DeviceAnswer GetClock();
    DeviceAnswer SetClockTo(const QDateTime &localTime);

    // The working-mode switch: up to WorkModeAttempts requests, each told as workModeAttempt;
    // stops once the program is closing.
    DeviceAnswer SwitchWorkMode(quint8 mode);

Q_SIGNALS:
    void workModeAttempt(int attempt, int total);

private:
    Exchange &ex_;
    ProgressLink &link_;
    ControlConsole console_;
};
