#include "app/portwiring.h"

#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/mainwindow.h"
#include "app/portwatcher.h"
#include "app/sendingcontrols.h"
#include "app/transparenttab.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

constexpr int PortPanelWidth = 300;

PortWiring::PortWiring(MainWindow &window, QObject *parent)
    : QObject(parent), window_(window), watcher_(new PortWatcher(this))
{
    CommsTab &comms = *window.TabSheet1;
    Session &session = window.session();
    SendingControls &sending = window.sending();

    sending.bind(comms.Button3, [this] { OpenPort(); });
    // A choice in either list reopens the port with it (a choice while open closes it).
    for (ChoiceCombo *list : {comms.ComboBox1, comms.ComboBox6}) {
        connect(list, &QComboBox::activated, this, [this, &session] { session.run([this] { OpenPort(); }); });
        sending.add(list);
    }
    connect(&session, &Session::portStateChanged, this, &PortWiring::showPortState);

    sending.bind(comms.Button15, [&comms, &session] {
        TcpSettings settings;
        settings.host = comms.Edit8->text();
        settings.password = comms.Edit9->text();
        session.ConnectTcp(settings);
    });
    connect(comms.Button18, &QPushButton::clicked, this, [&session] { session.DisconnectTcp(); });
    connect(&session, &Session::tcpStateChanged, comms.Label10,
            [&comms](TcpLinkState state) { comms.Label10->setText(TcpLabelText(state)); });

    connect(window.TabSheet2->CheckBox2, &QCheckBox::toggled, this,
            [&session](bool on) { session.SetHexView(on); });
    connect(window.Timer1, &QTimer::timeout, this, &PortWiring::Timer1Timer);
    connect(&session, &Session::receivePending, &window, &MainWindow::startReceivePoll);
    connect(&session, &Session::countersChanged, window.TabSheet2, &TransparentTab::setCounterText);
    connect(watcher_, &PortWatcher::changed, this, &PortWiring::onPortsChanged);
    // Asking the system for its serial ports is the slowest part of building the window, so
    // the list is filled once the window shows, with the start-up reload.
    connect(window.Timer3, &QTimer::timeout, this, &PortWiring::refreshPortList);
}

void PortWiring::OpenPort()
{
    CommsTab &comms = *window_.TabSheet1;
    SerialSettings settings;
    settings.deviceName = comms.Edit1->currentText().trimmed();
    settings.baudText = comms.ComboBox1->currentText();
    settings.formatText = comms.ComboBox6->currentText();
    window_.session().OpenPort(settings);
}

void PortWiring::showPortState(const PortState &state)
{
    QLabel &panel = *window_.StatusPanels[1];
    const QString text = state.panelText();
    panel.setText(text);
    panel.setToolTip(text);
    // 300 px holds "COM1打开成功,BaudRate=57600,参数=8N1"; a longer device path widens the panel
    // rather than cutting off the settings.
    const int needed = panel.fontMetrics().horizontalAdvance(text) + 2 * panel.frameWidth() + 8;
    panel.setFixedWidth(qMax(PortPanelWidth, needed));
    window_.TabSheet1->showPortState(state);
    if (state.open())
        watcher_->follow(state.settings.deviceName);
    // A failed attempt at the lost port (udev may not have set its permissions yet) leaves it
    // awaited; anything else the person does ends the wait.
    if (state.status == PortStatus::Lost)
        awaited_ = state.settings;
    else if (state.status != PortStatus::Failed || (awaited_ && state.settings != *awaited_))
        awaited_.reset();
}

void PortWiring::Timer1Timer()
{
    if (const auto counters = window_.session().PollReceived())
        window_.TabSheet2->setCounterText(*counters);
    // The collector owned the link: look again once it is done.
    if (window_.session().ReceivePollDue())
        window_.startReceivePoll();
}

void PortWiring::onPortsChanged()
{
    refreshPortList();
    reopenReturnedPort();
}

void PortWiring::refreshPortList()
{
    QComboBox &field = *window_.TabSheet1->Edit1;
    const QStringList names = AvailablePortNames();
    QStringList listed;
    for (int i = 0; i < field.count(); ++i)
        listed.append(field.itemText(i));
    if (listed == names)
        return;
    // The device named in the field stays, even when it is gone for now: one click reopens it.
    const QString named = field.currentText();
    field.clear();
    field.addItems(names);
    field.setEditText(named);
}

void PortWiring::reopenReturnedPort()
{
    Session &session = window_.session();
    if (!awaited_ || !window_.TabSheet1->AutoReconnect->isChecked() || session.portOpen())
        return;
    if (!QFileInfo::exists(awaited_->deviceName))
        return;
    // While another action runs this is refused; the next change tries again.
    const SerialSettings settings = *awaited_;
    session.run([&session, &settings] { session.OpenPort(settings); });
}
