/*
 * Builds the first tab's widgets and turns their clicks and toggles into signals that carry
 * settings read from the fields. The port, list, TCP connect, read and write controls are
 * registered with a SendingControls object, so setLinkBusy hands them the busy state together.
 * Incoming calls only change what is shown: the port button caption and bar colours, the TCP state
 * text, the list choices, the device list and the empty-table hint. serialSettings and
 * autoReconnect read the current choices back on demand.
 */
#include "app/commstab.h"

#include "app/apptexts.h"
#include "app/banner.h"
#include "app/choicecombo.h"
#include "app/paramtableview.h"
#include "app/sendingcontrols.h"
#include "link/connection.h"
#include "link/serialsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// The field is editable so any device path can be typed. NoInsert keeps typed names out of the
// list, which only setPortNames fills.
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

// How long a reply's line stays silent before its collection ends, when replies are not fast.
constexpr int ReplySilenceMs = 410;

// A plain widget does not draw its Window colour by itself; autoFillBackground makes it paint that
// colour behind its children.
void paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
} // namespace

CommsTab::CommsTab(QWidget *parent) : QWidget(parent), sending_(new SendingControls(this))
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Banner(this));

    portBar_ = new QWidget(this);
    portBar_->setObjectName(QStringLiteral("Panel16"));
    // The bar keeps 64 pixels whatever the window's height; the table, added with stretch 1, takes
    // the rest.
    portBar_->setFixedHeight(64);
    // The bar's background is fixed, so its texts are too: dark on the light blue, whatever the
    // desktop's theme (the window's style sheet, not the palette, decides texts under it). The
    // buttons and lists on the bar keep the theme's colours.
    portBar_->setStyleSheet(
        QStringLiteral("QCheckBox, QGroupBox::title { color: %1; }").arg(PortBarTextColour.name()));
    auto *bar = new QHBoxLayout(portBar_);
    bar->setContentsMargins(6, 2, 6, 4);

    serialGroup_ = new QGroupBox(tr("串口设置"), portBar_);
    serialGroup_->setObjectName(QStringLiteral("GroupBox2"));
    auto *serial = new QHBoxLayout(serialGroup_);
    serial->setContentsMargins(6, 2, 6, 4);
    serial->setSpacing(4); // the group and the check boxes beside it fit the designed width
    deviceField_ = makeDeviceField(serialGroup_);
    portButton_ = new QPushButton(OpenPortCaption, serialGroup_);
    portButton_->setObjectName(QStringLiteral("Button3"));
    portButton_->setToolTip(tr("打开或关闭串口 (Ctrl+P)"));
    portButton_->setShortcut(PortShortcut);
    baudList_ = new ChoiceCombo(QStringLiteral("ComboBox1"), BaudRateEntries, serialGroup_);
    // setChoiceText selects the entry when the default text is in the list, and shows the text
    // either way.
    baudList_->setChoiceText(DefaultBaudText);
    baudList_->setMinimumWidth(84);
    formatList_ = new ChoiceCombo(QStringLiteral("ComboBox6"), FormatEntries, serialGroup_);
    formatList_->setChoiceText(DefaultFormatText);
    formatList_->setMinimumWidth(64);
    serial->addWidget(deviceField_);
    serial->addWidget(portButton_);
    serial->addWidget(baudList_);
    serial->addWidget(formatList_);
    autoReconnect_ = new QCheckBox(tr("自动重连"), serialGroup_);
    autoReconnect_->setObjectName(QStringLiteral("AutoReconnect"));
    serial->addWidget(autoReconnect_);
    bar->addWidget(serialGroup_);
    // The stretch pushes the read and write buttons and the option boxes to the right end of the
    // bar.
    bar->addStretch(1);

    //: Button: reads every parameter from the device.
    readButton_ = new QPushButton(tr("读取"), portBar_);
    readButton_->setObjectName(QStringLiteral("btRead"));
    readButton_->setToolTip(tr("读取全部参数 (Ctrl+R)"));
    readButton_->setShortcut(ReadShortcut);
    //: Button: writes the selected parameters to the device.
    writeButton_ = new QPushButton(tr("设置"), portBar_);
    writeButton_->setObjectName(QStringLiteral("btWrite"));
    writeButton_->setToolTip(tr("设置当前选中参数 (Ctrl+W)"));
    writeButton_->setShortcut(WriteShortcut);
    for (QPushButton *button : {readButton_, writeButton_}) {
        button->setMinimumSize(72, 40);
        bar->addWidget(button);
    }
    verifyCheck_ = new QCheckBox(tr("写入后回读校验"), portBar_);
    verifyCheck_->setObjectName(QStringLiteral("VerifyCheck"));
    verifyCheck_->setToolTip(tr("写入后读回已写参数，与写入值逐项比较"));
    //: Check box: a reply ends as soon as it is one whole frame.
    fastCheck_ = new QCheckBox(tr("快速应答"), portBar_);
    fastCheck_->setObjectName(QStringLiteral("FastCheck"));
    // %1 becomes ReplySilenceMs, so the tooltip names 410 milliseconds and follows the constant if
    // it changes.
    fastCheck_->setToolTip(tr("收到完整的数据包即结束等待，不再等待%1毫秒的静默").arg(ReplySilenceMs));
    // One above the other, beside the write button, so the window keeps its width.
    auto *options = new QVBoxLayout;
    options->setSpacing(0);
    options->addWidget(verifyCheck_);
    options->addWidget(fastCheck_);
    bar->addLayout(options);
    column->addWidget(portBar_);

    tcpGroup_ = new QGroupBox(tr("TCP连接设置"), this);
    tcpGroup_->setObjectName(QStringLiteral("GroupBox16"));
    auto *tcp = new QHBoxLayout(tcpGroup_);
    tcp->setContentsMargins(6, 2, 6, 4);
    // The fields start with the host and password that a default TcpSettings holds.
    tcpHost_ = new QLineEdit(TcpSettings().host, tcpGroup_);
    tcpHost_->setObjectName(QStringLiteral("Edit8"));
    tcpPassword_ = new QLineEdit(TcpSettings().password, tcpGroup_);
    tcpPassword_->setObjectName(QStringLiteral("Edit9"));
    tcpPassword_->setEchoMode(QLineEdit::Password);
    tcpPassword_->setMaximumWidth(90);
    //: Button: connects to the TCP maintenance port.
    auto *tcpConnect = new QPushButton(tr("连接"), tcpGroup_);
    tcpConnect->setObjectName(QStringLiteral("Button15"));
    //: Button: ends the TCP maintenance connection.
    auto *tcpDisconnect = new QPushButton(tr("断开"), tcpGroup_);
    tcpDisconnect->setObjectName(QStringLiteral("Button18"));
    tcpStateLabel_ = new QLabel(tcpGroup_);
    tcpStateLabel_->setObjectName(QStringLiteral("Label10"));
    tcp->addWidget(new QLabel(tr("设备IP   "), tcpGroup_));
    tcp->addWidget(tcpHost_);
    //: The maintenance password.
    tcp->addWidget(new QLabel(tr("密码:"), tcpGroup_));
    tcp->addWidget(tcpPassword_);
    tcp->addWidget(tcpConnect);
    tcp->addWidget(tcpDisconnect);
    // The state label gets stretch 1, so it takes the group's spare width.
    tcp->addWidget(tcpStateLabel_, 1);
    // The group stays hidden until showTcpGroup is told to show it, after a definition loads.
    tcpGroup_->hide();
    column->addWidget(tcpGroup_);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("ListView1"));
    setUpParamTableView(table_);
    column->addWidget(table_, 1);
    // The hint is a child of the viewport and is laid out centred in it, so it sits over the
    // table's empty area.
    emptyHint_ = new QLabel(EmptyTableHint(), table_->viewport());
    emptyHint_->setObjectName(QStringLiteral("EmptyHint"));
    // PlaceholderText gives the hint the theme's dim placeholder colour.
    emptyHint_->setForegroundRole(QPalette::PlaceholderText);
    (new QVBoxLayout(table_->viewport()))->addWidget(emptyHint_, 0, Qt::AlignCenter);

    connect(portButton_, &QPushButton::clicked, this, [this] { Q_EMIT openPortRequested(serialSettings()); });
    // activated fires only on a choice the person makes, not on setChoiceText, so the program can
    // change the lists without a request to reopen the port.
    for (ChoiceCombo *list : {baudList_, formatList_})
        connect(list, &QComboBox::activated, this, [this] { Q_EMIT openPortRequested(serialSettings()); });
    // Host and password are read when the button is clicked; they are not kept in step with the
    // fields.
    connect(tcpConnect, &QPushButton::clicked, this, [this] {
        TcpSettings settings;
        settings.host = tcpHost_->text();
        settings.password = tcpPassword_->text();
        Q_EMIT tcpConnectRequested(settings);
    });
    connect(tcpDisconnect, &QPushButton::clicked, this, &CommsTab::tcpDisconnectRequested);
    connect(readButton_, &QPushButton::clicked, this, &CommsTab::readRequested);
    connect(writeButton_, &QPushButton::clicked, this, &CommsTab::writeRequested);
    connect(fastCheck_, &QCheckBox::toggled, this, &CommsTab::fastRepliesToggled);
    connect(verifyCheck_, &QCheckBox::toggled, this, &CommsTab::verifyAfterWriteToggled);
    // These are the controls handed to sending_; the TCP disconnect button and the two option
    // boxes are not among them.
    for (QObject *control : std::initializer_list<QObject *>{portButton_, baudList_, formatList_, tcpConnect,
                                                             readButton_, writeButton_})
        sending_->add(control);

    // The initial caption and colours come from a default PortState, before any real state
    // arrives.
    showPortState(PortState());
}

