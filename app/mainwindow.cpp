#include "app/mainwindow.h"

#include "app/apptexts.h"
#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/consolewiring.h"
#include "app/controltab.h"
#include "app/datacentrewiring.h"
#include "app/devicewiring.h"
#include "app/dialogs.h"
#include "app/extendedtab.h"
#include "app/logpane.h"
#include "app/paramwiring.h"
#include "app/portwiring.h"
#include "app/sendingcontrols.h"
#include "app/transparenttab.h"
#include "app/windowfrontend.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidgetAction>

namespace
{
constexpr QSize WindowSize(756, 768);
constexpr int PageControlHeight = 563;
constexpr int PanelWidths[4] = {80, 300, 100, 100};
constexpr int StartupReloadDelayMs = 100;
constexpr int DefaultCentrePort = 5001;
} // namespace

MainWindow::MainWindow(Dialogs &dialogs, QWidget *parent) : QMainWindow(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    buildMenu();
    buildCentreMenu();
    setCentralWidget(buildCentre());
    buildStatusBar();
    placeOnScreen();

    frontend_ = std::make_unique<WindowFrontend>(
        FrontendWidgets{this, StatusPanels[3], Memo1, TabSheet2->Memo2, TabSheet3->Memo4}, dialogs_);
    session_ = std::make_unique<Session>(*frontend_, waiter_, SessionOptions{.storeLinkSettings = true});
    sending_ = new SendingControls(*session_, this);
    buildTimers();

    FormCreate();
    wire();
    Timer3->start();
}

MainWindow::~MainWindow() = default;

// ---- Layout

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    N1 = bar->addAction(QStringLiteral("恢复出厂默认设置"));
    N6 = bar->addAction(QStringLiteral("复位设备"));
    QMenu *files = bar->addMenu(QStringLiteral("文件操作"));
    files->setObjectName(QStringLiteral("N2"));
    N5 = files->addAction(QStringLiteral("调入参数文件"));
    ba1 = files->addAction(QStringLiteral("保存参数文件"));
    N4 = files->addAction(QStringLiteral("批量写参数"));
    N7 = files->addAction(QStringLiteral("与设备参数比较"));
    N7->setObjectName(QStringLiteral("N7"));
    N3 = bar->addAction(QStringLiteral("自动获取参数"));
    N1->setObjectName(QStringLiteral("N1"));
    N6->setObjectName(QStringLiteral("N6"));
    N5->setObjectName(QStringLiteral("N5"));
    ba1->setObjectName(QStringLiteral("ba1"));
    N4->setObjectName(QStringLiteral("N4"));
    N3->setObjectName(QStringLiteral("N3"));
}

void MainWindow::buildCentreMenu()
{
    QMenu *centre = menuBar()->addMenu(QStringLiteral("数据中心监听"));
    centre->setObjectName(QStringLiteral("CentreMenu"));
    auto *portRow = new QWidget(centre);
    auto *row = new QHBoxLayout(portRow);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(new QLabel(QStringLiteral("端口"), portRow));
    CentrePort = new QSpinBox(portRow);
    CentrePort->setObjectName(QStringLiteral("CentrePort"));
    CentrePort->setRange(1, 65535);
    CentrePort->setValue(DefaultCentrePort);
    row->addWidget(CentrePort);
    auto *portAction = new QWidgetAction(centre);
    portAction->setDefaultWidget(portRow);
    centre->addAction(portAction);
    CentreListen = centre->addAction(QStringLiteral("开始监听"));
    CentreListen->setObjectName(QStringLiteral("CentreListen"));
    CentreListen->setCheckable(true);
}

QWidget *MainWindow::buildCentre()
{
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: navy; }"));

    PageControl1 = new QTabWidget(splitter);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    TabSheet1 = new CommsTab(PageControl1);
    TabSheet2 = new TransparentTab(PageControl1);
    TabSheet3 = new ControlTab(PageControl1);
    TabSheet5 = new ExtendedTab(PageControl1);
    PageControl1->addTab(TabSheet1, TabCaptionMain);
    PageControl1->addTab(TabSheet2, TabCaptionTransparent);
    PageControl1->addTab(TabSheet3, TabCaptionControl);
    PageControl1->addTab(TabSheet5, TabCaptionExtended);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), false);

    Memo1 = new LogPane(splitter);
    splitter->addWidget(PageControl1);
    splitter->addWidget(Memo1);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({PageControlHeight, WindowSize.height() - PageControlHeight});

    MaskEdit3 = new AccessField(Memo1);
    return splitter;
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const QString texts[4] = {QStringLiteral("串口状态"), PortClosedText, QStringLiteral("操作结果"),
                              QString()};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(texts[i], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i < 3) {
            panel->setFixedWidth(PanelWidths[i]);
            bar->addWidget(panel);
        } else {
            // The result panel takes the rest of the bar, as the last panel of a status bar does.
            panel->setMinimumWidth(PanelWidths[i]);
            bar->addWidget(panel, 1);
        }
        StatusPanels[i] = panel;
    }
    ProgressPanel = new QLabel(bar);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    ProgressPanel->setFrameShape(QFrame::Panel);
    ProgressPanel->setFrameShadow(QFrame::Sunken);
    ProgressPanel->hide();
    bar->addPermanentWidget(ProgressPanel);
}

void MainWindow::placeOnScreen()
{
    resize(WindowSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// ---- Timers

void MainWindow::buildTimers()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ReceivePollIntervalMs);
    Timer1->setSingleShot(true); // armed by arriving bytes: no polling while nothing comes in
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(StartupReloadDelayMs);
    Timer3->setSingleShot(true);
}

void MainWindow::startReceivePoll()
{
    if (!Timer1->isActive() && !session_->closing())
        Timer1->start();
}

// ---- Start-up, activation and closing

void MainWindow::FormCreate()
{
    // The program-wide state starts as a fresh AppState; only the script is loaded here.
    QString reason;
    if (!session_->LoadScript(ScriptPath, &reason)) {
        const QString text =
            QStringLiteral("无法读取脚本文件 %1：%2\n没有脚本，设备命令无法执行。").arg(ScriptPath, reason);
        frontend_->addLog(text);
        // The window stays usable; the box comes once the window is on screen behind it.
        QTimer::singleShot(0, this, [this, text] { frontend_->showError(text); });
    }
}

void MainWindow::FormActivate()
{
    if (session_->family7000())
        sending_->setAvailable(TabSheet3->Button9, false);
    startReceivePoll();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    // A window that is shown but never activated (no window manager) still polls.
    startReceivePoll();
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    session_->BeginClosing();
    if (session_->busy()) {
        // The running action's wait ends at its next step; close once it has unwound.
        closePending_ = true;
        event->ignore();
        return;
    }
    Timer1->stop();
    Timer3->stop();
    event->accept();
}

// ---- Wiring

void MainWindow::wire()
{
    new PortWiring(*this, this);
    new DeviceWiring(*this, this);
    new ConsoleWiring(*this, this);
    new ParamWiring(*this, dialogs_, this);
    new DataCentreWiring(*this, this);
    connect(Memo1, &LogPane::accessFieldRequested, this, [this] { MaskEdit3->showOver(Memo1); });
    // Changing tabs selects the device channel, which sends.
    sending_->add(PageControl1->tabBar());
    connect(session_.get(), &Session::busyChanged, this, &MainWindow::onBusyChanged);
}

void MainWindow::onBusyChanged(bool busy)
{
    if (!busy && closePending_) {
        closePending_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}
