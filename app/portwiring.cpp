#include "app/portwiring.h"

#include "app/actionrunner.h"
#include "app/appsession.h"
#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/transparenttab.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

constexpr int PortPanelWidth = 300;

PortWiring::PortWiring(CommsTab &comms, TransparentTab &transparent, QLabel &portPanel, QTimer &receiveTimer,
                       AppSession &session, ActionRunner &runner, QObject *parent)
    : QObject(parent), comms_(comms), transparent_(transparent), portPanel_(portPanel), session_(session),
      runner_(runner)
{
    connect(comms.Button3, &QPushButton::clicked, this, &PortWiring::OpenPort);
    // A choice in either list reopens the port with it (a choice while open closes it).
    connect(comms.ComboBox1, &QComboBox::activated, this, &PortWiring::OpenPort);
    connect(comms.ComboBox6, &QComboBox::activated, this, &PortWiring::OpenPort);
    connect(&session.connection, &Connection::portStateChanged, this, &PortWiring::showPortState);

    connect(comms.Button15, &QPushButton::clicked, this, [this] {
        TcpSettings settings;
        settings.host = comms_.Edit8->text();
        settings.password = comms_.Edit9->text();
        session_.connection.connectTcp(settings);
    });
    session.connection.runExchange = [this](const std::function<void()> &exchange) { runner_.run(exchange); };
    connect(comms.Button18, &QPushButton::clicked, this, [this] { session_.connection.disconnectTcp(); });
    connect(&session.connection, &Connection::tcpLabelChanged, comms.Label10, &QLabel::setText);

    connect(transparent.CheckBox2, &QCheckBox::toggled, this,
            [this](bool on) { session_.lines.setHexView(on); });
    connect(&receiveTimer, &QTimer::timeout, this, &PortWiring::Timer1Timer);
}

void PortWiring::OpenPort()
{
    runner_.run([this] {
        SerialSettings settings;
        settings.deviceName = comms_.Edit1->currentText().trimmed();
        settings.baudText = comms_.ComboBox1->currentText();
        settings.formatText = comms_.ComboBox6->currentText();
        session_.connection.OpenPort(settings);
    });
}

void PortWiring::showPortState(const PortState &state)
{
    portPanel_.setText(state.panelText);
    portPanel_.setToolTip(state.panelText);
    // 300 px holds "COM1打开成功,BaudRate=57600,参数=8N1"; a longer device path widens the panel
    // rather than cutting off the settings.
    const int needed =
        portPanel_.fontMetrics().horizontalAdvance(state.panelText) + 2 * portPanel_.frameWidth() + 8;
    portPanel_.setFixedWidth(qMax(PortPanelWidth, needed));
    comms_.showPortState(state);
}

void PortWiring::Timer1Timer()
{
    if (const auto counters = session_.poll.tick())
        transparent_.setCounterText(*counters);
}
