/*
 * Checks the main window's designed starting state and its behaviour. Each test builds a fresh
 * MainWindow on RecordingDialogs, which record boxes and file requests instead of showing them,
 * inside a temporary directory that init makes current and fills with a plain script. Controls are
 * found by their object names. Session::run is used to hold an action open, so a test can check
 * greyed controls, refused nested runs, script errors and closing while busy. Layout tests place
 * the window with InitialWindowGeometry on 1024×768 areas and look for controls outside it and cut
 * captions. The dark-theme test measures WCAG contrast on a grabbed picture with the two helpers
 * below.
 */
#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/controltab.h"
#include "app/cutcaptions.h"
#include "app/elidedlabel.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/recordingdialogs.h"
#include "app/transparenttab.h"
#include "app/windowfrontend.h"
#include "app/windowplacement.h"
#include "app/windowtesting.h"
#include "consoles/controlconsole.h"
#include "support/sessiontestaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace
{
// WCAG's relative luminance of a colour.
double Luminance(QRgb pixel)
{
    // Turns an 8-bit sRGB channel into linear light. For example, 255 gives 1.0 and 128 gives
    // about 0.216. Values at or below the 0.03928 knee are divided by 12.92 instead.
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights follow the eye's sensitivity to each channel: white gives 1.0 and black 0.
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// The contrast of the text in a picture of it: between its most frequent colour (the
// background) and the pixel that differs most from it (the strokes of the text).
double TextContrast(const QImage &picture)
{
    // Alpha is forced opaque so that two pixels differing only in alpha count as one colour.
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000];
    // Ties keep whichever colour the hash yields first.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const double back = Luminance(background);
    // A picture with a single colour scores 1.0, the lowest possible ratio.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = Luminance(it.key());
        // WCAG ratio (lighter + 0.05) / (darker + 0.05). Black on white gives 1.05 / 0.05 = 21.
        best = std::max(best, (std::max(l, back) + 0.05) / (std::min(l, back) + 0.05));
    }
    return best;
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // dir_ is one directory shared by every test, and a test may delete or replace its files. The
    // script is therefore written again before each test.
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
        QVERIFY(writeScript(dir_.path(), PlainScript));
    }

    void tabsAndStatusBarStartAsDesigned()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // 756 × 768 where the screen's free area holds it (the test screen may be lower).
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        // The expected size is worked out from the primary screen's free area and the style's
        // title bar height, as the window does.
        QCOMPARE(window.size(),
                 InitialWindowGeometry({756, 768}, screen->availableGeometry(), titleBar).size());
        QTabWidget *tabs = find<QTabWidget>(window, "PageControl1");
        QCOMPARE(tabs->tabPosition(), QTabWidget::South);
        // The padding spaces are part of the designed captions and are compared exactly.
        const QStringList captions{"   通信参数设置   ", "  透明传输测试  ", "控制模式测试",
                                   "   接口参数设置   "};
        QCOMPARE(tabs->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(tabs->tabText(i), captions.at(i));
        QVERIFY(tabs->isTabVisible(0));
        QVERIFY(!tabs->isTabVisible(3)); // until a definition file names an extended file

        const QStringList texts{"串口状态", "串口未打开", "操作结果", ""};
        const int widths[] = {80, 300, 100};
        // The first three panels have fixed widths. The fourth only has a floor because it takes
        // the rest of the bar.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(find<QLabel>(window, QStringLiteral("StatusPanel%1").arg(i + 1))->text(), texts.at(i));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(find<QLabel>(window, QStringLiteral("StatusPanel%1").arg(i + 1))->width(), widths[i]);
        QVERIFY(find<QLabel>(window, "StatusPanel4")->width() >= 100);
        QVERIFY(window.windowTitle().isEmpty());
        QVERIFY(!find<QGroupBox>(window, "GroupBox16")->isVisible());

        // The result convention: the panel, then the panel's text as a log line.
        window.frontend().report(QStringLiteral("[测试结果]"));
        QCOMPARE(find<QLabel>(window, "StatusPanel4")->text(), QStringLiteral("[测试结果]"));
        QCOMPARE(find<LogPane>(window, "Memo1")->toPlainText(), QStringLiteral("[测试结果]"));
        QVERIFY(dialogs.errors.isEmpty());
    }

    // The production options change nothing until the person ticks them.
    void productionOptionsStartOff()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QVERIFY(!find<QCheckBox>(window, "VerifyCheck")->isChecked());
        QCOMPARE(find<QCheckBox>(window, "VerifyCheck")->text(), QString("写入后回读校验"));
        QVERIFY(!find<QCheckBox>(window, "FastCheck")->isChecked());
        // Clicking the box changes the session's fast-reply state directly.
        QVERIFY(!SessionTestAccess::state(window.session()).FastReplies);
        find<QCheckBox>(window, "FastCheck")->click();
        QVERIFY(SessionTestAccess::state(window.session()).FastReplies);
        QCOMPARE(find<QAction>(window, "N7")->text(), QString("与设备参数比较(&C)"));
        QVERIFY(window.findChild<QMenu *>("N2")->actions().contains(find<QAction>(window, "N7")));

        // Without a link the comparison says so and reads nothing.
        find<QAction>(window, "N7")->trigger();
        // Exactly one message is shown, and no read is attempted.
        QCOMPARE(dialogs.messages.size(), 1);
    }

    void ctrlAShowsTheAccessFieldOtherKeysType()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!find<AccessField>(window, "MaskEdit3")->isVisible());

        // The log pane takes typed text, so the test can show below that Ctrl+A neither selects
        // nor types there.
        find<LogPane>(window, "Memo1")->setFocus();
        QTest::keyClicks(find<LogPane>(window, "Memo1"), "ab");
        QCOMPARE(find<LogPane>(window, "Memo1")->toPlainText(), QStringLiteral("ab"));

        QTest::keyClick(find<LogPane>(window, "Memo1"), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(find<AccessField>(window, "MaskEdit3")->isVisible());
        // Focus moves to the field through the event loop, so the check is retried until it holds.
        QTRY_VERIFY(find<AccessField>(window, "MaskEdit3")->hasFocus());
        QCOMPARE(find<AccessField>(window, "MaskEdit3")->echoMode(), QLineEdit::Password);
        QCOMPARE(find<LogPane>(window, "Memo1")->toPlainText(),
                 QStringLiteral("ab")); // nothing selected or typed
        QVERIFY(!find<LogPane>(window, "Memo1")->textCursor().hasSelection());
    }

    // Enter belongs to the access field: the log pane under it gets no line break.
    void enterInTheAccessFieldLeavesTheLogPane_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("level");
        // Each row gives the typed code, the key that ends it and the access level the session
        // must reach; a wrong code leaves level 0.
        QTest::newRow("right code, Return") << "brond" << int(Qt::Key_Return) << 1;
        QTest::newRow("right code, keypad Enter") << "plorivexmu" << int(Qt::Key_Enter) << 2;
        QTest::newRow("wrong code, Return") << "wrong" << int(Qt::Key_Return) << 0;
        QTest::newRow("wrong code, keypad Enter") << "wrong" << int(Qt::Key_Enter) << 0;
    }
    void enterInTheAccessFieldLeavesTheLogPane()
    {
        QFETCH(QString, code);
        QFETCH(int, key);
        QFETCH(int, level);
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        find<LogPane>(window, "Memo1")->setFocus();
        QTest::keyClicks(find<LogPane>(window, "Memo1"), "ab");
        QTest::keyClick(find<LogPane>(window, "Memo1"), Qt::Key_A, Qt::ControlModifier);
        QTRY_VERIFY(find<AccessField>(window, "MaskEdit3")->hasFocus());

        QTest::keyClicks(find<AccessField>(window, "MaskEdit3"), code);
        QTest::keyClick(find<AccessField>(window, "MaskEdit3"), Qt::Key(key));
        QCOMPARE(window.session().accessLevel(), level);
        QCOMPARE(find<LogPane>(window, "Memo1")->toPlainText(), QStringLiteral("ab"));
        // The field is emptied after Enter, whether or not the code was right.
        QVERIFY(find<AccessField>(window, "MaskEdit3")->text().isEmpty());
    }

    void missingScriptIsReportedAndTheWindowStaysUsable()
    {
        // The script is removed before the window is built, so the load that reports the missing
        // file finds nothing.
        QFile::remove(dir_.filePath("script.js"));
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        // The error box comes after show, so the count is awaited.
        QTRY_COMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains("script.js"));
        // The message joins the file name and the reason with a full-width colon.
        QVERIFY2(dialogs.errors.first().contains("script.js：文件不存在"),
                 qPrintable(dialogs.errors.first()));
        QVERIFY(find<LogPane>(window, "Memo1")->toPlainText().contains("script.js"));
        QVERIFY(find<QTabWidget>(window, "PageControl1")->tabBar()->isEnabled());
        QVERIFY(!window.session().busy());
    }

    void actionsRunOneAtATime()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();

        bool inner = false;
        Session::Outcome nested{};
        // Inside run, the read, write and save controls and the tab bar must be disabled. A nested
        // run must return Refused without calling its function.
        const auto outcome = window.session().run([&] {
            QVERIFY(!find<QPushButton>(window, "btRead")->isEnabled());
            QVERIFY(!find<QPushButton>(window, "Button14")->isEnabled());
            QVERIFY(!find<QPushButton>(window, "btWrite")->isEnabled());
            QVERIFY(!find<QAction>(window, "ba1")->isEnabled());
            QVERIFY(!find<QTabWidget>(window, "PageControl1")->tabBar()->isEnabled());
            nested = window.session().run([&] { inner = true; });
        });
        QCOMPARE(outcome, Session::Outcome::Done);
        QCOMPARE(nested, Session::Outcome::Refused);
        QVERIFY(!inner);
        QVERIFY(find<QTabWidget>(window, "PageControl1")->tabBar()->isEnabled());
        QVERIFY(find<QPushButton>(window, "btRead")->isEnabled());
        QVERIFY(find<QPushButton>(window, "Button14")->isEnabled());
        QVERIFY(find<QPushButton>(window, "btWrite")->isEnabled());
        // Every control disabled during the action is enabled again once run returns.
        QVERIFY(find<QAction>(window, "ba1")->isEnabled() && find<QAction>(window, "N4")->isEnabled());
    }

    void aScriptErrorEndsTheActionInOneMessage()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        const auto outcome =
            window.session().run([] { throw ScriptError(QStringLiteral("ReferenceError: x")); });
        QCOMPARE(outcome, Session::Outcome::ScriptFailed);
        QCOMPARE(dialogs.errors, QStringList{"ReferenceError: x"});
        QVERIFY(!window.session().busy());
    }

    void closingDuringAnActionWaitsForItToUnwind()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        bool stillShownAfterClose = false;
        window.session().run([&] {
            // Closing during an action only marks the session as closing. The window hides once
            // run unwinds, and any run after that is refused.
            window.close();
            stillShownAfterClose = window.isVisible();
            QVERIFY(window.session().closing());
        });
        QVERIFY(stillShownAfterClose);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.session().run([] {}), Session::Outcome::Refused);
    }

    void choiceListsDiscardTypedCharacters()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        ChoiceCombo *baud = find<ChoiceCombo>(window, "ComboBox1");
        // Typed characters never pick an item, so the rate stays at its default.
        QTest::keyClicks(baud, "12");
        QCOMPARE(baud->currentText(), QStringLiteral("57600"));
        // setChoiceText accepts a rate that is not among the list's items.
        baud->setChoiceText(QStringLiteral("76800")); // a definition file may name any rate
        QCOMPARE(baud->currentText(), QStringLiteral("76800"));
        QCOMPARE(find<ChoiceCombo>(window, "ComboBox6")->currentText(), QStringLiteral("8N1"));
        QCOMPARE(find<ChoiceCombo>(window, "ComboBox3")->currentText(), QString());
        QCOMPARE(find<ControlTab>(window, "TabSheet3")->chosenItem(), -1);
        // Choosing item 2 makes the tab's chosen item map, through StateForItem, to state 5.
        // Before any choice the chosen item is -1.
        find<ChoiceCombo>(window, "ComboBox3")->setCurrentIndex(2);
        QCOMPARE(StateForItem(find<ControlTab>(window, "TabSheet3")->chosenItem()), 5);
    }

    void hexModeRefusesOtherCharacters()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QWidget &tab = *find<QWidget>(window, "TabSheet2");
        QCOMPARE(find<QGroupBox>(tab, "GroupBox1")->title(), QStringLiteral("文字输入窗口"));
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "xA");
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("xA"));

        find<QCheckBox>(tab, "CheckBox2")->click();
        QCOMPARE(find<QGroupBox>(tab, "GroupBox1")->title(), QStringLiteral("文字输入窗口[HEX模式]"));
        find<QPlainTextEdit>(tab, "Memo3")->clear();
        // In hex mode only hex digits get in. From "0g1 fZ", the g, the space and the Z are
        // dropped, leaving "01f".
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "0g1 fZ");
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("01f"));
        // Backspace still edits while hex mode is on.
        QTest::keyClick(find<QPlainTextEdit>(tab, "Memo3"), Qt::Key_Backspace);
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("01"));

        find<QCheckBox>(tab, "CheckBox2")->click();
        // Turning hex mode off gives a third title, not the one the box started with.
        QCOMPARE(find<QGroupBox>(tab, "GroupBox1")->title(), QStringLiteral("文字输入窗口(文本模式)"));
    }

    // Where a definition file would show its rows, an empty table says where they come from.
    void anEmptyTableShowsWhereTheRowsComeFrom()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QLabel *hint = find<QLabel>(window, "EmptyHint");
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("调入参数文件…"));
        // Unlocking level 2 loads the catalogue into the table, and the hint must hide once the
        // table has rows.
        window.session().UnlockLevel(2); // the catalogue fills the table
        QVERIFY(find<QTableView>(window, "ListView1")->model()->rowCount() > 0);
        QVERIFY(!hint->isVisible());
    }

    // Ctrl+R, Ctrl+W and Ctrl+P press the first tab's buttons; Ctrl+O and Ctrl+S the file menu's
    // items; every menu item has its mnemonic.
    void shortcutsTriggerTheFrequentActions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("读取") << "btRead" << int(Qt::Key_R);
        QTest::newRow("设置") << "btWrite" << int(Qt::Key_W);
        QTest::newRow("打开串口") << "Button3" << int(Qt::Key_P);
        QTest::newRow("调入参数文件") << "N5" << int(Qt::Key_O);
        QTest::newRow("保存参数文件") << "ba1" << int(Qt::Key_S);
    }
    void shortcutsTriggerTheFrequentActions()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The control is either a button or an action with that name, and the spy watches
        // whichever one exists.
        auto *button = window.findChild<QPushButton *>(control);
        auto *action = window.findChild<QAction *>(control);
        QSignalSpy pressed(button ? static_cast<QObject *>(button) : action,
                           button ? SIGNAL(clicked(bool)) : SIGNAL(triggered(bool)));
        QTest::keyClick(&window, Qt::Key(key), Qt::ControlModifier);
        // A button's shortcut first shows the press and then clicks, so the count is awaited.
        QTRY_COMPARE(pressed.count(), 1); // a button's shortcut shows the press, then clicks

        for (const char *item : {"N1", "N6", "N5", "ba1", "N4", "N7", "N3", "CentreListen"})
            QVERIFY2(find<QAction>(window, item)->text().contains("(&"), item);
    }

    // The designed 756 px wide window on a 1024×768 screen, with and without a panel: every
    // control of every tab lies inside the window, and no caption is cut.
    void everyControlIsReachableOnA1024x768Screen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768);
        // The second area leaves 27 px at the top for a desktop panel.
        QTest::newRow("1024x768 below a panel") << QRect(0, 27, 1024, 741);
    }
    void everyControlIsReachableOnA1024x768Screen()
    {
        QFETCH(QRect, available);
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.setGeometry(InitialWindowGeometry({756, 768}, available, 30));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.minimumSizeHint().height() <= window.height());
        QTabWidget *tabs = find<QTabWidget>(window, "PageControl1");
        // The extended tab is shown by hand because no definition file has named an extended file
        // here.
        tabs->setTabVisible(3, true);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QList<QWidget *> controls = window.findChildren<QWidget *>();
            for (QWidget *control : controls) {
                // Only named, visible child controls are checked. Top-level popups lie outside the
                // window by design.
                if (!control->isVisible() || control->objectName().isEmpty() || control->isWindow())
                    continue;
                // Each control's rectangle is mapped into window coordinates so it can be compared
                // with window.rect().
                const QRect placed(control->mapTo(&window, QPoint()), control->size());
                QVERIFY2(window.rect().contains(placed),
                         qPrintable(control->objectName() + " on page " + QString::number(page)));
            }
            const QStringList cut = cutCaptions(window);
            QVERIFY2(cut.isEmpty(), qPrintable("page " + QString::number(page) + ": " + cut.join(", ")));
        }
        // A floor on the log pane's height, so that squeezing the layout cannot shrink the pane to
        // almost nothing.
        QVERIFY(find<LogPane>(window, "Memo1")->height() >= 40);
    }

    // At 1280 px the port's state, the progress of a batch write and a verified write's result
    // each show whole, side by side; in the designed 756 px a text cut short shows whole in
    // the tooltip and the log pane, and no panel overlaps another.
    void statusPanelsNeverOverlap()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.resize(1280, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Session &session = window.session();
        PortState opened;
        opened.status = PortStatus::Opened;
        opened.settings.deviceName = QStringLiteral("/dev/ttyUSB0");
        // The signal is emitted directly, as the session would. The comment shows the text that
        // StatusPanel2 must then hold whole.
        Q_EMIT session.portStateChanged(opened); // "/dev/ttyUSB0打开成功,BaudRate=57600,参数=8N1"
        const QStringList names{"StatusPanel1", "StatusPanel2", "StatusPanel3", "StatusPanel4",
                                "ProgressPanel"};
        // Panels must run left to right in the listed order: each left edge is past the previous
        // right edge, and the last right edge stays inside the window.
        auto checkSideBySide = [&] {
            QCoreApplication::processEvents();
            int right = -1;
            for (const QString &name : names) {
                const QLabel *panel = find<QLabel>(window, name);
                QVERIFY2(panel->geometry().left() > right, qPrintable(name));
                right = panel->geometry().right();
            }
            QVERIFY(right < window.width());
        };
        auto whole = [&](const char *name) {
            QCoreApplication::processEvents();
            const auto *panel = find<ElidedLabel>(window, name);
            return !panel->elides();
        };

        // The progress is sent inside run, as during a real batch write: rows 1 to 9 of 9 for row
        // 0030.
        session.run([&] {
            for (int row = 1; row <= 9; ++row) {
                Q_EMIT session.writeProgress(
                    {QStringLiteral("0030"), QStringLiteral("DTU身份识别码"), row, 9});
                window.frontend().setResult(QStringLiteral("正在设置，请稍候..."));
                checkSideBySide();
                QVERIFY(whole("ProgressPanel"));
            }
            window.frontend().report(QStringLiteral("[回读校验通过，2项一致]"));
            checkSideBySide();
            QVERIFY(whole("StatusPanel2") && whole("StatusPanel4"));
        });

        window.resize(756, 700);
        session.run([&] {
            const QString progress = QStringLiteral("48/48 0099 一个名字很长很长很长很长很长的参数");
            // "48/48 0099 " is 11 characters, so mid(11) is the bare name. The window builds the
            // full text that the tooltip and log must show from the row, the total, the id and the
            // name.
            Q_EMIT session.writeProgress({QStringLiteral("0099"), progress.mid(11), 48, 48});
            window.frontend().report(QStringLiteral("[回读校验通过，2项一致]"));
            checkSideBySide();
            auto *panel = find<ElidedLabel>(window, "ProgressPanel");
            // The long name cannot fit in 756 px. Eliding, the tooltip and the log line appear
            // after layout, so they are awaited.
            QTRY_VERIFY(panel->elides());
            QTRY_COMPARE(panel->toolTip(), progress);
            QTRY_VERIFY(find<LogPane>(window, "Memo1")->toPlainText().contains(progress));
        });
    }

    // A dark desktop theme: the texts on the fixed light-blue port bar and in the light-grey
    // list editor are dark, measured on a picture of the window.
    void darkThemeKeepsTheFixedBackgroundsReadable()
    {
        const QPalette light = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 45));
        dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(235, 235, 235));
        dark.setColor(QPalette::Button, QColor(60, 60, 60));
        dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
        QApplication::setPalette(dark);
        // The scope guard restores the light palette even when a check returns early, so later
        // tests run in the normal theme.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });

        RecordingDialogs dialogs;
        dialogs.fileToOpen = QDir::current().filePath("main.txt");
        const QString examples = qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples/";
        for (const char *name : {"main.txt", "ext.txt", "script.js"}) {
            // QFile::copy does not overwrite an existing file, so the old copies are removed
            // first.
            QFile::remove(QDir::current().filePath(name));
            QVERIFY(QFile::copy(examples + name, QDir::current().filePath(name)));
        }
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        find<QAction>(window, "N5")->trigger();
        QTableView *table = find<QTableView>(window, "ListView1");
        // Selecting row 0040, a list row, puts the GComboBox editor over it, and its chosen text
        // is measured below.
        for (int row = 0; row < table->model()->rowCount(); ++row)
            if (table->model()->index(row, 0).data().toString() == "0040")
                table->selectRow(row);
        auto *list = table->viewport()->findChild<QComboBox *>("GComboBox");
        QVERIFY(list && list->isVisible());

        // Parts of one picture of the whole window, as the person sees them: a control's own
        // picture would lack the background its parent paints.
        const QImage shot = window.grab().toImage();
        auto picture = [&](QWidget *control, const QRect &part) {
            return shot.copy(QRect(control->mapTo(&window, part.topLeft()), part.size()));
        };
        for (const char *name : {"AutoReconnect", "VerifyCheck", "FastCheck"}) {
            auto *box = find<QCheckBox>(window, name);
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            const QRect label = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            // The rectangle is where the style puts the box's caption. Its leftmost 2 px are left
            // out of the picture.
            const QImage text = picture(box, label.adjusted(2, 0, 0, 0));
            // 4.5 is the WCAG AA minimum contrast for normal text.
            QVERIFY2(TextContrast(text) >= 4.5,
                     qPrintable(QString("%1: %2").arg(name).arg(TextContrast(text))));
        }
        auto *group = find<QGroupBox>(window, "GroupBox2");
        QStyleOptionGroupBox frame;
        frame.initFrom(group);
        frame.text = group->title();
        frame.subControls = QStyle::SC_GroupBoxLabel;
        frame.textAlignment = group->alignment();
        const QRect label =
            group->style()->subControlRect(QStyle::CC_GroupBox, &frame, QStyle::SC_GroupBoxLabel, group);
        const QImage title = picture(group, label);
        QVERIFY2(TextContrast(title) >= 4.5, qPrintable(QString::number(TextContrast(title))));
        // The left half inside a 3 px margin holds the chosen text and leaves out the editor's
        // frame and its drop-down button on the right.
        const QImage chosen = picture(list, QRect(3, 3, list->width() / 2, list->height() - 6));
        QVERIFY2(TextContrast(chosen) >= 4.5, qPrintable(QString::number(TextContrast(chosen))));
    }

private:
    // Made current in init before each test. It keeps the window's script and the copied examples.
    QTemporaryDir dir_;
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
