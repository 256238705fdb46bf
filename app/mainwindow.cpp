/*
 * Builds the main window: the menu with the language menu, the page tabs with four pages, the log
 * pane and the status bar. It then creates the frontend over those views, the session over the
 * frontend and the waiter, and one controller per view, each parented to the window. The window
 * itself only wires the window controller's started and activated signals to the comms and control
 * controllers.
 */
#include "app/mainwindow.h"

#include "app/accesscontroller.h"
#include "app/apptexts.h"
#include "app/commscontroller.h"
#include "app/commstab.h"
#include "app/controlcontroller.h"
#include "app/controltab.h"
#include "app/datacentrecontroller.h"
#include "app/displayfilescontroller.h"
#include "app/extendedcontroller.h"
#include "app/extendedtab.h"
#include "app/languagecontroller.h"
#include "app/languagemenu.h"
#include "app/logpane.h"
#include "app/mainmenu.h"
#include "app/menucontroller.h"
#include "app/pagetabs.h"
#include "app/pagetabscontroller.h"
#include "app/statusbarcontroller.h"
#include "app/statusbarview.h"
#include "app/transparentcontroller.h"
#include "app/transparenttab.h"
#include "app/windowcontroller.h"
#include "app/windowfrontend.h"
#include "app/windowplacement.h"
#include "i18n/translation.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStyle>

namespace
{
// The designed client size; placeOnScreen shrinks only the height when the screen is too small.
constexpr QSize WindowSize(756, 768);
// Initial splitter split: 563 for the pages, leaving 768 − 563 = 205 for the log.
constexpr int PageTabsHeight = 563;

// The page tabs above the log pane, split by a thin navy bar.
QSplitter *splitPagesAndLog(QWidget *pages, QWidget *log, QWidget *parent)
{
    auto *splitter = new QSplitter(Qt::Vertical, parent);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(2);
    // Neither pane can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: navy; }"));
    splitter->addWidget(pages);
    splitter->addWidget(log);
    // On resize only the log pane grows or shrinks; the pages keep their height.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({PageTabsHeight, WindowSize.height() - PageTabsHeight});
    return splitter;
}
} // namespace

MainWindow::MainWindow(Dialogs &dialogs, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));

    // The views.
    auto *menu = new MainMenu(this);
    setMenuBar(menu);
    auto *languages = new LanguageMenu(menu);
    menu->addMenu(languages);
    // Created without a parent; the splitter takes it, and setCentralWidget hands the splitter to
    // the window.
    auto *pages = new PageTabs;
    auto *comms = new CommsTab(pages);
    auto *transparent = new TransparentTab(pages);
    auto *control = new ControlTab(pages);
    auto *extended = new ExtendedTab(pages);
    pages->addPage(comms, TabCaptionMain(), Page::MainTable);
    pages->addPage(transparent, TabCaptionTransparent(), Page::Console);
    pages->addPage(control, TabCaptionControl(), Page::Console);
    pages->addPage(extended, TabCaptionExtended(), Page::ExtendedTable);
    // PageTabsController shows it again when a loaded definition asks for it.
    pages->setExtendedPageVisible(false); // until a definition file names an extended file
    auto *log = new LogPane;
    auto *accessField = new AccessField(log);
    setCentralWidget(splitPagesAndLog(pages, log, this));
    auto *statusBar = new StatusBarView(this);
    setStatusBar(statusBar);
    placeOnScreen();

    // The session, reaching the person through the views.
    frontend_ =
        std::make_unique<WindowFrontend>(FrontendViews{this, statusBar, log, transparent, control}, dialogs);
    session_ = std::make_unique<Session>(*frontend_, waiter_, SessionOptions{.storeLinkSettings = true});

    // One controller per view.
    auto *commsController = new CommsController(*comms, *session_, *frontend_, this);
    new TransparentController(*transparent, *session_, this);
    auto *controlController = new ControlController(*control, *session_, this);
    new ExtendedController(*extended, *session_, *frontend_, this);
    new PageTabsController(*pages, *session_, *frontend_, this);
    new MenuController(*menu, *session_, *frontend_, dialogs, this);
    new LanguageController(*languages, SpokenLanguage(), dialogs, this, this);
    new DataCentreController(*menu, *session_, *frontend_, this);
    new DisplayFilesController(*menu, *frontend_, *session_, dialogs, this);
    new StatusBarController(*statusBar, *session_, *frontend_, this);
    new AccessController(*log, *accessField, *session_, this);
    auto *windowController = new WindowController(*this, *session_, *frontend_, this);
    // The port list is refreshed once the window controller reports the start.
    connect(windowController, &WindowController::started, commsController, &CommsController::refreshPortList);
    connect(windowController, &WindowController::activated, controlController,
            &ControlController::windowActivated);
}

// Defined here, where WindowFrontend is a complete type, since the header only declares it for the
// unique_ptr.
MainWindow::~MainWindow() = default;

void MainWindow::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window just takes the designed size and keeps its default
    // position.
    if (!screen) {
        resize(WindowSize);
        return;
    }
    // The designed size where the screen's free area holds it with the title bar; else as high
    // as that area allows, so the status bar stays on screen.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // The title bar height is passed in because the free area must also hold the frame above the
    // client area.
    setGeometry(InitialWindowGeometry(WindowSize, screen->availableGeometry(), titleBar));
}
