#pragma once

#include "consoles/controlconsole.h"
#include "consoles/transparentconsole.h"
#include "core/appstate.h"
#include "core/frontend.h"
#include "core/waiter.h"
#include "link/connection.h"
#include "link/datacentrelistener.h"
#include "link/links.h"
#include "link/progresslink.h"
#include "link/receivepoll.h"
#include "link/serialportlink.h"
#include "link/tcpmaintenancelink.h"
#include "link/tlineget.h"
#include "params/assignments.h"
#include "params/comparing.h"
#include "params/definitionfile.h"
#include "params/editorlogic.h"
#include "params/paramtable.h"
#include "params/reading.h"
#include "params/saving.h"
#include "params/writing.h"
#include "protocol/exchange.h"
#include "script/scripthost.h"
#include "session/deviceactions.h"

#include <QObject>
#include <functional>
#include <optional>

struct SessionOptions {
    // Opening the serial port stores its settings in the loaded definition file. The window
    // does this; dtuctl never rewrites its input files.
    bool storeLinkSettings = false;
};

// How long ConnectTcpAndWait waits for the TCP link to come up.
constexpr int TcpConnectTimeoutMs = 5000;

// How a TCP connection that was waited for ended.
struct TcpConnectOutcome {
    enum class Result { Connected, Failed, TimedOut };
    Result result = Result::Failed;
    QString reason; // why it failed or timed out; empty when connected
    bool connected() const { return result == Result::Connected; }
};

// The transparent test's byte counters.
struct ByteCounts {
    qint32 received = 0;
    qint32 sent = 0;
};

// The data-centre listener's start: the address listened on, or why it could not listen.
struct CentreListening {
    bool listening = false;
    QString address; // "HOST:PORT"
    QString error;
};

// Which kind of page the person is looking at; showing a parameter table selects its channel.
enum class Page { MainTable, ExtendedTable, Console };

