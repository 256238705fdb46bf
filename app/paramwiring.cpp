#include "app/paramwiring.h"

#include "app/accesscodes.h"
#include "app/actionrunner.h"
#include "app/appsession.h"
#include "app/apptexts.h"
#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/controltab.h"
#include "app/dialogs.h"
#include "app/extendedtab.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/windowfrontend.h"
#include "params/reading.h"
#include "protocol/devicecommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace
{
const QString PowerCycleMessage = QStringLiteral("请先将DTU断电，点击确定按钮(OK)后，立即给DTU上电");
constexpr int AutoReadBaudIndex = 5; // "9600"
} // namespace

ParamWiring::ParamWiring(MainWindow &window, Dialogs &dialogs, QObject *parent)
    : QObject(parent), window_(window), dialogs_(dialogs), session_(window.session()),
      runner_(window.runner())
{
    window.TabSheet1->ListView1->setModel(&session_.tables.main);
    window.TabSheet5->ListView2->setModel(&session_.tables.ext);
    showTable(window.TabSheet1->ListView1);
    showTable(window.TabSheet5->ListView2);

    connect(window.N5, &QAction::triggered, this, &ParamWiring::N5Click);
    connect(window.Timer3, &QTimer::timeout, this, &ParamWiring::Timer3Timer);
    connect(window.N3, &QAction::triggered, this, &ParamWiring::N3Click);
    connect(window.MaskEdit3, &QLineEdit::returnPressed, this, &ParamWiring::MaskEdit3Enter);
    connect(window.TabSheet1->btRead, &QPushButton::clicked, this,
            [this] { runner_.run([this] { btReadClick(session_.ex, session_.tables); }); });
    connect(window.TabSheet5->Button16, &QPushButton::clicked, this,
            [this] { runner_.run([this] { Button16Click(session_.ex, session_.tables); }); });

    // Opening the port stores its settings in the loaded definition file; no file, no write.
    session_.connection.onPortOpened = [this](const SerialSettings &settings) {
        SaveLinkSettings(session_.store, settings.deviceName, settings.baudText, settings.formatText);
    };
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
    runner_.run([this] {
        const QString path = dialogs_.openFile(&window_, QCoreApplication::applicationDirPath(),
                                               QStringLiteral("参数文件 (*.txt)"));
        if (path.isEmpty())
            return;
        auto ctx = session_.definitions();
        const DefinitionLoadResult result = OpenDefinitionFile(ctx, path);
        apply(result);
        if (!result.ok)
            window_.frontend().showError(QStringLiteral("参数文件调入失败：%1\n%2").arg(path, result.error));
    });
}

void ParamWiring::Timer3Timer()
{
    runner_.run([this] {
        auto ctx = session_.definitions();
        if (const auto result = ReloadLastFile(ctx))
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
    const int level = AccessLevelForCode(field->text());
    field->clear();
    if (level == 0)
        return; // a wrong code: cleared, the field stays for another try
    runner_.run([this, level, field] {
        UnlockAccess(session_.state, session_.tables.main, level);
        field->hide();
    });
}

void ParamWiring::N3Click()
{
    runner_.run([this] {
        session_.ui.showMessage(PowerCycleMessage);
        CommsTab &comms = *window_.TabSheet1;
        // Chosen by the program, so the port is not reopened.
        comms.ComboBox1->setChoiceText(comms.ComboBox1->itemText(AutoReadBaudIndex));
        comms.ComboBox6->setChoiceText(comms.ComboBox6->itemText(0));
        session_.state.WorkMode = 0;
        if (SwitchWorkMode(session_.ex, 1) >= 0)
            N2Click(session_.ex, session_.tables);
    });
}
