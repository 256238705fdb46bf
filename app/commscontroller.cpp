/*
 * Connects the first tab to the session in both directions: tab requests become session calls,
 * mostly wrapped in session_.run, and session signals update the tab. It also keeps the
 * empty-table hint in step with the main model's rows and follows serial device changes through a
 * PortWatcher. When a port is reported lost, its settings are kept in awaited_, and each device
 * change may reopen it.
 */
#include "app/commscontroller.h"

#include "app/commstab.h"
#include "app/paramtablebinding.h"
#include "app/portwatcher.h"
#include "app/readfailure.h"
#include "session/session.h"

#include <QFileInfo>

CommsController::CommsController(CommsTab &tab, Session &session, Frontend &ui, QObject *parent)
    : QObject(parent), tab_(tab), session_(session), ui_(ui), watcher_(new PortWatcher(this))
{
    // The binding is parented to this controller, so it lives as long as the controller does.
    new ParamTableBinding(tab_.table(), TableKind::Main, session_, this);
    QAbstractItemModel *rows = session_.model(TableKind::Main);
    auto showHint = [this, rows] { tab_.showEmptyHint(rows->rowCount() == 0); };
    connect(rows, &QAbstractItemModel::modelReset, this, showHint);
    connect(rows, &QAbstractItemModel::rowsInserted, this, showHint);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, showHint);
    // Called once here so the hint matches any rows already present before a model signal fires.
    showHint();

    connect(&tab_, &CommsTab::openPortRequested, this,
            [this](const SerialSettings &settings) { session_.run([&] { session_.OpenPort(settings); }); });
    connect(&tab_, &CommsTab::tcpConnectRequested, this,
            [this](const TcpSettings &settings) { session_.run([&] { session_.ConnectTcp(settings); }); });
    connect(&tab_, &CommsTab::tcpDisconnectRequested, this, [this] { session_.DisconnectTcp(); });
    connect(&tab_, &CommsTab::readRequested, this,
            [this] { session_.run([this] { ShowReadFailure(ui_, session_.ReadMainTable()); }); });
    connect(&tab_, &CommsTab::writeRequested, this,
            [this] { session_.run([this] { session_.WritePendingParams(); }); });
    connect(&tab_, &CommsTab::fastRepliesToggled, this, [this](bool on) { session_.SetFastReplies(on); });
    connect(&tab_, &CommsTab::verifyAfterWriteToggled, this,
            [this](bool on) { session_.SetVerifyAfterWrite(on); });

    connect(&session_, &Session::busyChanged, &tab_, &CommsTab::setLinkBusy);
    connect(&session_, &Session::portStateChanged, this, &CommsController::showPortState);
    connect(&session_, &Session::tcpStateChanged, &tab_, &CommsTab::showTcpState);
    // Chosen by the program, so the port is not reopened.
    connect(&session_, &Session::serialChoiceSuggested, &tab_, &CommsTab::setSerialChoice);
    connect(&session_, &Session::definitionLoaded, this, &CommsController::showDefinition);
    // Each added or removed device both refreshes the list and retries a reopen.
    connect(watcher_, &PortWatcher::changed, this, [this] {
        refreshPortList();
        reopenReturnedPort();
    });
    tab_.setLinkBusy(session_.busy());
}

void CommsController::refreshPortList()
{
    tab_.setPortNames(AvailablePortNames());
}

void CommsController::showPortState(const PortState &state)
{
    tab_.showPortState(state);
    if (state.open())
        watcher_->follow(state.settings.deviceName);
    // A failed attempt at the lost port (udev may not have set its permissions yet) leaves it
    // awaited; anything else the person does ends the wait.
    if (state.status == PortStatus::Lost)
        awaited_ = state.settings;
    else if (state.status != PortStatus::Failed || (awaited_ && state.settings != *awaited_))
        awaited_.reset();
}

void CommsController::showDefinition(const DefinitionLoadResult &loaded)
{
    if (!loaded.comport.isEmpty())
        tab_.setDeviceName(loaded.comport);
    tab_.setSerialChoice(loaded.baudrate, loaded.comOption);
    if (loaded.tcpConfigIP)
        tab_.showTcpGroup(loaded.tcpGroupVisible(), *loaded.tcpConfigIP);
}

void CommsController::reopenReturnedPort()
{
    // Nothing happens unless a port is awaited, auto reconnect is ticked and no port is open now.
    // A device node that is still missing waits for the next change.
    if (!awaited_ || !tab_.autoReconnect() || session_.portOpen())
        return;
    if (!QFileInfo::exists(awaited_->deviceName))
        return;
    // While another action runs this is refused; the next change tries again.
    const SerialSettings settings = *awaited_;
    session_.run([this, &settings] { session_.OpenPort(settings); });
}