// The whole core of one run, free of widgets: program-wide state, script host, links, the
// exchange over them, the connection, the receive poll, the consoles, the parameter tables and
// the definition files. The window, dtuctl and the test rigs each build one with their own
// Frontend and Waiter and drive it through the operations below; none of them wires core
// objects by hand.
class Session : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Done, Refused, ScriptFailed };

    Session(Frontend &person, Waiter &waiting, SessionOptions options = {}, QObject *parent = nullptr);

    // ---- One action at a time

    // Runs a person's action unless another runs or the program is closing. The link counts
    // as busy meanwhile (busyChanged). A ScriptError ends the action and is shown once,
    // after the link is free again.
    Outcome run(const std::function<void()> &action);
    bool busy() const { return state_.Activity.busy(); }
    // The window is closing: no action starts any more, every wait for a reply ends at its next
    // step, and the working-mode switch and long sends stop between two writes.
    void BeginClosing();
    bool closing() const { return state_.AppClosing; }

    // ---- How this run works

    // "快速应答" / dtuctl --fast: a reply ends as soon as it forms one whole frame.
    void SetFastReplies(bool on);
    // dtuctl --trace: frames are traced whatever the access level.
    void SetTraceAll(bool on);
    int accessLevel() const { return state_.AccessLevel; }
    // The script's CMD_GETPARAM word is "7000" (known once a port was opened).
    bool family7000() const { return state_.Family7000; }
    // An extended definition file is loaded.
    bool extendedTableLoaded() const { return state_.ExtendedTabVisible; }
    // The main definition file last opened or reloaded; empty when none is.
    QString definitionFilePath() const { return store_.currentPath; }
    // The loaded main file's ExParamFile member as written there; empty when none is loaded.
    QString extendedFileMember() const;
    // Captions of edited rows not written yet.
    QStringList pendingWrites() const { return state_.PendingWrites; }

    // ---- Files

    bool LoadScript(const QString &path, QString *reason = nullptr);
    // Loads a definition file as it stands (dtuctl, tests).
    DefinitionLoadResult LoadDefinitionFile(const QString &path);
    // The menu's open: remembers the file in lastfile.log, then loads it (definitionLoaded).
    // Both window loads keep the rows before an entry that ends the loading, and log how many
    // were loaded and why the loading stopped.
    DefinitionLoadResult OpenDefinitionFile(const QString &path);
    // The start-up reload of the file named in lastfile.log, when there is one (definitionLoaded).
    std::optional<DefinitionLoadResult> ReloadLastFile();

    // ---- Links

    // Toggles the serial port; outcomes also arrive as portStateChanged.
    PortState OpenPort(const SerialSettings &settings);
    // Closes the serial port when it is open; the state follows (portStateChanged).
    PortState ClosePort();
    PortState portState() const { return connection_.portState(); }
    bool portOpen() const { return serial_.isOpen(); }
    // The TCP maintenance connection; outcomes arrive as tcpStateChanged.
    void ConnectTcp(const TcpSettings &settings);
    // Connects and waits, at most TcpConnectTimeoutMs, until the link is up and set up (access
    // level, channel) or has failed.
    TcpConnectOutcome ConnectTcpAndWait(const TcpSettings &settings);
    void DisconnectTcp();
    bool tcpConnected() const { return tcp_.isConnected(); }
    // Either link is open.
    bool linkOpen() const { return links_.anyOpen(); }
    // The receive poll: the counter text to show (also as countersChanged), or nothing while no
    // link is open or a reply is being collected. Due ReceivePollIntervalMs after receivePending, and again
    // after that while ReceivePollDue() says so; never while nothing arrives.
    std::optional<QString> PollReceived();
    // Bytes may still wait: a reply was being collected when the poll came.
    bool ReceivePollDue() const;
    // The transparent test's display shows received bytes as hex too.
    void SetHexView(bool on);

    // ---- The transparent test

    // "发送数据"; the counters arrive as countersChanged.
    SendOutcome SendTransparent(const QString &input, InputMode mode, const QString &repeatText);
    // Stops a running send before its next write ("停止发送"); see TransparentConsole::StopSending.
    void StopSending();
    bool repeatedSendRunning() const { return transparent_.repeatedSendRunning(); }
    // "统计清零".
    void ClearCounters();
    ByteCounts counters() const { return {state_.RxCount, state_.TxCount}; }

    // ---- Device commands (factory defaults, reset, the control tab, the working mode)

    DeviceActions &device() { return device_; }

    // ---- The data-centre listener ("数据中心监听", events as centre… signals)

    // Listens on every address at port (0: any free port).
    CentreListening StartCentreListener(quint16 port, const QHostAddress &address = QHostAddress::Any);
    void StopCentreListener();

    // ---- Access and pages

    // The hidden access field's code. Returns the level it grants, 0 for a wrong code. A
    // right code is taken at once; what it unlocks (the catalogue in the main table) is
    // built at once, or as soon as the action running on the link has ended.
    int Unlock(const QString &code);
    // What a code of that level unlocks (dtuctl --builtin asks for level 2 directly).
    void UnlockLevel(int level);
    // Showing a page: pending edits are offered for writing first ("您修改了参数，请问需要写入吗？"),
    // then a parameter page drops what is still pending and selects its first row, and the
    // device is switched to the page's channel.
    void ShowPage(Page page);

    // ---- The tables and the value editor

    const ParamTable &table(TableKind kind) const
    {
        return kind == TableKind::Main ? tables_.main : tables_.ext;
    }
    // The table as a model for a view.
    QAbstractItemModel *model(TableKind kind)
    {
        return kind == TableKind::Main ? &tables_.main : &tables_.ext;
    }
    // The table that editing and writing act on now (the device's channel decides); null for none.
    const ParamTable *currentTable();
    // The row may not be written at this access level (0091 below AccessLevel::Advanced).
    bool rowProtected(const ParamRow &row) const { return IsProtectedRow(row, state_); }
    // The value editor over the current table (ParamEditor): what it shows for a row, and the
    // edits made in it.
    std::optional<EditorFill> FillEditor(int row);
    const EditorFill &editorFill() const { return editor_.fill(); }
    void EditTextChanged(int row, const QString &text);
    void EditKeyReleased(int row, const QString &text);
    void CommitEdit(int row, const QString &text);
    void CommitListChoice(int row, const QString &text);
    // Escape in the editor: the row as it was when the editor was filled (ParamEditor::CancelEdit).
    bool CancelEdit(int row);

    // ---- Reading

    ReadOutcome ReadMainTable();
    ReadOutcome ReadExtendedTable();
    ReadOutcome ReadCurrentTables();
    // "自动获取参数": power-cycle prompt, working mode 1 while the device starts, then a read.
    ReadOutcome AutoRead();

    // ---- Writing and saving

    // Every write below is the one write path: each row's value is checked by its kind's rule,
    // encoded once and sent as exactly those bytes; with "写入后回读校验" on, a write whose rows
    // were all acknowledged is read back and compared with those bytes (WriteOutcome::readBack).

    // "设置": the pending rows of the current tables.
    WriteOutcome WritePendingParams();
    // Values by id for rows of the current table: every text is checked as the row's editor
    // and codec take it before anything is changed; any refusal, and nothing is sent and the
    // refusals come back. Otherwise the rows are made pending with their new values and
    // written by the write run of "设置". A row's OnSet runs once.
    AssignmentsOutcome WriteAssignments(const QList<ValueAssignment> &assignments);
    // The rows of the current tables with these captions, with the values they hold (as loaded
    // or as read), written by the write run of "设置": dtuctl apply writes the rows that differ
    // from its file this way, byte for byte as the file gives them. Captions no current table
    // has are left out.
    WriteOutcome WriteRows(const QStringList &captions);
    // "批量写参数": every row of the main table, one write run each, but those named in skip.
    WriteOutcome WriteAllParams(const QStringList &skip = {});
    // The main table's rows that WriteAllParams(skip) would write; none: it would write
    // nothing (NothingToWriteText).
    QList<int> RowsToWriteAll(const QStringList &skip = {}) const;
    // "写入后回读校验" as an option of this run: every write reads its rows back while it is on.
    void SetVerifyAfterWrite(bool on) { verifyAfterWrite_ = on; }
    bool verifyAfterWrite() const { return verifyAfterWrite_; }
    // "写入后回读校验": reads the current tables back and compares the device's bytes with the
    // bytes each acknowledged row of written sent. The differing rows go to the log pane, the
    // verdict to the result panel; the tables keep their values.
    CompareOutcome VerifyWrite(const WriteOutcome &written);
    // Reads the current tables and compares the device's values with the tables' (what a batch
    // write would send), reported as a verification is; the tables keep their values.
    CompareOutcome DiffWithDevice();

    // "保存参数文件": the main table's values into a file that chooseFile names.
    SaveOutcome SaveDefinitionFile(const std::function<QString()> &chooseFile);

