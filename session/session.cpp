#include "session/session.h"

#include "core/actionerror.h"
#include "params/catalogue.h"
#include "params/lenientjson.h"
#include "params/scriptcodec.h"
#include "protocol/devicecommands.h"
#include "session/accesscodes.h"

namespace
{
// The automatic read catches the device while it starts, at its start-up rate.
const QString AutoReadBaudText = QStringLiteral("9600");
} // namespace

Session::Session(Frontend &person, Waiter &waiting, SessionOptions options, QObject *parent)
    : QObject(parent), ui_(person), waiter_(waiting), options_(options)
{
    connect(&state_.Activity, &LinkActivity::busyChanged, this, [this](bool nowBusy) {
        if (!nowBusy)
            applyUnlock();
        Q_EMIT busyChanged(nowBusy);
    });
    connect(&serial_, &SerialPortLink::bytesArrived, this, &Session::receivePending);
    connect(&tcp_, &TcpMaintenanceLink::bytesArrived, this, &Session::receivePending);
    transparent_.repeatedSendChanged = [this](bool running) { Q_EMIT repeatedSendChanged(running); };
    transparent_.countersChanged = [this] {
        Q_EMIT countersChanged(CounterText(state_.RxCount, state_.TxCount));
    };
    connect(&connection_, &Connection::portStateChanged, this, &Session::portStateChanged);
    connect(&connection_, &Connection::tcpStateChanged, this, &Session::tcpStateChanged);
    connect(&connection_, &Connection::tcpReady, this, &Session::selectChannelOnceFree);
    connect(&device_, &DeviceActions::workModeAttempt, this, &Session::workModeAttempt);
    connect(&centre_, &DataCentreListener::connected, this, &Session::centreConnected);
    connect(&centre_, &DataCentreListener::received, this, &Session::centreReceived);
    connect(&centre_, &DataCentreListener::disconnected, this, &Session::centreDisconnected);
}

QString Session::extendedFileMember() const
{
    return store_.mainDocument ? MemberText(*store_.mainDocument, "ExParamFile") : QString();
}

