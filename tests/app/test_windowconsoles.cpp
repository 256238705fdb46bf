/*
 * Drives the main window's transparent-test tab (TabSheet2), its control tab (TabSheet3), the
 * display-saving and log-appending actions, and the line cap on the three text displays, by
 * clicking and typing through widgets found with find<> and QTest. Tests that need a link pair the
 * window with a PtyDevice and open its pseudo-terminal's slave path through openPort.
 * RecordingDialogs records every message, error and question the window raises, and it supplies
 * the file names and answers the window asks for. Each test builds its own window; the only state
 * shared between tests is the temporary directory made current in init and the script written into
 * it.
 */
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

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace
{
// The script's CMD_GETPARAM word decides the device family ("7000" or another).
QByteArray scriptWithGetParamWord(const QByteArray &getParamWord)
{
    // The script's PrevCmd returns an empty string, and its GetCmd returns the given word for
    // "CMD_GETPARAM" and "E000" for any other name.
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
    // dir_ is a member, so it is made once for the test object and shared by every test function.
    // init only makes it current again and rewrites the script with the non-7000 word, which
    // undoes tests that replace the script.
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
        QVERIFY(writeScript(dir_.path(), scriptWithGetParamWord("0000")));
    }

    void sendingWithoutALinkComplains()
    {
        // With no port opened, clicking send raises the no-link message, leaves the typed text in
        // place and sends nothing.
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
        // Return puts a line break between "0103" and "0A0B". Ticking CheckBox8 appends the CRC,
        // and the expected text shows the break dropped: the four input bytes 01 03 0A 0B, then B6
        // BF.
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
        // CheckBox2 puts Memo3 into hex input, so the typed spaces separate bytes and are not
        // data.
        find<QCheckBox>(tab, "CheckBox2")->click();
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "01 03 00 00 00 01");
        find<QCheckBox>(tab, "CheckBox8")->click();
        // The six typed bytes come back without spaces and with the two CRC bytes 84 0A appended,
        // eight bytes in all.
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo3")->toPlainText(), QStringLiteral("010300000001840A"));

        find<QPushButton>(tab, "Button8")->click();
        // The bytes reach the pty only once the event loop runs, hence QTRY_. They arrive as raw
        // bytes, not as hex text.
        QTRY_COMPARE(device.pty.receive(), QByteArray::fromHex("010300000001840A"));
        // A successful send clears Memo3, and Memo2 logs the sent bytes spaced inside braces,
        // followed by a repeat count of one.
        QVERIFY(find<QPlainTextEdit>(tab, "Memo3")->toPlainText().isEmpty());
        const QString line = find<QPlainTextEdit>(tab, "Memo2")->toPlainText();
        QVERIFY2(line.contains(QStringLiteral(" 发送数据：{01 03 00 00 00 01 84 0A }")), qPrintable(line));
        QVERIFY(line.endsWith(QStringLiteral("[1次]")));
        // The counter label updates on a poll, hence QTRY_COMPARE; it shows 0 bytes received and
        // the 8 bytes sent.
        QTRY_COMPARE(find<QLabel>(tab, "CounterPanel")->text(), QStringLiteral("收：0字节，发:8字节"));

        // A change of the counters shows at once, not at the next poll.
        find<QPushButton>(tab, "Button7")->click();
        QCOMPARE(find<QLabel>(tab, "CounterPanel")->text(), QStringLiteral("收：0字节，发:0字节"));
    }

    void controlButtonsShowTheirResults()
    {
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        // Every request the device receives is answered with a frame carrying word 0xE004 and the
        // single data byte 5, and that 5 is the state number Memo4 shows.
        device.respond = [](const QByteArray &) { return FrameBytes({}, 0xE004, QByteArray(1, '\x05')); };
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.pty.slavePath()));

        QWidget &tab = *find<QWidget>(window, "TabSheet3");
        find<QPushButton>(tab, "Button10")->click();
        // Button10 clicked with no state picked only raises a message.
        QCOMPARE(dialogs.messages, QStringList{"请选择一个状态!"});

        // Button9 reads the state over the link, and Memo4 shows the reply's number with its
        // description.
        find<QPushButton>(tab, "Button9")->click();
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo4")->toPlainText(),
                 QStringLiteral("DTU状态=5,在线状态，已登录到数据中心"));
    }

    void aScriptErrorOnTheControlTabIsShownOnce()
    {
        // The replacement script defines PrevCmd but no GetCmd, so looking up the state-read
        // command fails; the next init restores the full script.
        QVERIFY(writeScript(dir_.path(), "function PrevCmd(){ return \"\"; }\n"));
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QWidget &tab = *find<QWidget>(window, "TabSheet3");
        find<QPushButton>(tab, "Button9")->click();
        // There is exactly one error, and it names GetCmd. Memo4 stays empty, and Button9 is
        // enabled again afterwards, so a failed lookup does not leave the button stuck.
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains("GetCmd"));
        QVERIFY(find<QPlainTextEdit>(tab, "Memo4")->toPlainText().isEmpty());
        QVERIFY(find<QPushButton>(tab, "Button9")->isEnabled());
    }

    void theStateReadIsDisabledForThe7000Family()
    {
        // With "7000" as the CMD_GETPARAM word, the session opened below reports the 7000 family.
        QVERIFY(writeScript(dir_.path(), scriptWithGetParamWord("7000")));
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Before any link, Button9 starts out enabled.
        QVERIFY(find<QPushButton>(window, "Button9")->isEnabled());

        QVERIFY(openPort(window, device.pty.slavePath()));
        QVERIFY(window.session().family7000());
        // The window notices at its next activation.
        QWidget other;
        // Another widget takes activation so that bringing the window back is a real activation;
        // QTRY_ waits for the window system at each step.
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!window.isActiveWindow());
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(!find<QPushButton>(window, "Button9")->isEnabled());

        find<QPushButton>(window, "Button10")->click(); // another action ends; the button stays disabled
        QVERIFY(!find<QPushButton>(window, "Button9")->isEnabled());
    }

    // "ABCDE" 10,000 times takes most of a minute: while it runs, the send button reads
    // "停止发送" and stops it between two writes; the other controls wait.
    void aRepeatedSendCanBeStoppedFromItsButton()
    {
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.pty.slavePath()));
        QWidget &tab = *find<QWidget>(window, "TabSheet2");
        QTest::keyClicks(find<QPlainTextEdit>(tab, "Memo3"), "ABCDE");
        find<ChoiceCombo>(tab, "ComboBox2")->setChoiceText("10000");
        QPushButton *send = find<QPushButton>(tab, "Button8");

        bool stopShown = false, othersWaited = false;
        // The single-shot fires 300 ms in, while the first send->click() is still running. It
        // records whether the button reads as stop and is enabled and whether btRead is disabled,
        // then clicks send again to stop the run.
        QTimer::singleShot(300, &window, [&] {
            stopShown = send->text() == QStringLiteral("停止发送") && send->isEnabled();
            othersWaited = !find<QPushButton>(window, "btRead")->isEnabled();
            send->click();
        });
        QElapsedTimer clock;
        clock.start();
        send->click();
        // Returning within 5 s, far short of the full run, shows the second click ended the run;
        // the button then has its send caption back and is enabled.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(stopShown && othersWaited);
        QCOMPARE(send->text(), QStringLiteral("发送数据"));
        QVERIFY(send->isEnabled());
        // Fewer than 10000 × 5 = 50000 bytes were counted, so not every repeat went out.
        QVERIFY(window.session().counters().sent < 10000 * 5);
    }

    // "保存显示内容" writes the log pane and both dialogue displays into one text file; a file
    // that cannot be written is named in the error and nothing is lost.
    void theDisplaysCanBeSavedToAFile()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        // One line goes to each of the three displays before saving.
        window.frontend().addLog(QStringLiteral("日志一行"));
        window.frontend().addConsoleLine(Console::Transparent, QStringLiteral("透明一行"));
        window.frontend().addConsoleLine(Console::Control, QStringLiteral("控制一行"));
        dialogs.fileToSave = dir_.filePath("displays.txt");
        find<QAction>(window, "SaveDisplays")->trigger();
        QFile saved(dialogs.fileToSave);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        // Each expected piece is the tail of a section heading, a line break and that display's
        // line, so each line must sit directly below its own heading.
        for (const char *line :
             {"【日志】\n日志一行", "对话显示窗口】\n透明一行", "对话显示窗口】\n控制一行"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(text));
        QVERIFY(dialogs.errors.isEmpty());

        // The folder does not exist, so the write fails; the one error starts with the failure
        // prefix followed by the path.
        dialogs.fileToSave = dir_.filePath("no-such-folder/displays.txt");
        find<QAction>(window, "SaveDisplays")->trigger();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().startsWith("日志没有保存：" + dialogs.fileToSave));
    }

    // "追加日志到文件": while ticked, every line the window shows goes into the chosen file with
    // its date and time; unticked, or with no file chosen, nothing does.
    void linesAreAppendedToAChosenLogFile()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QAction *append = find<QAction>(window, "AppendLog");
        // fileToAppend is still empty here, so ticking is refused and the action stays unchecked.
        append->trigger(); // no file chosen
        QVERIFY(!append->isChecked());

        dialogs.fileToAppend = dir_.filePath("run.log");
        append->trigger();
        QVERIFY(append->isChecked());
        window.frontend().addLog(QStringLiteral("日志一行"));
        window.frontend().addConsoleLine(Console::Transparent, QStringLiteral("透明一行"));
        append->trigger();
        QVERIFY(!append->isChecked());
        window.frontend().addLog(QStringLiteral("之后一行"));

        QFile log(dialogs.fileToAppend);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after the last line break. Only the two lines
        // written while ticked may be present, so the one added after unticking must be absent.
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // Each line ends with a space and its text, with the date and time standing before them.
        QVERIFY2(lines.at(0).endsWith(" 日志一行") && lines.at(1).endsWith(" 透明一行"),
                 qPrintable(lines.join('|')));
        QVERIFY(dialogs.errors.isEmpty());
    }

    // A device that streams for a day must not grow the window's memory: each display keeps
    // only its most recent lines.
    void displaysKeepOnlyTheMostRecentLines_data()
    {
        // Each row names the display to fill: the log pane through addLog, the others through
        // addConsoleLine with the matching console.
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
        // Memo1 is found as a LogPane and cast to QPlainTextEdit, so all three displays are read
        // the same way.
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
