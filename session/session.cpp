#include "session/session.h"

#include "core/actionerror.h"
#include "params/catalogue.h"
#include "protocol/devicecommands.h"
#include "session/accesscodes.h"

namespace
{
const QString PowerCycleMessage = QStringLiteral("请先将DTU断电，点击确定按钮(OK)后，立即给DTU上电");
// The automatic read catches the device while it starts, at its start-up rate.
const QString AutoReadBaudText = QStringLiteral("9600");
const QString VerifyTitle = QStringLiteral("回读校验");
const QString DiffTitle = QStringLiteral("参数比较");
const QString PendingWritesTitle = QStringLiteral("参数设置");
const QString PendingWritesQuestion = QStringLiteral("您修改了参数，请问需要写入吗？");
} // namespace

Session::Session(Frontend &person, Waiter &waiting, SessionOptions options, QObject *parent)
    : QObject(parent), ui(person), waiter(waiting), options_(options)
{
    connect(&state.Activity, &LinkActivity::busyChanged, this, [this](bool nowBusy) {
        if (!nowBusy)
            applyUnlock();
        Q_EMIT busyChanged(nowBusy);
    });
    connect(&serial, &SerialPortLink::bytesArrived, this, &Session::receivePending);
    connect(&tcp, &TcpMaintenanceLink::bytesArrived, this, &Session::receivePending);
    transparent.countersChanged = [this] {
        Q_EMIT countersChanged(CounterText(state.RxCount, state.TxCount));
    };
}

Session::Outcome Session::run(const std::function<void()> &action)
{
    if (busy() || state.AppClosing)
        return Outcome::Refused;
    const ScriptHost::ActionScope scriptTime(script);

    QString scriptError;
    bool failed = false;
    {
        const LinkActivity::Scope running(state.Activity, LinkActivity::Kind::Action);
        try {
            action();
        } catch (const ActionError &error) {
            failed = true;
            scriptError = error.text();
        }
    }
    if (!failed)
        return Outcome::Done;
    // Shown after the link is free again: the box runs its own loop. When the program is
    // closing nobody is left to read it.
    if (!state.AppClosing)
        ui.showScriptError(scriptError);
    return Outcome::ScriptFailed;
}

bool Session::LoadScript(const QString &path, QString *reason)
{
    return script.LoadScript(path, reason);
}

DefinitionLoadResult Session::LoadDefinitionFile(const QString &path)
{
    const ScriptHost::ActionScope scriptTime(script);
    DefinitionContext context = definitions();
    return ::LoadDefinitionFile(context, path);
}

DefinitionLoadResult Session::OpenDefinitionFile(const QString &path)
{
    const ScriptHost::ActionScope scriptTime(script);
    DefinitionContext context = definitions();
    return ::OpenDefinitionFile(context, path);
}

std::optional<DefinitionLoadResult> Session::ReloadLastFile()
{
    const ScriptHost::ActionScope scriptTime(script);
    DefinitionContext context = definitions();
    return ::ReloadLastFile(context);
}

PortState Session::OpenPort(const SerialSettings &settings)
{
    const PortState port = connection.OpenPort(settings);
    if (port.open() && options_.storeLinkSettings) {
        try {
            // A convenience: no file loaded, no write; the port is open either way.
            SaveLinkSettings(store, settings.deviceName, settings.baudText, settings.formatText);
        } catch (...) {
        }
    }
    return port;
}

void Session::ConnectTcp(const TcpSettings &settings)
{
    connection.connectTcp(settings);
}

void Session::DisconnectTcp()
{
    connection.disconnectTcp();
}

std::optional<QString> Session::PollReceived()
{
    return poll.tick();
}

bool Session::ReceivePollDue() const
{
    return links.anyOpen() && state.Activity.running(LinkActivity::Kind::Collecting);
}

int Session::Unlock(const QString &code)
{
    const int level = AccessLevelForCode(code);
    if (level > 0)
        UnlockLevel(level);
    return level;
}