Session::Outcome Session::run(const std::function<void()> &action)
{
    if (busy() || state_.AppClosing)
        return Outcome::Refused;
    const ScriptHost::ActionScope scriptTime(script_);

    QString scriptError;
    bool failed = false;
    {
        const LinkActivity::Scope running(state_.Activity, LinkActivity::Kind::Action);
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
    if (!state_.AppClosing)
        ui_.showScriptError(scriptError);
    return Outcome::ScriptFailed;
}

void Session::BeginClosing()
{
    state_.AppClosing = true;
}

void Session::SetFastReplies(bool on)
{
    state_.FastReplies = on;
}

void Session::SetTraceAll(bool on)
{
    state_.TraceAll = on;
}

bool Session::LoadScript(const QString &path, QString *reason)
{
    return script_.LoadScript(path, reason);
}

DefinitionLoadResult Session::LoadDefinitionFile(const QString &path)
{
    const ScriptHost::ActionScope scriptTime(script_);
    DefinitionContext context = definitions();
    const DefinitionLoadResult result = ::LoadDefinitionFile(context, path);
    keepShownTableCurrent();
    logRowProblems(result);
    return result;
}

void Session::logRowProblems(const DefinitionLoadResult &result)
{
    for (const QString &problem : result.rowProblems)
        ui_.addLog(problem);
}

DefinitionLoadResult Session::OpenDefinitionFile(const QString &path)
{
    const ScriptHost::ActionScope scriptTime(script_);
    DefinitionContext context = definitions();
    const DefinitionLoadResult result = ::OpenDefinitionFile(context, path);
    keepShownTableCurrent();
    logRowProblems(result);
    logCut(result);
    Q_EMIT definitionLoaded(result);
    return result;
}

std::optional<DefinitionLoadResult> Session::ReloadLastFile()
{
    const ScriptHost::ActionScope scriptTime(script_);
    DefinitionContext context = definitions();
    const std::optional<DefinitionLoadResult> result = ::ReloadLastFile(context);
    if (result) {
        keepShownTableCurrent();
        logRowProblems(*result);
        logCut(*result);
        Q_EMIT definitionLoaded(*result);
    }
    return result;
}

void Session::keepShownTableCurrent()
{
    // A load that hides the extended table leaves the channel as it was, and the hidden table
    // stayed current: the main tab's reads sent nothing and its edits went to the extended
    // table's rows. Without it the main table is the one shown, and current, as after opening
    // a link. A load that keeps it while its page is shown makes it current again.
    if (!state_.ExtendedTabVisible) {
        state_.ActiveChannel = state_.MainChannel;
        shownPage_ = Page::MainTable; // its page went with it
    } else if (shownPage_ == Page::ExtendedTable) {
        SelectChannel(ex_, 0);
    }
}

void Session::logCut(const DefinitionLoadResult &result)
{
    if (!result.cut)
        return;
    const DefinitionLoadCut &cut = *result.cut;
    //: %1 the file, %2 how many of its parameters were loaded, %3 and %4 the id and the name of
    //: the parameter that failed, %5 why.
    ui_.addLog(tr("参数文件%1未能全部调入：调入%2个参数后，参数%3 %4出错，其后的参数未调入：%5")
                   .arg(cut.path, QString::number(cut.rowsLoaded), cut.caption, cut.name, cut.reason));
}

PortState Session::OpenPort(const SerialSettings &settings)
{
    const PortState port = connection_.OpenPort(settings);
    if (port.open() && options_.storeLinkSettings) {
        try {
            // A convenience: no file loaded, no write; the port is open either way.
            SaveLinkSettings(store_, settings.deviceName, settings.baudText, settings.formatText);
        } catch (...) {
        }
    }
    return port;
}

PortState Session::ClosePort()
{
    return connection_.ClosePort();
}

void Session::ConnectTcp(const TcpSettings &settings)
{
    connection_.connectTcp(settings);
}

TcpConnectOutcome Session::ConnectTcpAndWait(const TcpSettings &settings)
{
    bool ended = false;
    QObject scope; // ends the connection below when this function returns
    connect(&tcp_, &TcpMaintenanceLink::stateChanged, &scope, [&ended](TcpLinkState tcpState) {
        ended = tcpState == TcpLinkState::Failed || tcpState == TcpLinkState::Closed;
    });
    ConnectTcp(settings);
    const qint64 until = waiter_.now() + TcpConnectTimeoutMs;
    while (!tcp_.isConnected() && !ended && waiter_.now() < until)
        waiter_.sleep(PollStepMs);
    if (!tcp_.isConnected()) {
        // An attempt the host never answers ends here, at the time-out, not with a socket error.
        if (ended)
            return {TcpConnectOutcome::Result::Failed, tcp_.errorText()};
        return {TcpConnectOutcome::Result::TimedOut, SocketErrorText(QAbstractSocket::SocketTimeoutError)};
    }
    // The connection's own set-up (access level, channel) runs queued after the signal.
    waiter_.sleep(PollStepMs);
    return {TcpConnectOutcome::Result::Connected, QString()};
}

void Session::selectChannelOnceFree()
{
    // Whatever runs on the link owns it; the channel is then chosen by the next read, which
    // selects it whenever none has been chosen since the link was opened.
    if (tcp_.isConnected())
        run([this] { SelectChannel(ex_, state_.MainChannel); });
}

void Session::DisconnectTcp()
{
    connection_.disconnectTcp();
}

std::optional<QString> Session::PollReceived()
{
    const std::optional<QString> counters = poll_.tick();
    if (counters)
        Q_EMIT countersChanged(*counters);
    return counters;
}

bool Session::ReceivePollDue() const
{
    return poll_.due();
}

void Session::SetHexView(bool on)
{
    lines_.setHexView(on);
}

SendOutcome Session::SendTransparent(const QString &input, InputMode mode, const QString &repeatText)
{
    return transparent_.Send(input, mode, repeatText);
}

void Session::StopSending()
{
    transparent_.StopSending();
}

void Session::ClearCounters()
{
    transparent_.ClearCounters();
}

CentreListening Session::StartCentreListener(quint16 port, const QHostAddress &address)
{
    if (!centre_.listen(address, port))
        return {false, QString(), centre_.errorText()};
    return {true, centre_.address(), QString()};
}

void Session::StopCentreListener()
{
    centre_.close();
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
    UnlockAccess(state_, tables_.main, level);
}

void Session::ShowPage(Page page)
{
    //: Title of the question whether to write the changed parameters.
    if (!state_.PendingWrites.isEmpty() && ui_.ask(tr("参数设置"), tr("您修改了参数，请问需要写入吗？")))
        WritePendingParams(); // read back like every write, when asked
    shownPage_ = page;
    if (page != Page::Console) {
        // Edits left unwritten on a parameter page are dropped, and their rows repainted.
        if (!state_.PendingWrites.isEmpty()) {
            state_.PendingWrites.clear();
            tables_.main.pendingChanged();
            tables_.ext.pendingChanged();
        }
        const ParamTable &table = page == Page::MainTable ? tables_.main : tables_.ext;
        if (table.rowCount() > 0)
            Q_EMIT rowSelected(table.kind(), 0);
    }
    SelectChannel(ex_, page == Page::ExtendedTable ? 0 : state_.MainChannel);
}

const ParamTable *Session::currentTable()
{
    return CurrentTable(tables_, state_);
}

std::optional<EditorFill> Session::FillEditor(int row)
{
    return editor_.FillEditor(row);
}

void Session::EditTextChanged(int row, const QString &text)
{
    editor_.EditTextChanged(row, text);
}

void Session::EditKeyReleased(int row, const QString &text)
{
    editor_.EditKeyReleased(row, text);
}

void Session::CommitEdit(int row, const QString &text)
{
    editor_.CommitEdit(row, text);
}

void Session::CommitListChoice(int row, const QString &text)
{
    editor_.CommitListChoice(row, text);
}

bool Session::CancelEdit(int row)
{
    return editor_.CancelEdit(row);
}

HideEditorHook Session::hideEditor()
{
    return [this] { Q_EMIT editorHidden(); };
}

ReadOutcome Session::ReadMainTable()
{
    const ScriptHost::ActionScope scriptTime(script_);
    return ::ReadMainTable(ex_, tables_, hideEditor());
}

ReadOutcome Session::ReadExtendedTable()
{
    const ScriptHost::ActionScope scriptTime(script_);
    return ::ReadExtendedTable(ex_, tables_, hideEditor());
}

ReadOutcome Session::ReadCurrentTables()
{
    const ScriptHost::ActionScope scriptTime(script_);
    return ::ReadCurrentTables(ex_, tables_, hideEditor());
}

ReadOutcome Session::AutoRead()
{
    const ScriptHost::ActionScope scriptTime(script_);
    ui_.showMessage(tr("请先将DTU断电，点击确定按钮(OK)后，立即给DTU上电"));
    Q_EMIT serialChoiceSuggested(AutoReadBaudText, FormatEntries.first());
    state_.WorkMode = 0;
    if (device_.SwitchWorkMode(1).result < 0)
        return {};
    return ReadCurrentTables();
}

WriteOutcome Session::readBackIfAsked(WriteOutcome written)
{
    // Only rows the device accepted are worth reading back; a failed write has said why.
    if (verifyAfterWrite_ && written.ok() && !written.rows.isEmpty())
        written.readBack = VerifyWrite(written);
    return written;
}

CompareOutcome Session::VerifyWrite(const WriteOutcome &written)
{
    const ScriptHost::ActionScope scriptTime(script_);
    const CompareOutcome outcome = CompareWithDevice(ex_, tables_, WrittenValues(written), hideEditor());
    //: Title of the read-back check's report.
    ReportComparison(ui_, outcome, tr("回读校验"), VerifyExpectedLabel);
    return outcome;
}

CompareOutcome Session::DiffWithDevice()
{
    const ScriptHost::ActionScope scriptTime(script_);
    const CompareOutcome outcome =
        CompareWithDevice(ex_, tables_, TableValues(tables_, state_), hideEditor());
    //: Title of the report comparing the parameters with the device.
    ReportComparison(ui_, outcome, tr("参数比较"), DiffExpectedLabel);
    return outcome;
}

WriteHooks Session::hooks()
{
    WriteHooks signalled;
    signalled.selectRow = [this](const ParamTable &table, int row) { Q_EMIT rowSelected(table.kind(), row); };
    signalled.progress = [this](const WriteProgress &progress) { Q_EMIT writeProgress(progress); };
    signalled.clearEditor = [this] { Q_EMIT editorEmptied(); };
    return signalled;
}

WriteOutcome Session::WritePendingParams()
{
    const ScriptHost::ActionScope scriptTime(script_);
    return readBackIfAsked(::WritePendingParams(ex_, tables_, hooks()));
}

AssignmentsOutcome Session::WriteAssignments(const QList<ValueAssignment> &assignments)
{
    const ScriptHost::ActionScope scriptTime(script_);
    AssignmentsOutcome outcome = ::WriteAssignments(ex_, tables_, editor_, assignments, hooks());
    outcome.written = readBackIfAsked(std::move(outcome.written));
    return outcome;
}

WriteOutcome Session::WriteRows(const QStringList &captions)
{
    const ScriptHost::ActionScope scriptTime(script_);
    for (const QString &caption : captions)
        AddPending(state_, caption);
    tables_.main.pendingChanged();
    tables_.ext.pendingChanged();
    return readBackIfAsked(::WritePendingParams(ex_, tables_, hooks()));
}

WriteOutcome Session::WriteAllParams(const QStringList &skip)
{
    const ScriptHost::ActionScope scriptTime(script_);
    return readBackIfAsked(::WriteAllParams(ex_, tables_, hooks(), skip));
}

QList<int> Session::RowsToWriteAll(const QStringList &skip) const
{
    return ::RowsToWriteAll(tables_.main, state_, skip);
}

SaveOutcome Session::SaveDefinitionFile(const std::function<QString()> &chooseFile)
{
    const ScriptHost::ActionScope scriptTime(script_);
    return ::SaveDefinitionFile(store_, tables_.main, chooseFile);
}
