#pragma once

#include "consoles/hexinput.h"
#include "core/timetext.h"
#include "protocol/exchange.h"

#include <QStringList>
#include <functional>

// The transparent transmission test: raw data out through SendRaw, one dialogue line per send,
// byte counters shared with the receive poll. The window shows it; this class decides.

QString InvalidRepeatMessage();

// Captions of the input group box: before the hex-mode box was ever clicked, then by its state.
QString InputCaptionInitial();
QString InputCaption(InputMode mode); // "文字输入窗口[HEX模式]" / "文字输入窗口(文本模式)"

// Items of the repeat-count list; the first is the initial choice.
const QStringList &RepeatCounts();

// The dialogue line of one send: time, " 发送数据：", in hex mode "{" + spaced hex + "}", the data
// as GBK characters (zero bytes kept), "[" + repeat text + "次]".
QString SentLine(const QString &time, InputMode mode, const QByteArray &data, const QString &repeatText);

enum class SendOutcome {
    Sent,          // the window clears the input box
    NoLink,        // the message box was shown; nothing sent
    NothingToSend, // empty data: nothing happens, the input stays
    InvalidHex,    // hex mode, a character that is no hex digit, blank or line break: message shown, nothing
                   // sent
    InvalidRepeat, // a repeat count that is not a positive number: message shown, nothing sent
    Busy,          // a send is already running (a click handled between its writes)
    Interrupted,   // the program began closing between two writes
    Stopped,       // StopSending between two writes: the line counts the writes made; the input stays
};

class TransparentConsole
{
public:
    explicit TransparentConsole(Exchange &exchange);

    // "发送数据".
    SendOutcome Send(const QString &input, InputMode mode, const QString &repeatText);
    // Ends a running send before its next write; its line then names the writes made. Nothing
    // when no send runs.
    void StopSending();
    // A send of more than one write runs, so it can be stopped.
    bool repeatedSendRunning() const { return repeating_; }
    // "统计清零".
    void ClearCounters();

    // Called whenever a send or "统计清零" changed the counters, so they are shown at once.
    std::function<void()> countersChanged;
    // Called when a send of more than one write starts (true) and when it ends (false).
    std::function<void(bool)> repeatedSendChanged;

    // Where the time of a sent line comes from (tests fix it).
    std::function<QString()> timeOfDay = CurrentTimeOfDayText;

private:
    void setRepeating(bool on);

    Exchange &ex_;
    bool repeating_ = false;
    bool stopRequested_ = false;
};