void Session::UnlockLevel(int level)
{
    pendingUnlock_ = level;
    // A read or write running now works on the main table's rows; the catalogue replaces
    // them once it has ended.
    if (!busy())
        applyUnlock();
    Q_EMIT accessUnlocked(level);
}

void Session::applyUnlock()
{
    if (pendingUnlock_ == 0)
        return;
    const int level = pendingUnlock_;
    pendingUnlock_ = 0;
    UnlockAccess(state, tables.main, level);
}

void Session::ShowPage(Page page)
{
    if (!state.PendingWrites.isEmpty() && ui.ask(PendingWritesTitle, PendingWritesQuestion))
        WritePendingParams();
    if (page != Page::Console) {
        // Edits left unwritten on a parameter page are dropped.
        state.PendingWrites.clear();
        const ParamTable &table = page == Page::MainTable ? tables.main : tables.ext;
        if (writeHooks.selectRow && table.rowCount() > 0)
            writeHooks.selectRow(table, 0);
    }
    SelectChannel(ex, page == Page::ExtendedTable ? 0 : state.MainChannel);
}

ReadOutcome Session::ReadMainTable()
{
    const ScriptHost::ActionScope scriptTime(script);
    return ::ReadMainTable(ex, tables, hideEditor);
}

ReadOutcome Session::ReadExtendedTable()
{
    const ScriptHost::ActionScope scriptTime(script);
    return ::ReadExtendedTable(ex, tables, hideEditor);
}

ReadOutcome Session::ReadCurrentTables()
{
    const ScriptHost::ActionScope scriptTime(script);
    return ::ReadCurrentTables(ex, tables, hideEditor);
}

ReadOutcome Session::AutoRead()
{
    const ScriptHost::ActionScope scriptTime(script);
    ui.showMessage(PowerCycleMessage);
    Q_EMIT serialChoiceSuggested(AutoReadBaudText, FormatEntries.first());
    state.WorkMode = 0;
    if (SwitchWorkMode(1) < 0)
        return {};
    return ReadCurrentTables();
}

int Session::SwitchWorkMode(quint8 mode)
{
    int attempt = 0;
    link.onWrite = [this, &attempt](int) { Q_EMIT workModeAttempt(++attempt, WorkModeAttempts); };
    const int result = ::SwitchWorkMode(ex, mode);
    link.onWrite = nullptr;
    return result;
}

CompareOutcome Session::VerifyWrite(const WriteOutcome &written)
{
    const ScriptHost::ActionScope scriptTime(script);
    const CompareOutcome outcome =
        CompareWithDevice(ex, tables, WrittenValues(tables, state, written), hideEditor);
    ReportComparison(ui, outcome, VerifyTitle, VerifyExpectedLabel);
    return outcome;
}

CompareOutcome Session::DiffWithDevice()
{
    const ScriptHost::ActionScope scriptTime(script);
    const CompareOutcome outcome = CompareWithDevice(ex, tables, TableValues(tables, state), hideEditor);
    ReportComparison(ui, outcome, DiffTitle, DiffExpectedLabel);
    return outcome;
}

WriteHooks Session::hooks()
{
    WriteHooks withProgress = writeHooks;
    withProgress.progress = [this](const WriteProgress &progress) { Q_EMIT writeProgress(progress); };
    return withProgress;
}

WriteOutcome Session::WritePendingParams()
{
    const ScriptHost::ActionScope scriptTime(script);
    return ::WritePendingParams(ex, tables, hooks());
}

WriteOutcome Session::WriteAllParams(const QStringList &skip)
{
    const ScriptHost::ActionScope scriptTime(script);
    return ::WriteAllParams(ex, tables, hooks(), skip);
}

SaveOutcome Session::SaveDefinitionFile(const std::function<QString()> &chooseFile)
{
    const ScriptHost::ActionScope scriptTime(script);
    return ::SaveDefinitionFile(store, tables.main, chooseFile);
}
