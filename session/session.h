#pragma once

#include "consoles/controlconsole.h"
#include "consoles/transparentconsole.h"
#include "core/appstate.h"
#include "core/frontend.h"
#include "core/waiter.h"
#include "link/connection.h"
#include "link/links.h"
#include "link/progresslink.h"
#include "link/receivepoll.h"
#include "link/serialportlink.h"
#include "link/tcpmaintenancelink.h"
#include "link/tlineget.h"
#include "params/comparing.h"
#include "params/definitionfile.h"
#include "params/editorlogic.h"
#include "params/paramtable.h"
#include "params/reading.h"
#include "params/saving.h"
#include "params/writing.h"
#include "protocol/exchange.h"
#include "script/scripthost.h"

#include <QObject>
#include <functional>
#include <optional>

struct SessionOptions {
    // Opening the serial port stores its settings in the loaded definition file. The window
    // does this; dtuctl never rewrites its input files.
    bool storeLinkSettings = false;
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
    bool busy() const { return state.Activity.busy(); }

    // ---- Files

    bool LoadScript(const QString &path, QString *reason = nullptr);
    // Loads a definition file as it stands (dtuctl, tests).
    DefinitionLoadResult LoadDefinitionFile(const QString &path);
    // The menu's open: remembers the file in lastfile.log, then loads it.
    DefinitionLoadResult OpenDefinitionFile(const QString &path);
    // The start-up reload of the file named in lastfile.log, when there is one.
    std::optional<DefinitionLoadResult> ReloadLastFile();

    // ---- Links

    // Toggles the serial port; outcomes also arrive as connection.portStateChanged.
    PortState OpenPort(const SerialSettings &settings);
    void ConnectTcp(const TcpSettings &settings);
    void DisconnectTcp();
    // The receive poll: the counter text to show, or nothing while no link is open or a reply
    // is being collected. Due ReceivePollIntervalMs after receivePending, and again after that
    // while ReceivePollDue() says so; never while nothing arrives.
    std::optional<QString> PollReceived();
    // Bytes may still wait: a reply was being collected when the poll came.
    bool ReceivePollDue() const;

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

    // ---- Reading

    ReadOutcome ReadMainTable();
    ReadOutcome ReadExtendedTable();
    ReadOutcome ReadCurrentTables();
    // "自动获取参数": power-cycle prompt, working mode 1 while the device starts, then a read.
    ReadOutcome AutoRead();
    // The working-mode switch, its attempts told as workModeAttempt.
    int SwitchWorkMode(quint8 mode);

    // ---- Writing and saving

    // "设置": the pending rows of the current tables.
    WriteOutcome WritePendingParams();
    // "批量写参数": every row of the main table, one write run each, but those named in skip.
    WriteOutcome WriteAllParams(const QStringList &skip = {});
    // "写入后回读校验": reads the current tables back and compares the device's bytes with the
    // bytes each acknowledged row of written sent. The differing rows go to the log pane, the
    // verdict to the result panel; the tables keep their values.
    CompareOutcome VerifyWrite(const WriteOutcome &written);
    // Reads the current tables and compares the device's values with the tables' (what a batch
    // write would send), reported as a verification is; the tables keep their values.
    CompareOutcome DiffWithDevice();

    // "保存参数文件": the main table's values into a file that chooseFile names.
    SaveOutcome SaveDefinitionFile(const std::function<QString()> &chooseFile);

    Frontend &ui;
    Waiter &waiter;
    AppState state;
    ScriptHost script;
    SerialPortLink serial;
    TcpMaintenanceLink tcp;
    Links links{serial, tcp};
    ProgressLink link{links};
    Exchange ex{state, script, link, waiter, ui};
    TLineGet lines{state, ui};
    ReceivePoll poll{state, links, lines, ui};
    Connection connection{ex, serial, tcp};
    TransparentConsole transparent{ex};
    ControlConsole control{ex};
    ParamTables tables{&state};
    DefinitionStore store;
    ParamEditor editor{ex, tables};

    DefinitionContext definitions() { return {state, script, tables, store}; }

    // Called before a read starts (the window hides its value editor).
    HideEditorHook hideEditor;
    // How writing selects rows and empties the editor; progress arrives as writeProgress.
    WriteHooks writeHooks;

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
    // A send or "统计清零" changed the transparent test's counters.
    void countersChanged(const QString &counterText);

private:
    void applyUnlock();
    WriteHooks hooks();

    SessionOptions options_;
    int pendingUnlock_ = 0;
};
