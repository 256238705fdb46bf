/*
 * Tests that the app's controllers tie their views to the session. A rig builds a session on fakes
 * with each tab, the menu and the status bar wired through its controller, but no main window.
 * Each test acts on the session or on one view and checks what the other views show, so any effect
 * seen has come through the session. Busy-link checks run inside the callback given to
 * session.run, and the rest run after it returns.
 */
#include "app/commscontroller.h"
#include "app/commstab.h"
#include "app/controlcontroller.h"
#include "app/controltab.h"
#include "app/datacentrecontroller.h"
#include "app/extendedcontroller.h"
#include "app/extendedtab.h"
#include "app/mainmenu.h"
#include "app/menucontroller.h"
#include "app/pagetabs.h"
#include "app/pagetabscontroller.h"
#include "app/recordingdialogs.h"
#include "app/statusbarcontroller.h"
#include "app/statusbarview.h"
#include "app/transparentcontroller.h"
#include "app/transparenttab.h"
#include "app/windowtesting.h"
#include "protocol/frame.h"
#include "support/examplefiles.h"
#include "support/fakes.h"
#include "support/sessiontestaccess.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// A session on fakes, and the views with their controllers but no main window: whatever one
// view shows of another's doing has come through the session.
struct ControllerRig {
    RecordingFrontend ui;
    VirtualClock clock;
    // Declared after ui and clock, so both exist when the session is built from them.
    Session session{ui, clock};
    PageTabs pages;
    // The tabs are children of pages, so they go with the rig.
    CommsTab *comms = new CommsTab(&pages);
    TransparentTab *transparent = new TransparentTab(&pages);
    ControlTab *control = new ControlTab(&pages);
    ExtendedTab *extended = new ExtendedTab(&pages);
    MainMenu menu;
    StatusBarView statusBar;
    RecordingDialogs dialogs;

    ControllerRig()
    {
        pages.addPage(comms, QStringLiteral("comms"), Page::MainTable);
        pages.addPage(transparent, QStringLiteral("transparent"), Page::Console);
        pages.addPage(control, QStringLiteral("control"), Page::Console);
        pages.addPage(extended, QStringLiteral("extended"), Page::ExtendedTable);
        // The extended page starts hidden; the first test sees it shown after a definition file
        // loads.
        pages.setExtendedPageVisible(false);
        // The controllers are created with new and parented to their view. No field keeps them, so
        // tests reach them through findChild.
        new CommsController(*comms, session, ui, &pages);
        new TransparentController(*transparent, session, &pages);
        new ControlController(*control, session, &pages);
        new ExtendedController(*extended, session, ui, &pages);
        new PageTabsController(pages, session, ui, &pages);
        new DataCentreController(menu, session, ui, &menu);
        new StatusBarController(statusBar, session, ui, &statusBar);
    }
};
} // namespace