Q_SIGNALS:
    // Something started or stopped running on the link.
    void busyChanged(bool busy);
    // The access field's code was taken; the catalogue may follow once the link is free.
    void accessUnlocked(int level);
    // The automatic read chose these serial settings for the next opening.
    void serialChoiceSuggested(const QString &baudText, const QString &formatText);
    // A write run or a batch is about to write this row.
    void writeProgress(const WriteProgress &progress);
    // The working-mode switch sent its attempt-th request, of at most total.
    void workModeAttempt(int attempt, int total);
    // Bytes arrived on a link: the receive poll is due.
    void receivePending();
    // A send, "统计清零" or the receive poll changed the transparent test's counters.
    void countersChanged(const QString &counterText);
    // A send of more than one write started (true) or ended (false): while it runs it can be
    // stopped (StopSending).
    void repeatedSendChanged(bool running);
    // After every OpenPort and ClosePort, and when the port is lost.
    void portStateChanged(const PortState &state);
    void tcpStateChanged(TcpLinkState state);
    // A definition file was opened or reloaded (also when it failed): what the window's
    // controls show of it.
    void definitionLoaded(const DefinitionLoadResult &result);
    // A read is about to replace the rows: whoever edits them puts its editor away.
    void editorHidden();
    // A write or a page change made this row the table's selected one; the editor follows it.
    void rowSelected(TableKind table, int row);
    // A written text was invalid: the editor's visible text is emptied.
    void editorEmptied();
    // The data-centre listener: a DTU connected, delivered bytes, hung up.
    void centreConnected(const QString &peer);
    void centreReceived(const QString &peer, const QByteArray &bytes);
    void centreDisconnected(const QString &peer);

private:
    void logCut(const DefinitionLoadResult &result);
    friend struct SessionTestAccess; // the test rigs set up and look at the parts directly

    void applyUnlock();
    void selectChannelOnceFree();
    // After a load: the current table is one that is shown.
    void keepShownTableCurrent();
    DefinitionContext definitions() { return {state_, script_, tables_, store_}; }
    // Each row the load refused and each repeated CMDID as a line of the log pane.
    void logRowProblems(const DefinitionLoadResult &result);
    HideEditorHook hideEditor();
    WriteHooks hooks();
    // Reads a write's rows back when "写入后回读校验" is on and every row was acknowledged.
    WriteOutcome readBackIfAsked(WriteOutcome written);

    Frontend &ui_;
    Waiter &waiter_;
    SessionOptions options_;
    AppState state_;
    ScriptHost script_;
    SerialPortLink serial_;
    TcpMaintenanceLink tcp_;
    Links links_{serial_, tcp_};
    ProgressLink link_{links_}; // counts the frames of the working-mode switch
    Exchange ex_{state_, script_, link_, waiter_, ui_};
    TLineGet lines_{state_, ui_};
    ReceivePoll poll_{state_, links_, lines_, ui_};
    Connection connection_{ex_, serial_, tcp_};
    TransparentConsole transparent_{ex_};
    ParamTables tables_{&state_};
    DefinitionStore store_;
    ParamEditor editor_{ex_, tables_};
    DeviceActions device_{ex_, link_};
    DataCentreListener centre_;
    int pendingUnlock_ = 0;
    Page shownPage_ = Page::MainTable; // the page last shown
    bool verifyAfterWrite_ = false;
};
