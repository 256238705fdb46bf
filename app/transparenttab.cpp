#include "app/transparenttab.h"

#include "app/choicecombo.h"
#include "consoles/hexinput.h"
#include "consoles/transparentconsole.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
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
    if (text.isEmpty())
        return false;
    return !(text.size() == 1 && IsHexInputChar(text.at(0)));
}
} // namespace

TransparentTab::TransparentTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);

    GroupBox1 = new QGroupBox(InputCaptionInitial, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *input = new QVBoxLayout(GroupBox1);
    Memo3 = new QPlainTextEdit(GroupBox1);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->installEventFilter(this);
    input->addWidget(Memo3);

    auto *controls = new QHBoxLayout;
    CheckBox2 = new QCheckBox(QStringLiteral(" 显示十六进制值     "), GroupBox1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox8 = new QCheckBox(QStringLiteral("MODBUSCRC"), GroupBox1);
    CheckBox8->setObjectName(QStringLiteral("CheckBox8"));
    ComboBox2 = new ChoiceCombo(QStringLiteral("ComboBox2"), RepeatCounts(), GroupBox1);
    ComboBox2->setMinimumWidth(80);
    Button8 = new QPushButton(QStringLiteral("发送数据"), GroupBox1);
    Button8->setObjectName(QStringLiteral("Button8"));
    Button7 = new QPushButton(QStringLiteral("统计清零"), GroupBox1);
    Button7->setObjectName(QStringLiteral("Button7"));
    controls->addWidget(CheckBox2);
    controls->addWidget(CheckBox8);
    controls->addStretch(1);
    controls->addWidget(new QLabel(QStringLiteral("重复发送次数       "), GroupBox1));
    controls->addWidget(ComboBox2);
    controls->addWidget(Button8);
    controls->addWidget(Button7);
    input->addLayout(controls);
    column->addWidget(GroupBox1, 2);

    GroupBox3 = new QGroupBox(QStringLiteral("对话显示窗口"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto *dialogue = new QVBoxLayout(GroupBox3);
    Memo2 = new QPlainTextEdit(GroupBox3);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    dialogue->addWidget(Memo2);
    column->addWidget(GroupBox3, 3);

    StatusBar2 = new QStatusBar(this);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->setSizeGripEnabled(false);
    counterPanel_ = new QLabel(StatusBar2);
    StatusBar2->addWidget(counterPanel_, 1);
    column->addWidget(StatusBar2);

    connect(CheckBox2, &QCheckBox::clicked, this, &TransparentTab::CheckBox2Click);
}

bool TransparentTab::hexMode() const
{
    return CheckBox2->isChecked();
}

void TransparentTab::setCounterText(const QString &text)
{
    counterPanel_->setText(text);
}

QString TransparentTab::counterText() const
{
    return counterPanel_->text();
}

void TransparentTab::CheckBox2Click()
{
    GroupBox1->setTitle(InputCaption(hexMode() ? InputMode::Hex : InputMode::Text));
}

bool TransparentTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo3 && event->type() == QEvent::KeyPress && hexMode() &&
        refusedInHexMode(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
