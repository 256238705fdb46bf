#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/controltab.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/ptydevice.h"
#include "app/recordingdialogs.h"
#include "app/transparenttab.h"
#include "app/windowfrontend.h"
#include "app/windowtesting.h"
#include "protocol/frame.h"
#include "session/session.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace
{
// The script's CMD_GETPARAM word decides the device family ("7000" or another).
QByteArray scriptWithGetParamWord(const QByteArray &getParamWord)
{
    return "function PrevCmd(){ return \"\"; }\n"
           "function GetCmd(n){ return n == \"CMD_GETPARAM\" ? \"" +
           getParamWord + "\" : \"E000\"; }\n";
}
} // namespace

// The two console tabs clicked through the window, against a device on a pseudo-terminal.
class TestWindowConsoles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
        QVERIFY(writeScript(dir_.path(), scriptWithGetParamWord("0000")));
    }

    void sendingWithoutALinkComplains()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QWidget &tab = *find<QWidget>(window, "TabSheet2");
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "hello");
        find<QPushButton>(tab, "Button8")->click();
        QCOMPARE(dialogs.messages, QStringList{"数据通道未打开，请先打开串口或建立TCP链接"});
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("hello"));
        QCOMPARE(window.session().counters().sent, 0);
    }

    // Enter typed between two lines of hex in text mode is no digit of the CRC's input.
    void crcOverTwoTypedLines()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QWidget &tab = *find<QWidget>(window, "TabSheet2");
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "0103");
        QTest::keyClick(find<QPlainTextEdit>(tab, "Memo3"), Qt::Key_Return);
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "0A0B");
        find<QCheckBox>(tab, "CheckBox8")->click();
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("01030A0BB6BF"));
    }

    void hexInputWithCrcGoesOutRawAndIsCounted()
    {
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.pty.slavePath()));
        find<QTabWidget>(window, "PageControl1")->setCurrentWidget(find<QWidget>(window, "TabSheet2"));

        QWidget &tab = *find<QWidget>(window, "TabSheet2");
        find<QCheckBox>(tab, "CheckBox2")->click();
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "01 03 00 00 00 01");
        find<QCheckBox>(tab, "CheckBox8")->click();
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("010300000001840A"));

        find<QPushButton>(tab, "Button8")->click();
        QTRY_COMPARE(device.pty.receive(), QByteArray::fromHex("010300000001840A"));
        QVERIFY(find<QPlainTextEdit>(tab, "Memo3")->toPlainText().isEmpty());
        const QString line = find<QPlainTextEdit>(tab, "Memo2")->toPlainText();
        QVERIFY2(line.contains(QStringLiteral(" 发送数据：{01 03 00 00 00 01 84 0A }")), qPrintable(line));
        QVERIFY(line.endsWith(QStringLiteral("[1次]")));
        QTRY_COMPARE(find<QLabel>(tab, "CounterPanel")->text(), QStringLiteral("收：0字节，发:8字节"));

        // A change of the counters shows at once, not at the next poll.
        find<QPushButton>(tab, "Button7")->click();
        QCOMPARE(find<QLabel>(tab, "CounterPanel")->text(), QStringLiteral("收：0字节，发:0字节"));
    }

    void controlButtonsShowTheirResults()
    {
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        device.respond = [](const QByteArray &) { return FrameBytes({}, 0xE004, QByteArray(1, '\x05')); };
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.pty.slavePath()));

        QWidget &tab = *find<QWidget>(window, "TabSheet3");
        find<QPushButton>(tab, "Button10")->click();
        QCOMPARE(dialogs.messages, QStringList{"请选择一个状态!"});

        find<QPushButton>(tab, "Button9")->click();
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo4")->toPlainText(),
                 QStringLiteral("DTU状态=5,在线状态，已登录到数据中心"));
    }

    void aScriptErrorOnTheControlTabIsShownOnce()
    {
        QVERIFY(writeScript(dir_.path(), "function PrevCmd(){ return \"\"; }\n"));
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QWidget &tab = *find<QWidget>(window, "TabSheet3");
        find<QPushButton>(tab, "Button9")->click();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains("GetCmd"));
        QVERIFY(find<QPlainTextEdit>(tab, "Memo4")->toPlainText().isEmpty());
        QVERIFY(find<QPushButton>(tab, "Button9")->isEnabled());
    }

    void theStateReadIsDisabledForThe7000Family()
    {
        QVERIFY(writeScript(dir_.path(), scriptWithGetParamWord("7000")));
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(find<QPushButton>(window, "Button9")->isEnabled());

        QVERIFY(openPort(window, device.pty.slavePath()));
        QVERIFY(window.session().family7000());
        // The window notices at its next activation.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!window.isActiveWindow());
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(!find<QPushButton>(window, "Button9")->isEnabled());

        find<QPushButton>(window, "Button10")->click(); // another action ends; the button stays disabled
        QVERIFY(!find<QPushButton>(window, "Button9")->isEnabled());
    }

    // A device that streams for a day must not grow the window's memory: each display keeps
    // only its most recent lines.
    void displaysKeepOnlyTheMostRecentLines_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("log pane") << "log";
        QTest::newRow("transparent test") << "transparent";
        QTest::newRow("control-mode tab") << "control";
    }
    void displaysKeepOnlyTheMostRecentLines()
    {
        QFETCH(QString, display);
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        WindowFrontend &frontend = window.frontend();
        QPlainTextEdit *shown = display == "log"
                                    ? static_cast<QPlainTextEdit *>(find<LogPane>(window, "Memo1"))
                                : display == "transparent" ? find<QPlainTextEdit>(window, "Memo2")
                                                           : find<QPlainTextEdit>(window, "Memo4");
        const int total = DisplayLineLimit + 250;
        for (int i = 0; i < total; ++i) {
            const QString line = QStringLiteral("line %1").arg(i);
            if (display == "log")
                frontend.addLog(line);
            else
                frontend.addConsoleLine(display == "transparent" ? Console::Transparent : Console::Control,
                                        line);
        }
        QTextDocument &text = *shown->document();
        QCOMPARE(text.blockCount(), DisplayLineLimit);
        QCOMPARE(text.firstBlock().text(), QStringLiteral("line %1").arg(total - DisplayLineLimit));
        QCOMPARE(text.lastBlock().text(), QStringLiteral("line %1").arg(total - 1));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestWindowConsoles)
#include "test_windowconsoles.moc"
