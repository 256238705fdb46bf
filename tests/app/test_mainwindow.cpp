#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/controltab.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/recordingdialogs.h"
#include "app/transparenttab.h"
#include "app/windowfrontend.h"
#include "app/windowtesting.h"
#include "consoles/controlconsole.h"
#include "support/sessiontestaccess.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

        QCOMPARE(window.size(), QSize(756, 768));
        QTabWidget *tabs = find<QTabWidget>(window, "PageControl1");
        QCOMPARE(tabs->tabPosition(), QTabWidget::South);
        const QStringList captions{"   通信参数设置   ", "  透明传输测试  ", "控制模式测试",
                                   "   接口参数设置   "};
        QCOMPARE(tabs->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(tabs->tabText(i), captions.at(i));
        QVERIFY(tabs->isTabVisible(0));
        QVERIFY(!tabs->isTabVisible(3)); // until a definition file names an extended file

        const QStringList texts{"串口状态", "串口未打开", "操作结果", ""};
        const int widths[] = {80, 300, 100};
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
        QVERIFY(!SessionTestAccess::state(window.session()).FastReplies);
        find<QCheckBox>(window, "FastCheck")->click();
        QVERIFY(SessionTestAccess::state(window.session()).FastReplies);
        QCOMPARE(find<QAction>(window, "N7")->text(), QString("与设备参数比较"));
        QVERIFY(window.findChild<QMenu *>("N2")->actions().contains(find<QAction>(window, "N7")));

        // Without a link the comparison says so and reads nothing.
        find<QAction>(window, "N7")->trigger();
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

        find<LogPane>(window, "Memo1")->setFocus();
        QTest::keyClicks(find<LogPane>(window, "Memo1"), "ab");
        QCOMPARE(find<LogPane>(window, "Memo1")->toPlainText(), QStringLiteral("ab"));

        QTest::keyClick(find<LogPane>(window, "Memo1"), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(find<AccessField>(window, "MaskEdit3")->isVisible());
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
        QVERIFY(find<AccessField>(window, "MaskEdit3")->text().isEmpty());
    }

    void missingScriptIsReportedAndTheWindowStaysUsable()
    {
        QFile::remove(dir_.filePath("script.js"));
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QTRY_COMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains("script.js"));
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
        QTest::keyClicks(baud, "12");
        QCOMPARE(baud->currentText(), QStringLiteral("57600"));
        baud->setChoiceText(QStringLiteral("76800")); // a definition file may name any rate
        QCOMPARE(baud->currentText(), QStringLiteral("76800"));
        QCOMPARE(find<ChoiceCombo>(window, "ComboBox6")->currentText(), QStringLiteral("8N1"));
        QCOMPARE(find<ChoiceCombo>(window, "ComboBox3")->currentText(), QString());
        QCOMPARE(find<ControlTab>(window, "TabSheet3")->chosenItem(), -1);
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
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "0g1 fZ");
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("01f"));
        QTest::keyClick(find<QPlainTextEdit>(tab, "Memo3"), Qt::Key_Backspace);
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("01"));

        find<QCheckBox>(tab, "CheckBox2")->click();
        QCOMPARE(find<QGroupBox>(tab, "GroupBox1")->title(), QStringLiteral("文字输入窗口(文本模式)"));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
