#include "app/controltab.h"

#include "app/choicecombo.h"
#include "consoles/controlconsole.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QPushButton *makeButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(30);
    return button;
}
} // namespace

ControlTab::ControlTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);

    GroupBox7 = new QGroupBox(QStringLiteral("对话显示窗口"), this);
    GroupBox7->setObjectName(QStringLiteral("GroupBox7"));
    auto *dialogue = new QVBoxLayout(GroupBox7);
    Memo4 = new QPlainTextEdit(GroupBox7);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    dialogue->addWidget(Memo4);
    row->addWidget(GroupBox7, 1);

    GroupBox5 = new QGroupBox(QStringLiteral("DTU状态访问"), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto *commands = new QVBoxLayout(GroupBox5);
    ComboBox3 = new ChoiceCombo(QStringLiteral("ComboBox3"), StateItems(), GroupBox5);
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->setEditText(QString());
    Button9 = makeButton("Button9", QStringLiteral("读DTU状态"), GroupBox5);
    Button10 = makeButton("Button10", QStringLiteral("设置DTU状态"), GroupBox5);
    Button6 = makeButton("Button6", QStringLiteral("读取信号强度"), GroupBox5);
    Button19 = makeButton("Button19", QStringLiteral("读取设备时钟"), GroupBox5);
    Button20 = makeButton("Button20", QStringLiteral("设置设备时钟"), GroupBox5);
    Button14 = makeButton("Button14", QStringLiteral("查询DTU版本/IMEI"), GroupBox5);
    commands->addWidget(ComboBox3);
    for (QPushButton *button : {Button9, Button10, Button6, Button19, Button20, Button14})
        commands->addWidget(button);
    commands->addStretch(1);
    GroupBox5->setFixedWidth(200);
    row->addWidget(GroupBox5);
}

int ControlTab::chosenItem() const
{
    return ComboBox3->currentText().isEmpty() ? -1 : ComboBox3->currentIndex();
}
