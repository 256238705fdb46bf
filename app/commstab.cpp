#include "app/commstab.h"

#include "app/apptexts.h"
#include "app/banner.h"
#include "app/choicecombo.h"
#include "link/connection.h"
#include "link/serialsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
QComboBox *makeDeviceField(QWidget *parent)
{
    auto *field = new QComboBox(parent);
    field->setObjectName(QStringLiteral("Edit1"));
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    // The list of ports follows when the window is up (enumerating them takes a while).
    field->setEditText(DefaultDeviceName());
    field->setMinimumWidth(130);
    return field;
}

void paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
} // namespace

void setUpParamTableView(QTableView *view)
{
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
}

CommsTab::CommsTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Banner(this));

    Panel16 = new QWidget(this);
    Panel16->setObjectName(QStringLiteral("Panel16"));
    Panel16->setFixedHeight(64);
    auto *bar = new QHBoxLayout(Panel16);
    bar->setContentsMargins(6, 2, 6, 4);

    GroupBox2 = new QGroupBox(QStringLiteral("串口设置"), Panel16);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *serial = new QHBoxLayout(GroupBox2);
    serial->setContentsMargins(6, 2, 6, 4);
    serial->setSpacing(4); // the group and the check boxes beside it fit the designed width
    Edit1 = makeDeviceField(GroupBox2);
    Button3 = new QPushButton(OpenPortCaption, GroupBox2);
    Button3->setObjectName(QStringLiteral("Button3"));
    ComboBox1 = new ChoiceCombo(QStringLiteral("ComboBox1"), BaudRateEntries, GroupBox2);
    ComboBox1->setChoiceText(DefaultBaudText);
    ComboBox1->setMinimumWidth(84);
    ComboBox6 = new ChoiceCombo(QStringLiteral("ComboBox6"), FormatEntries, GroupBox2);
    ComboBox6->setChoiceText(DefaultFormatText);
    ComboBox6->setMinimumWidth(64);
    serial->addWidget(Edit1);
    serial->addWidget(Button3);
    serial->addWidget(ComboBox1);
    serial->addWidget(ComboBox6);
    AutoReconnect = new QCheckBox(QStringLiteral("自动重连"), GroupBox2);
    AutoReconnect->setObjectName(QStringLiteral("AutoReconnect"));
    serial->addWidget(AutoReconnect);
    bar->addWidget(GroupBox2);
    bar->addStretch(1);

    btRead = new QPushButton(QStringLiteral("读取"), Panel16);
    btRead->setObjectName(QStringLiteral("btRead"));
    btRead->setToolTip(QStringLiteral("读取全部参数"));
    btWrite = new QPushButton(QStringLiteral("设置"), Panel16);
    btWrite->setObjectName(QStringLiteral("btWrite"));
    btWrite->setToolTip(QStringLiteral("设置当前选中参数"));
    for (QPushButton *button : {btRead, btWrite}) {
        button->setMinimumSize(72, 40);
        bar->addWidget(button);
    }
    VerifyCheck = new QCheckBox(QStringLiteral("写入后回读校验"), Panel16);
    VerifyCheck->setObjectName(QStringLiteral("VerifyCheck"));
    VerifyCheck->setToolTip(QStringLiteral("写入后读回已写参数，与写入值逐项比较"));
    FastCheck = new QCheckBox(QStringLiteral("快速应答"), Panel16);
    FastCheck->setObjectName(QStringLiteral("FastCheck"));
    FastCheck->setToolTip(QStringLiteral("收到完整的数据包即结束等待，不再等待410毫秒的静默"));
    // One above the other, beside the write button, so the window keeps its width.
    auto *options = new QVBoxLayout;
    options->setSpacing(0);
    options->addWidget(VerifyCheck);
    options->addWidget(FastCheck);
    bar->addLayout(options);
    column->addWidget(Panel16);

    GroupBox16 = new QGroupBox(QStringLiteral("TCP连接设置"), this);
    GroupBox16->setObjectName(QStringLiteral("GroupBox16"));
    auto *tcp = new QHBoxLayout(GroupBox16);
    tcp->setContentsMargins(6, 2, 6, 4);
    Edit8 = new QLineEdit(TcpSettings().host, GroupBox16);
    Edit8->setObjectName(QStringLiteral("Edit8"));
    Edit9 = new QLineEdit(TcpSettings().password, GroupBox16);
    Edit9->setObjectName(QStringLiteral("Edit9"));
    Edit9->setEchoMode(QLineEdit::Password);
    Edit9->setMaximumWidth(90);
    Button15 = new QPushButton(QStringLiteral("连接"), GroupBox16);
    Button15->setObjectName(QStringLiteral("Button15"));
    Button18 = new QPushButton(QStringLiteral("断开"), GroupBox16);
    Button18->setObjectName(QStringLiteral("Button18"));
    Label10 = new QLabel(GroupBox16);
    Label10->setObjectName(QStringLiteral("Label10"));
    tcp->addWidget(new QLabel(QStringLiteral("设备IP   "), GroupBox16));
    tcp->addWidget(Edit8);
    tcp->addWidget(new QLabel(QStringLiteral("密码:"), GroupBox16));
    tcp->addWidget(Edit9);
    tcp->addWidget(Button15);
    tcp->addWidget(Button18);
    tcp->addWidget(Label10, 1);
    GroupBox16->hide();
    column->addWidget(GroupBox16);

    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    setUpParamTableView(ListView1);
    column->addWidget(ListView1, 1);

    showPortState(PortState());
}

void CommsTab::showPortState(const PortState &state)
{
    Button3->setText(state.buttonCaption());
    const QColor colour = state.open() ? PortOpenColour : PortIdleColour;
    paint(GroupBox2, colour);
    paint(Panel16, colour);
}