void CommsTab::showPortState(const PortState &state)
{
    portButton_->setText(state.buttonCaption());
    // The group and the bar share one colour: PortOpenColour while the port is open,
    // PortIdleColour otherwise.
    const QColor colour = state.open() ? PortOpenColour : PortIdleColour;
    paint(serialGroup_, colour);
    paint(portBar_, colour);
}

void CommsTab::showTcpState(TcpLinkState state)
{
    tcpStateLabel_->setText(TcpLabelText(state));
}

void CommsTab::setSerialChoice(const QString &baudText, const QString &formatText)
{
    // An empty text leaves its list as it is, so a definition that names only a rate keeps the
    // current format.
    if (!baudText.isEmpty())
        baudList_->setChoiceText(baudText);
    if (!formatText.isEmpty())
        formatList_->setChoiceText(formatText);
}

void CommsTab::setDeviceName(const QString &name)
{
    deviceField_->setEditText(name);
}

void CommsTab::setPortNames(const QStringList &names)
{
    QStringList listed;
    for (int i = 0; i < deviceField_->count(); ++i)
        listed.append(deviceField_->itemText(i));
    // An unchanged list returns early, so a device event that changes nothing leaves the field and
    // any typed text alone.
    if (listed == names)
        return;
    // The device named in the field stays, even when it is gone for now: one click reopens it.
    const QString named = deviceField_->currentText();
    deviceField_->clear();
    deviceField_->addItems(names);
    // The name is read before clear() and set again after the new names are added, so a field
    // showing a port missing from the new list still shows it.
    deviceField_->setEditText(named);
}

void CommsTab::showTcpGroup(bool visible, const QString &host)
{
    tcpGroup_->setVisible(visible);
    // The host field takes the given address even when the group is hidden.
    tcpHost_->setText(host);
}

void CommsTab::showEmptyHint(bool shown)
{
    emptyHint_->setVisible(shown);
}

void CommsTab::setLinkBusy(bool busy)
{
    sending_->setLinkBusy(busy);
}

SerialSettings CommsTab::serialSettings() const
{
    SerialSettings settings;
    // Spaces around a typed device name are dropped; the rate and format go as the lists' texts.
    settings.deviceName = deviceField_->currentText().trimmed();
    settings.baudText = baudList_->currentText();
    settings.formatText = formatList_->currentText();
    return settings;
}

bool CommsTab::autoReconnect() const
{
    return autoReconnect_->isChecked();
}
