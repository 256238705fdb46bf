/*
 * Builds the transparent test tab: an input group with hex and MODBUSCRC checkboxes, a repeat
 * count, and send and counter-clear buttons, then a dialogue display and a counter label. Clicks
 * become signals for a controller to act on. The tab itself only filters keys in hex mode,
 * retitles the input group and appends a CRC to the input. The send button's enabled state is
 * handed to SendingControls, except while a repeated send runs.
 */
#include "app/transparenttab.h"
#include "app/textbox.h"

#include "app/apptexts.h"
#include "app/choicecombo.h"
#include "app/sendingcontrols.h"
#include "consoles/hexinput.h"
#include "consoles/transparentconsole.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace
{
// In hex mode the input takes hex digits and editing keys only; shortcuts (copy, paste,
// undo) and cursor movement pass.
bool refusedInHexMode(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return false;
    const QString text = key->text();
    // Keys that produce no text, such as arrows, Home or function keys, get an empty string and so
    // pass.
    if (text.isEmpty())
        return false;
    // A key is refused unless its text is exactly one character that IsHexInputChar accepts; a key
    // yielding two or more characters is refused as well.
    return !(text.size() == 1 && IsHexInputChar(text.at(0)));
}
} // namespace

TransparentTab::TransparentTab(QWidget *parent) : QWidget(parent), sending_(new SendingControls(this))
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);

    inputGroup_ = new QGroupBox(InputCaptionInitial(), this);
    inputGroup_->setObjectName(QStringLiteral("GroupBox1"));
    auto *input = new QVBoxLayout(inputGroup_);
    input_ = new TextBox(inputGroup_);
    input_->setObjectName(QStringLiteral("Memo3"));
    // The tab watches its own input's key presses; eventFilter drops the ones refusedInHexMode
    // rejects while hex mode is on.
    input_->installEventFilter(this);
    input->addWidget(input_);

    auto *controls = new QHBoxLayout;
    hexCheck_ = new QCheckBox(tr(" 显示十六进制值     "), inputGroup_);
    hexCheck_->setObjectName(QStringLiteral("CheckBox2"));
    auto *crcCheck = new QCheckBox(QStringLiteral("MODBUSCRC"), inputGroup_);
    crcCheck->setObjectName(QStringLiteral("CheckBox8"));
    repeatList_ = new ChoiceCombo(QStringLiteral("ComboBox2"), RepeatCounts(), inputGroup_);
    repeatList_->setMinimumWidth(80);
    sendButton_ = new QPushButton(sendCaption(false), inputGroup_);
    sendButton_->setObjectName(QStringLiteral("Button8"));
    auto *clearButton = new QPushButton(tr("统计清零"), inputGroup_);
    clearButton->setObjectName(QStringLiteral("Button7"));
    controls->addWidget(hexCheck_);
    controls->addWidget(crcCheck);
    controls->addStretch(1);
    controls->addWidget(new QLabel(tr("重复发送次数       "), inputGroup_));
    controls->addWidget(repeatList_);
    controls->addWidget(sendButton_);
    controls->addWidget(clearButton);
    input->addLayout(controls);
    // Stretch factors 2 here and 3 for the dialogue group split the spare height between them 2:3;
    // the counter bar takes only what it needs.
    column->addWidget(inputGroup_, 2);

    auto *dialogueGroup = new QGroupBox(tr("对话显示窗口"), this);
    dialogueGroup->setObjectName(QStringLiteral("GroupBox3"));
    auto *dialogue = new QVBoxLayout(dialogueGroup);
    dialogue_ = new TextBox(dialogueGroup);
    dialogue_->setObjectName(QStringLiteral("Memo2"));
    // Capped at DisplayLineLimit blocks, so the oldest lines drop once a long-running device fills
    // it.
    dialogue_->setMaximumBlockCount(DisplayLineLimit);
    dialogue->addWidget(dialogue_);
    column->addWidget(dialogueGroup, 3);

    auto *counterBar = new QStatusBar(this);
    counterBar->setObjectName(QStringLiteral("StatusBar2"));
    counterBar->setSizeGripEnabled(false);
    counterPanel_ = new QLabel(counterBar);
    counterPanel_->setObjectName(QStringLiteral("CounterPanel"));
    counterBar->addWidget(counterPanel_, 1);
    column->addWidget(counterBar);

    // clicked fires only on user clicks, while toggled also fires when the check state is changed
    // in code. So the caption follows clicks, and hexViewToggled reports every change.
    connect(hexCheck_, &QCheckBox::clicked, this, &TransparentTab::showInputMode);
    connect(hexCheck_, &QCheckBox::toggled, this, &TransparentTab::hexViewToggled);
    // Input that is not hex stays as typed: sending it says why it is refused.
    connect(crcCheck, &QCheckBox::clicked, this, [this] {
        // When AppendModbusCrc gives a value, the input is replaced by it.
        if (const std::optional<QString> withCrc = AppendModbusCrc(input_->toPlainText()))
            input_->setPlainText(*withCrc);
    });
    connect(sendButton_, &QPushButton::clicked, this, [this] {
        // The same button starts a send or, while a repeated send runs, asks for it to stop.
        if (repeatedSendRunning_)
            Q_EMIT stopSendingRequested();
        else
            Q_EMIT sendRequested(input_->toPlainText(), inputMode(), repeatList_->currentText());
    });
    connect(clearButton, &QPushButton::clicked, this, &TransparentTab::clearCountersRequested);
    // From here setLinkBusy reaches the button through SendingControls, which controls its enabled
    // state with the link.
    sending_->add(sendButton_);
}

void TransparentTab::setCounterText(const QString &text)
{
    counterPanel_->setText(text);
}

QString TransparentTab::dialogueText() const
{
    return dialogue_->toPlainText();
}

void TransparentTab::appendDialogueLine(const QString &line)
{
    dialogue_->appendPlainText(line);
}

void TransparentTab::clearInput()
{
    input_->clear();
}

void TransparentTab::setLinkBusy(bool busy)
{
    sending_->setLinkBusy(busy);
}

void TransparentTab::showRepeatedSend(bool running)
{
    repeatedSendRunning_ = running;
    sendButton_->setText(sendCaption(running));
    // While running, the button leaves SendingControls and is forced enabled, so it stays
    // clickable to stop the send while the rest of the window waits. When the send ends it rejoins
    // and follows the busy state again.
    if (running) {
        sending_->remove(sendButton_);
        sendButton_->setEnabled(true);
    } else {
        sending_->add(sendButton_);
    }
}

QString TransparentTab::sendCaption(bool repeatedSendRunning)
{
    return repeatedSendRunning ? tr("停止发送") : tr("发送数据");
}

InputMode TransparentTab::inputMode() const
{
    // The mode is read from the checkbox at each call, so a send and the key filter always use its
    // current state.
    return hexCheck_->isChecked() ? InputMode::Hex : InputMode::Text;
}

void TransparentTab::showInputMode()
{
    inputGroup_->setTitle(InputCaption(inputMode()));
}

bool TransparentTab::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the input while hex mode is on are checked. Returning true swallows the
    // key before the editor sees it; everything else goes to the base filter.
    if (watched == input_ && event->type() == QEvent::KeyPress && inputMode() == InputMode::Hex &&
        refusedInHexMode(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