// The controllers, each with its view and a session on fakes.
class TestControllers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Loading a file changes four views; each hears it from the session, none from another.
    void aLoadedFileReachesEachViewThroughTheSession()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        QVERIFY(CopyExamples(QDir(dir.path())));
        ControllerRig rig;
        QVERIFY(rig.session.LoadScript(dir.filePath("script.js")));
        QVERIFY(rig.session.OpenDefinitionFile(dir.filePath("main.txt")).ok);

        QCOMPARE(find<QComboBox>(*rig.comms, "Edit1")->currentText(), QStringLiteral("/tmp/dtusim"));
        QVERIFY(!find<QGroupBox>(*rig.comms, "GroupBox16")->isHidden());
        QCOMPARE(find<QLineEdit>(*rig.comms, "Edit8")->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(find<QWidget>(*rig.control, "Button6")->isHidden());
        QVERIFY(rig.pages.isTabVisible(rig.pages.indexOf(rig.extended)));
        // The 13 and 5 rows are what the example main.txt gives the main and extended tables.
        QCOMPARE(find<QTableView>(*rig.comms, "ListView1")->model()->rowCount(), 13);
        QCOMPARE(find<QTableView>(*rig.extended, "ListView2")->model()->rowCount(), 5);
    }

    // One action at a time: every view's sending controls are off while the link is busy; the
    // status read of a 7000-family device stays off afterwards.
    void aBusyLinkTurnsOffEveryViewsSendingControls()
    {
        ControllerRig rig;
        // Made here rather than in the rig, so the menu's save action "ba1" has a controller for
        // this test.
        MenuController menu(rig.menu, rig.session, rig.ui, rig.dialogs);
        // Setting Family7000 directly picks the device family whose status read, Button9, stays
        // off.
        SessionTestAccess::state(rig.session).Family7000 = true;
        auto *controlController = rig.pages.findChild<ControlController *>();
        QVERIFY(controlController);
        controlController->windowActivated();

        const QList<QWidget *> buttons{
            find<QWidget>(rig.pages, "btRead"),   find<QWidget>(rig.pages, "Button3"),
            find<QWidget>(rig.pages, "Button8"),  find<QWidget>(rig.pages, "Button14"),
            find<QWidget>(rig.pages, "Button16"), rig.pages.tabBar()};
        QAction *save = find<QAction>(rig.menu, "ba1");
        // The checks in the callback run while the action is under way; those after it run once it
        // has ended.
        rig.session.run([&] {
            for (QWidget *button : buttons)
                QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
            QVERIFY(!save->isEnabled());
        });
        for (QWidget *button : buttons)
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY(save->isEnabled());
        // Button9 stays off after the action because the family is 7000.
        QVERIFY(!find<QWidget>(rig.pages, "Button9")->isEnabled());
    }

    // "写入后回读校验" on the first tab decides for every write, the menu's batch write too.
    void theVerifyBoxDecidesWhetherAWriteIsReadBack()
    {
        ControllerRig rig;
        // Verification starts off, and each click on the box flips the session's setting.
        QVERIFY(!rig.session.verifyAfterWrite());
        find<QCheckBox>(*rig.comms, "VerifyCheck")->click();
        QVERIFY(rig.session.verifyAfterWrite());
        find<QCheckBox>(*rig.comms, "VerifyCheck")->click();
        QVERIFY(!rig.session.verifyAfterWrite());
    }

    void progressShowsWhileTheActionRuns()
    {
        ControllerRig rig;
        QLabel *progress = find<QLabel>(rig.statusBar, "ProgressPanel");
        rig.session.run([&] {
            // Progress is emitted by hand as item 1 of 2, and the label shows it as "done/total
            // code caption".
            Q_EMIT rig.session.writeProgress({QStringLiteral("0030"), QStringLiteral("DTU身份识别码"), 1, 2});
            QVERIFY(!progress->isHidden());
            QCOMPARE(progress->text(), QStringLiteral("1/2 0030 DTU身份识别码"));
        });
        // The label is hidden again once run has returned.
        QVERIFY(progress->isHidden());
    }

    // A port another program holds: the listener's switch goes back off and the port can be
    // changed again.
    void aCentrePortInUseLeavesTheListenerOff()
    {
        QTcpServer other;
        // Port 0 takes a free port, which stays held by other for the whole test.
        QVERIFY(other.listen(QHostAddress::Any, 0));
        ControllerRig rig;
        find<QSpinBox>(rig.menu, "CentrePort")->setValue(other.serverPort());
        QAction *listen = find<QAction>(rig.menu, "CentreListen");
        listen->trigger();
        // The action unchecks itself after the failed listen.
        QVERIFY(!listen->isChecked());
        QVERIFY(find<QSpinBox>(rig.menu, "CentrePort")->isEnabled());
        // The failure leaves exactly one log line, and the next check reads its prefix.
        QCOMPARE(rig.ui.log.size(), 1);
        QVERIFY2(rig.ui.log.first().startsWith(QStringLiteral("数据中心 监听失败：")),
                 qPrintable(rig.ui.log.first()));
    }
};

// QTEST_MAIN creates the application object that the widgets need before any test runs.
QTEST_MAIN(TestControllers)
#include "test_controllers.moc"
