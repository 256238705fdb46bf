/*
 * Wires the main and extended parameter tables, their buttons and menu actions, the definition
 * file's load, save and start-up reload, the write progress and the access field to the session.
 * The sending controls are bound through SendingControls, so they are kept off while the link is
 * marked busy. The table models are set before the columns are sized and the editors are created.
 * After that, session signals drive both editors, the progress panel and the row selection.
 */
#include "app/paramwiring.h"

#include "app/apptexts.h"
#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/controltab.h"
#include "app/dialogs.h"
#include "app/extendedtab.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/parameditorview.h"
#include "app/sendingcontrols.h"
#include "app/windowfrontend.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

ParamWiring::ParamWiring(MainWindow &window, Dialogs &dialogs, QObject *parent)
    : QObject(parent), window_(window), dialogs_(dialogs), session_(window.session())
{
    // The models come first because showTable reads the table kind back from each view's model.
    window.TabSheet1->ListView1->setModel(session_.model(TableKind::Main));
    window.TabSheet5->ListView2->setModel(session_.model(TableKind::Extended));
    showTable(window.TabSheet1->ListView1);
    showTable(window.TabSheet5->ListView2);

    SendingControls &sending = window.sending();
    // Bound through SendingControls, so each button or action is off while an exchange runs on the
    // link.
    sending.bind(window.N5, [this] { N5Click(); });
    sending.bind(window.N3, [this] { N3Click(); });
    sending.bind(window.TabSheet1->btRead, [this] { session_.ReadMainTable(); });
    sending.bind(window.TabSheet5->Button16, [this] { session_.ReadExtendedTable(); });
    // Only the main tab's write and the write-all action pass their outcome to the optional
    // read-back check.
    sending.bind(window.TabSheet1->btWrite, [this] { verifyIfAsked(session_.WritePendingParams()); });
    sending.bind(window.TabSheet5->Button17, [this] { session_.WritePendingParams(); });
    sending.bind(window.N4, [this] { verifyIfAsked(session_.WriteAllParams()); });
    sending.bind(window.N7, [this] { session_.DiffWithDevice(); });
    sending.bind(window.ba1, [this] { ba1Click(); });

    mainEditor_ = new ParamEditorView(*window.TabSheet1->ListView1, session_, this);
    extEditor_ = new ParamEditorView(*window.TabSheet5->ListView2, session_, this);
    // The signal names no table, so both editors are hidden or emptied together.
    connect(&session_, &Session::editorHidden, this, [this] {
        mainEditor_->hideEditor();
        extEditor_->hideEditor();
    });
    connect(&session_, &Session::editorEmptied, this, [this] {
        mainEditor_->clearEditBox();
        extEditor_->clearEditBox();
    });
    connect(&session_, &Session::writeProgress, this, &ParamWiring::showProgress);
    connect(&session_, &Session::workModeAttempt, this, [this](int attempt, int total) {
        window_.ProgressPanel->setText(QStringLiteral("工作模式切换 %1/%2").arg(attempt).arg(total));
        window_.ProgressPanel->show();
    });
    // The progress panel stays up for the whole action and hides only when the session is no
    // longer busy.
    connect(&session_, &Session::busyChanged, this, [this](bool busy) {
        if (!busy)
            window_.ProgressPanel->hide();
    });

    connect(&session_, &Session::rowSelected, this, [this](TableKind table, int row) {
        // Any table other than Main is taken to be the extended one.
        QTableView *view =
            table == TableKind::Main ? window_.TabSheet1->ListView1 : window_.TabSheet5->ListView2;
        view->selectRow(row);
    });

    connect(window.TabSheet1->FastCheck, &QCheckBox::toggled, this,
            [this](bool fast) { session_.SetFastReplies(fast); });
    connect(window.Timer3, &QTimer::timeout, this, &ParamWiring::Timer3Timer);
    connect(window.MaskEdit3, &QLineEdit::returnPressed, this, &ParamWiring::MaskEdit3Enter);
    connect(&session_, &Session::serialChoiceSuggested, this,
            [this](const QString &baudText, const QString &formatText) {
                // Chosen by the program, so the port is not reopened.
                window_.TabSheet1->ComboBox1->setChoiceText(baudText);
                window_.TabSheet1->ComboBox6->setChoiceText(formatText);
            });
}

void ParamWiring::verifyIfAsked(const WriteOutcome &written)
{
    // Only rows the device accepted are worth reading back; a failed write has said why.
    if (window_.TabSheet1->VerifyCheck->isChecked() && written.ok() && !written.rows.isEmpty())
        session_.VerifyWrite(written);
}

