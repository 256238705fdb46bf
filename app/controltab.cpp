/*
 * Lays out the control tab: a dialogue display capped at DisplayLineLimit lines, a state list and
 * six command buttons. Each button emits its own request signal and is registered with sending_,
 * so setLinkBusy reaches it. The set-state button goes through requestSetStatus so that its signal
 * carries the chosen item.
 */
#include "app/controltab.h"
#include "app/textbox.h"

#include "app/apptexts.h"
#include "app/choicecombo.h"
#include "app/sendingcontrols.h"
#include "consoles/controlconsole.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ControlTab::ControlTab(QWidget *parent) : QWidget(parent), sending_(new SendingControls(this))
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);

    auto *dialogueGroup = new QGroupBox(tr("对话显示窗口"), this);
    dialogueGroup->setObjectName(QStringLiteral("GroupBox7"));
    auto *dialogue = new QVBoxLayout(dialogueGroup);
    dialogue_ = new TextBox(dialogueGroup);
    dialogue_->setObjectName(QStringLiteral("Memo4"));
    dialogue_->setMaximumBlockCount(DisplayLineLimit);
    dialogue->addWidget(dialogue_);
    row->addWidget(dialogueGroup, 1);

    //: Group of the device command buttons.
    auto *commandGroup = new QGroupBox(tr("DTU状态访问"), this);
    commandGroup->setObjectName(QStringLiteral("GroupBox5"));
    auto *commands = new QVBoxLayout(commandGroup);
    stateList_ = new ChoiceCombo(QStringLiteral("ComboBox3"), StateItems(), commandGroup);
    // Index -1 and an empty edit text start the list with no state chosen.
    stateList_->setCurrentIndex(-1);
    stateList_->setEditText(QString());
    commands->addWidget(stateList_);
    // Each button with the request it stands for.
    auto addButton = [&](const char *name, const QString &caption, void (ControlTab::*request)()) {
        auto *button = new QPushButton(caption, commandGroup);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumHeight(30);
        commands->addWidget(button);
        connect(button, &QPushButton::clicked, this, request);
        sending_->add(button);
        return button;
    };
    statusReadButton_ = addButton("Button9", tr("读DTU状态"), &ControlTab::readStatusRequested);
    addButton("Button10", tr("设置DTU状态"), &ControlTab::requestSetStatus);
    signalReadButton_ = addButton("Button6", tr("读取信号强度"), &ControlTab::readSignalRequested);
    addButton("Button19", tr("读取设备时钟"), &ControlTab::readClockRequested);
    addButton("Button20", tr("设置设备时钟"), &ControlTab::setClockRequested);
    addButton("Button14", tr("查询DTU版本/IMEI"), &ControlTab::readVersionRequested);
    commands->addStretch(1);
    // The 200-pixel command column stays fixed; the dialogue group, with stretch 1, takes the rest
    // of the row.
    commandGroup->setFixedWidth(200);
    row->addWidget(commandGroup);
}

int ControlTab::chosenItem() const
{
    // An empty text means no choice, so -1 is returned until the person picks an entry; otherwise
    // the list index is returned, 0 for the first item.
    return stateList_->currentText().isEmpty() ? -1 : stateList_->currentIndex();
}

QString ControlTab::dialogueText() const
{
    return dialogue_->toPlainText();
}

void ControlTab::appendDialogueLine(const QString &line)
{
    // Past DisplayLineLimit lines the oldest blocks drop off, through the maximum block count set
    // in the constructor.
    dialogue_->appendPlainText(line);
}

void ControlTab::setLinkBusy(bool busy)
{
    sending_->setLinkBusy(busy);
}

void ControlTab::setStatusReadAvailable(bool available)
{
    // Availability goes through sending_, the same object that setLinkBusy uses.
    sending_->setAvailable(statusReadButton_, available);
}

void ControlTab::setSignalReadVisible(bool visible)
{
    // Visibility, unlike availability, is set on the button directly.
    signalReadButton_->setVisible(visible);
}

void ControlTab::requestSetStatus()
{
    Q_EMIT setStatusRequested(chosenItem());
}
