/*
 * Runs the transparent test's send. Send checks and decodes the input, then repeats raw writes
 * through the Exchange. Each write updates the byte counters it shares with the receive poll.
 * StopSending and the callbacks let the window stop a send and follow its state, while the free
 * functions give the captions, the repeat choices and the dialogue line.
 */
#include "consoles/transparentconsole.h"

#include "core/gbk.h"

#include <QCoreApplication>

QString InvalidRepeatMessage()
{
    return QCoreApplication::translate("TransparentConsole", "重复发送次数无效");
}

QString InputCaptionInitial()
{
    return QCoreApplication::translate("TransparentConsole", "文字输入窗口");
}

QString InputCaption(InputMode mode)
{
    return mode == InputMode::Hex
               ? QCoreApplication::translate("TransparentConsole", "文字输入窗口[HEX模式]")
               : QCoreApplication::translate("TransparentConsole", "文字输入窗口(文本模式)");
}

const QStringList &RepeatCounts()
{
    static const QStringList counts{"1", "10", "50", "100", "1000", "10000"};
    return counts;
}

QString SentLine(const QString &time, InputMode mode, const QByteArray &data, const QString &repeatText)
{
    // Hex data 41 42 is shown as "{41 42 }AB".
    QString shown = fromGbk(data);
    if (mode == InputMode::Hex)
        shown.prepend(QLatin1Char('{') + SpacedHex(data) + QLatin1Char('}'));
    //: A line of the dialogue display: %1 the time, %2 the data sent, %3 how many times.
    return QCoreApplication::translate("TransparentConsole", "%1 发送数据：%2[%3次]")
        .arg(time, shown, repeatText);
}

TransparentConsole::TransparentConsole(Exchange &exchange) : ex_(exchange) {}

SendOutcome TransparentConsole::Send(const QString &input, InputMode mode, const QString &repeatText)
{
    // This is checked first because the sleep between writes lets the window handle a second
    // click, which must not start a send inside the running one.
    if (ex_.state.Activity.running(LinkActivity::Kind::Sending))
        return SendOutcome::Busy;
    if (!ex_.link.anyOpen()) {
        ex_.ui.showMessage(NoLinkMessage);
        return SendOutcome::NoLink;
    }
    const std::optional<QByteArray> decoded =
        mode == InputMode::Hex ? DecodeHexInput(input) : std::optional(TextInputBytes(input));
    if (!decoded) {
        ex_.ui.showMessage(InvalidHexInputMessage());
        return SendOutcome::InvalidHex;
    }
    const QByteArray &data = *decoded;
    if (data.isEmpty())
        return SendOutcome::NothingToSend;
    bool ok = false;
    // " 10 " reads as 10, while "0", "-5" or "abc" refuse the send.
    const int repeats = repeatText.trimmed().toInt(&ok);
    if (!ok || repeats < 1) {
        ex_.ui.showMessage(InvalidRepeatMessage());
        return SendOutcome::InvalidRepeat;
    }

    const LinkActivity::Scope sending(ex_.state.Activity, LinkActivity::Kind::Sending);
    // Cleared here so that a stop from before this send does not end it at once.
    stopRequested_ = false;
    // Its destructor turns repeating off on every return, so Stopped and Interrupted end the
    // repeated state too; a single write never turns it on.
    struct Repeating {
        TransparentConsole &console;
        bool on;
        ~Repeating()
        {
            if (on)
                console.setRepeating(false);
        }
    } repeating{*this, repeats > 1};
    if (repeating.on)
        setRepeating(true);

    for (int i = 0; i < repeats; ++i) {
        if (ex_.state.AppClosing)
            return SendOutcome::Interrupted;
        if (stopRequested_) {
            // The line counts the writes made: a stop after 3 of 100 writes gives "[3次]".
            ex_.ui.addConsoleLine(Console::Transparent,
                                  SentLine(timeOfDay(), mode, data, QString::number(i)));
            return SendOutcome::Stopped;
        }
        ex_.SendRaw(data);
        // The counter wraps like the 32-bit counter it is instead of overflowing.
        ex_.state.TxCount = qint32(quint32(ex_.state.TxCount) + quint32(data.size()));
        if (countersChanged)
            countersChanged();
        ex_.waiter.sleep(0); // the receive poll and the window keep running between writes
    }
    // The repeat text as given, not the parsed number, goes into the line.
    ex_.ui.addConsoleLine(Console::Transparent, SentLine(timeOfDay(), mode, data, repeatText));
    return SendOutcome::Sent;
}

void TransparentConsole::StopSending()
{
    // Only a running send is flagged, and the loop reads the flag before its next write.
    if (ex_.state.Activity.running(LinkActivity::Kind::Sending))
        stopRequested_ = true;
}

void TransparentConsole::setRepeating(bool on)
{
    repeating_ = on;
    if (repeatedSendChanged)
        repeatedSendChanged(on);
}

void TransparentConsole::ClearCounters()
{
    ex_.state.TxCount = 0;
    ex_.state.RxCount = 0;
    if (countersChanged)
        countersChanged();
}