void ParamWiring::showTable(QTableView *view)
{
    // The cast relies on the view's model being the session's ParamTable, which the constructor
    // sets.
    const auto widths = ParamTable::ColumnWidths(static_cast<ParamTable *>(view->model())->kind());
    for (int column = 0; column < int(widths.size()); ++column) {
        // Width 0 hides the column and a positive width sets it; a negative one leaves the column
        // shown at its current width.
        view->setColumnHidden(column, widths[column] == 0);
        if (widths[column] > 0)
            view->setColumnWidth(column, widths[column]);
    }
}

void ParamWiring::N5Click()
{
    const QString path = dialogs_.openFile(&window_, QCoreApplication::applicationDirPath(),
                                           QStringLiteral("参数文件 (*.txt)"));
    // An empty path means the dialog was cancelled, so nothing is loaded.
    if (path.isEmpty())
        return;
    const DefinitionLoadResult result = session_.OpenDefinitionFile(path);
    // The result is applied even when loading failed; after that, the path and the core's error
    // are shown.
    apply(result);
    if (!result.ok)
        window_.frontend().showError(QStringLiteral("参数文件调入失败：%1\n%2").arg(path, result.error));
}

void ParamWiring::ba1Click()
{
    // Saving the values back into the loaded main file is ordinary use, and the core refuses
    // the loaded extended file; the script is the one loaded file only the window knows.
    SaveOutcome refused;
    // The lambda asks for a path and returns it, or returns an empty path when the chosen file is
    // the loaded script; refused keeps the path and the reason for the message.
    const SaveOutcome outcome = session_.SaveDefinitionFile([this, &refused] {
        refused.path = dialogs_.saveFile(&window_, QCoreApplication::applicationDirPath(),
                                         QStringLiteral("参数文件 (*.txt)"));
        refused.error = SaveTargetRefusal(refused.path, {{ScriptPath, QStringLiteral("已调入的脚本文件")}});
        return refused.error.isEmpty() ? refused.path : QString();
    });
    // A refusal takes precedence over the outcome's status in the message shown.
    if (!refused.error.isEmpty())
        window_.frontend().showError(SaveFailureMessage(refused));
    else if (outcome.status == SaveOutcome::Status::Failed)
        window_.frontend().showError(SaveFailureMessage(outcome));
}

void ParamWiring::showProgress(const WriteProgress &progress)
{
    // Beside the result panel, whose texts also go to the log pane.
    QLabel *panel = window_.ProgressPanel;
    // For number 3 of 10 this reads "3/10" followed by the caption and the name.
    panel->setText(QStringLiteral("%1/%2 %3 %4")
                       .arg(progress.number)
                       .arg(progress.total)
                       .arg(progress.caption, progress.name));
    panel->show();
}

void ParamWiring::Timer3Timer()
{
    // Run through the session, which refuses while another action runs; when there is no result,
    // nothing is applied.
    session_.run([this] {
        if (const auto result = session_.ReloadLastFile())
            apply(*result); // a failed reload at start-up stays silent
    });
}

void ParamWiring::apply(const DefinitionLoadResult &result)
{
    CommsTab &comms = *window_.TabSheet1;
    // Each setting is applied only when the file gave one, and an empty text leaves the control as
    // it is.
    if (!result.windowTitle.isEmpty())
        window_.setWindowTitle(result.windowTitle);
    if (!result.comport.isEmpty())
        comms.Edit1->setEditText(result.comport);
    if (!result.baudrate.isEmpty())
        comms.ComboBox1->setChoiceText(result.baudrate);
    if (!result.comOption.isEmpty())
        comms.ComboBox6->setChoiceText(result.comOption);
    if (result.extendedTabVisible)
        window_.PageControl1->setTabVisible(window_.PageControl1->indexOf(window_.TabSheet5),
                                            *result.extendedTabVisible);
    // The TCP address decides whether the TCP group and the signal button are touched at all.
    if (result.tcpConfigIP) {
        comms.GroupBox16->setVisible(result.tcpGroupVisible());
        window_.TabSheet3->Button6->setVisible(result.signalButtonVisible());
        comms.Edit8->setText(*result.tcpConfigIP);
    }
}

void ParamWiring::MaskEdit3Enter()
{
    AccessField *field = window_.MaskEdit3;
    const int level = session_.Unlock(field->text());
    // The field is cleared whatever the level, and only a level above 0 hides it.
    field->clear();
    // A wrong code: cleared, and the field stays for another try.
    if (level > 0)
        field->hide();
}

void ParamWiring::N3Click()
{
    session_.AutoRead();
}
