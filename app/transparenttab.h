#pragma once

#include "consoles/hexinput.h"

#include <QWidget>

class ChoiceCombo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SendingControls;

// The second tab, "透明传输测试": input, hex mode, CRC, repeat count, the dialogue display
// and the byte counters. A view with its local behaviour (the hex key filter, the input
// group's caption, appending the CRC to the input); what a send does is its controller's.
class TransparentTab : public QWidget
{
    Q_OBJECT
public:
    explicit TransparentTab(QWidget *parent = nullptr);

    void setCounterText(const QString &text);
    void appendDialogueLine(const QString &line);
    QString dialogueText() const;
    // The input was sent: it empties for the next one.
    void clearInput();
    void setLinkBusy(bool busy);
    // While a repeated send runs, the send button reads "停止发送" and stops it; the rest of the
    // window waits for the send as for any action.
    void showRepeatedSend(bool running);

Q_SIGNALS:
    // "发送数据": the input as typed, how it is read, and the repeat count's text.
    void sendRequested(const QString &input, InputMode mode, const QString &repeatText);
    // "停止发送": the running repeated send ends before its next write.
    void stopSendingRequested();
    // "统计清零".
    void clearCountersRequested();
    // " 显示十六进制值": received bytes show as hex too.
    void hexViewToggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "发送数据", or "停止发送" while a repeated send runs.
    static QString sendCaption(bool repeatedSendRunning);
    InputMode inputMode() const;
    void showInputMode();

    QGroupBox *inputGroup_;
    QPlainTextEdit *input_;
    QCheckBox *hexCheck_;
    ChoiceCombo *repeatList_;
    QPushButton *sendButton_;
    bool repeatedSendRunning_ = false;
    QPlainTextEdit *dialogue_;
    QLabel *counterPanel_;
    SendingControls *sending_;
};
