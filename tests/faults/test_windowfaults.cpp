/*
 * Drives the whole main window against a pseudo-terminal device and a script whose PrevCmd can be
 * made to fail once. Each row arms one fault, either in the device's first reply or in the script,
 * then clicks "Button9" on the "TabSheet3" tab. It checks the tab's "Memo4" line, or the one error
 * recorded by RecordingDialogs. It then checks that the session is free and the button enabled,
 * drains stray bytes, and clicks again, expecting the healthy status line.
 */
#include "app/controltab.h"
#include "app/mainwindow.h"
#include "app/ptydevice.h"
#include "app/recordingdialogs.h"
#include "app/windowtesting.h"
#include "protocol/frame.h"
#include "support/sessiontestaccess.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The same faults seen from the window: "读DTU状态" on the control tab ends with its line or
// one message box, the window's sending controls come back, and the next click reads the state.
// The session-level cases are in test_hostilescripts.cpp and test_replyfaults.cpp.

namespace
{

// PrevCmd misbehaves once when the test names a fault.
const QByteArray HostileScript =
    "var fault = \"\";\n"
    "function PrevCmd() {\n"
    "  var f = fault;\n"
    "  fault = \"\";\n"
    "  if (f == \"loop\")\n"
    "    for (;;) {}\n"
    "  if (f == \"huge throw\")\n"
    "    throw new Error(\"hostile \" + \"0\".repeat(4 << 20));\n"
    "  return \"\";\n"
    "}\n"
    "function GetCmd(n) { return n == \"CMD_GETPARAM\" ? \"0000\" : \"E005\"; }\n";

// The status reply the device gives once its one fault is spent; HealthyLine is the text the
// control tab must show for it.
const QByteArray HealthyStatus = FrameBytes({}, 0xE004, QByteArray(1, '\x05'));
const QString HealthyLine = QStringLiteral("DTU状态=5,在线状态，已登录到数据中心");

// Stream and CutShort shape the device's first reply; ScriptLoops and ScriptThrowsMegabytes arm
// PrevCmd and leave the device healthy.
enum class Fault { Stream, CutShort, ScriptLoops, ScriptThrowsMegabytes };

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestWindowFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each row: the script is written into the one temporary directory, which is made
    // current before the window is built.
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
        QVERIFY(writeScript(dir_.path(), HostileScript));
    }

    void theStatusReadEndsAndTheWindowStaysUsable_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("line");  // the control tab's line; empty for none
        QTest::addColumn<QString>("error"); // how the one message box begins; empty for none
        QTest::newRow("endless stream") << Fault::Stream << "DTU状态读取失败，参数错误！" << QString();
        QTest::newRow("cut short") << Fault::CutShort << "DTU状态读取失败，返回帧校验错误！" << QString();
        QTest::newRow("PrevCmd loops") << Fault::ScriptLoops << QString() << "脚本运行超时，已被中止";
        QTest::newRow("PrevCmd throws megabytes")
            << Fault::ScriptThrowsMegabytes << QString() << "Error: hostile 0000";
    }
    void theStatusReadEndsAndTheWindowStaysUsable()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, line);
        QFETCH(QString, error);

        PtyDevice device;
        QVERIFY(device.pty.isValid());
        QTimer stream;
        stream.setInterval(5);
        QObject::connect(&stream, &QTimer::timeout, [&] { device.pty.send(QByteArray(1024, 'x')); });
        bool faulty = true;
        // The request bytes are ignored: only the first reply can be faulty. For script faults
        // that first reply is already the healthy one.
        device.respond = [&](const QByteArray &) {
            if (!faulty)
                return HealthyStatus;
            faulty = false;
            if (fault == Fault::Stream) {
                stream.start();
                return QByteArray("x");
            }
            return fault == Fault::CutShort ? HealthyStatus.left(HealthyStatus.size() - 1) : HealthyStatus;
        };

        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.pty.slavePath()));
        // The script's own global is set through the session's script host, after the port opens,
        // so only the clicked read meets the fault.
        if (fault == Fault::ScriptLoops)
            SessionTestAccess::script(window.session()).evaluate("fault = \"loop\";");
        if (fault == Fault::ScriptThrowsMegabytes)
            SessionTestAccess::script(window.session()).evaluate("fault = \"huge throw\";");

        QWidget &tab = *find<QWidget>(window, "TabSheet3");
        find<QPushButton>(tab, "Button9")->click();
        stream.stop();
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo4")->toPlainText(), line);
        if (error.isEmpty()) {
            QCOMPARE(dialogs.errors, QStringList{});
        } else {
            QCOMPARE(dialogs.errors.size(), 1);
            // Only the first 200 characters are printed on failure, since the thrown text can be
            // megabytes long.
            QVERIFY2(dialogs.errors.first().startsWith(error), qPrintable(dialogs.errors.first().left(200)));
            // However large the thrown text, the dialog gets at most MaxActionErrorLength + 1
            // characters.
            QVERIFY(dialogs.errors.first().size() <= MaxActionErrorLength + 1);
        }

        QVERIFY(!window.session().busy());
        QVERIFY(find<QPushButton>(tab, "Button9")->isEnabled());
        // What the stream left on the line belongs to no reply.
        QTest::qWait(300);
        // Repeats until a poll finds nothing, so no leftover bytes can be taken as the second
        // click's reply.
        while (!SessionTestAccess::serial(window.session()).takeAvailable().isEmpty())
            QTest::qWait(100);
        // Cleared so the comparison sees only what the second click writes.
        find<QPlainTextEdit>(tab, "Memo4")->clear();
        find<QPushButton>(tab, "Button9")->click();
        QCOMPARE(find<QPlainTextEdit>(tab, "Memo4")->toPlainText(), HealthyLine);
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestWindowFaults)
#include "test_windowfaults.moc"
