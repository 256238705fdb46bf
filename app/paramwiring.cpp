#include "app/paramwiring.h"

#include "app/apptexts.h"
#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/controltab.h"
#include "app/dialogs.h"
#include "app/extendedtab.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/sendingcontrols.h"
#include "app/windowfrontend.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

ParamWiring::ParamWiring(MainWindow &window, Dialogs &dialogs, QObject *parent)
    : QObject(parent), window_(window), dialogs_(dialogs), session_(window.session())
{
    window.TabSheet1->ListView1->setModel(&session_.tables.main);
    window.TabSheet5->ListView2->setModel(&session_.tables.ext);
    showTable(window.TabSheet1->ListView1);
    showTable(window.TabSheet5->ListView2);

    SendingControls &sending = window.sending();
    sending.bind(window.N5, [this] { N5Click(); });
    sending.bind(window.N3, [this] { N3Click(); });
    sending.bind(window.TabSheet1->btRead, [this] { session_.ReadMainTable(); });
    sending.bind(window.TabSheet5->Button16, [this] { session_.ReadExtendedTable(); });
    // Writing and saving have no work wired to them yet and stay unavailable.
    for (QObject *control : std::initializer_list<QObject *>{window.TabSheet1->btWrite, window.TabSheet5->Button17,
                                                             window.ba1, window.N4})
        sending.add(control, false);

    session_.writeHooks.selectRow = [this](const ParamTable &table, int row) {
        QTableView *view = &table == &session_.tables.main ? window_.TabSheet1->ListView1 : window_.TabSheet5->ListView2;
        view->selectRow(row);
    };

    connect(window.Timer3, &QTimer::timeout, this, &ParamWiring::Timer3Timer);
    connect(window.MaskEdit3, &QLineEdit::returnPressed, this, &ParamWiring::MaskEdit3Enter);
    connect(&session_, &Session::serialChoiceSuggested, this,
            [this](const QString &baudText, const QString &formatText) {
                // Chosen by the program, so the port is not reopened.
                window_.TabSheet1->ComboBox1->setChoiceText(baudText);
                window_.TabSheet1->ComboBox6->setChoiceText(formatText);
            });
}

void ParamWiring::showTable(QTableView *view)
{
    const auto widths = ParamTable::ColumnWidths(static_cast<ParamTable *>(view->model())->kind());
    for (int column = 0; column < int(widths.size()); ++column) {
        view->setColumnHidden(column, widths[column] == 0);
        if (widths[column] > 0)
            view->setColumnWidth(column, widths[column]);
    }
}

void ParamWiring::N5Click()
{
    const QString path =
        dialogs_.openFile(&window_, QCoreApplication::applicationDirPath(), QStringLiteral("参数文件 (*.txt)"));
    if (path.isEmpty())
        return;
    const DefinitionLoadResult result = session_.OpenDefinitionFile(path);
    apply(result);
    if (!result.ok)
        window_.frontend().showError(QStringLiteral("参数文件调入失败：%1\n%2").arg(path, result.error));
}

void ParamWiring::Timer3Timer()
{
    session_.run([this] {
        if (const auto result = session_.ReloadLastFile())
            apply(*result); // a failed reload at start-up stays silent
    });
}

void ParamWiring::apply(const DefinitionLoadResult &result)
{
    CommsTab &comms = *window_.TabSheet1;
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
    field->clear();
    if (level > 0)
        field->hide(); // a wrong code: cleared, the field stays for another try
}

void ParamWiring::N3Click()
{
    session_.AutoRead();
}
