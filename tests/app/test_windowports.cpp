#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/portwatcher.h"
#include "app/ptydevice.h"
#include "app/recordingdialogs.h"
#include "app/transparenttab.h"
#include "app/windowtesting.h"
#include "link/serialsettings.h"
#include "protocol/frame.h"
#include "support/actingasnobody.h"
#include "support/sessiontestaccess.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
QColor groupColour(QWidget &tab)
{
    return find<QGroupBox>(tab, "GroupBox2")->palette().color(QPalette::Window);
}
} // namespace

// The serial controls of the first tab driven the way a person would, against a
// pseudo-terminal playing the device.
class TestWindowPorts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
        QVERIFY(writeScript(dir_.path(), PlainScript));
    }

    // The system's ports are listed once the window is up, with the start-up reload; the
    // device named in the field stays.
    void thePortListFillsOnceTheWindowIsUp()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QComboBox &device = *find<QComboBox>(window, "Edit1");
        QCOMPARE(device.count(), 0);
        device.setEditText(QStringLiteral("/dev/named-tty"));
        QTRY_VERIFY(!find<QTimer>(window, "Timer3")->isActive());
        QStringList listed;
        for (int i = 0; i < device.count(); ++i)
            listed << device.itemText(i);
        QCOMPARE(listed, AvailablePortNames());
        QCOMPARE(device.currentText(), QStringLiteral("/dev/named-tty"));
    }

    void aDeviceThatCannotOpenIsNamedInThePanel()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QWidget &tab = *find<QWidget>(window, "TabSheet1");
        QVERIFY(!openPort(window, QStringLiteral("/dev/nonexistent-tty")));
        QCOMPARE(find<QLabel>(window, "StatusPanel2")->text(),
                 QStringLiteral("/dev/nonexistent-tty打开失败"));
        QCOMPARE(find<QPushButton>(tab, "Button3")->text(), QStringLiteral("打开串口"));
        QCOMPARE(groupColour(tab), QColor(172, 196, 213));
        QCOMPARE(window.session().accessLevel(), 1);
    }

    // The panel keeps its text; the log pane says what to do about it.
    void aPortTheUserMayNotOpenExplainsTheGroup()
    {
        PseudoTerminal device; // root's alone, as some boards' /dev/ttyS* are
        QVERIFY(device.isValid());
        const QByteArray node = QFile::encodeName(device.slavePath());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        {
            if (geteuid() != 0)
                QSKIP("needs root, to act as a user without the permission");
            QVERIFY(::chown(node.constData(), 0, 0) == 0 && ::chmod(node.constData(), 0600) == 0);
            // A program killed earlier (a test's dtuctl) may have left its lock on this pty's
            // number (Qt names it after the path below /dev: LCK..pts_N). Qt's own stale-lock
            // check, as root, clears it, so the user below meets the device's mode and not a
            // lock file of root's that it may not remove.
            QLockFile stale("/var/lock/LCK.." + device.slavePath().mid(5).replace('/', '_'));
            if (stale.tryLock(0))
                stale.unlock();
            const ActingAsNobody nobody;
            QVERIFY(nobody.acting());
            QVERIFY(!openPort(window, device.slavePath()));
        }
        QCOMPARE(find<QLabel>(window, "StatusPanel2")->text(), device.slavePath() + "打开失败");
        QCOMPARE(window.session().portState().reason, QString("没有权限"));
        // The hint names the device's owner, group and mode; joining dialout would not help here.
        const QString log = find<LogPane>(window, "Memo1")->toPlainText();
        QVERIFY2(log.contains("当前用户无权访问该串口 " + device.slavePath() +
                              "（属主 root，属组 root，权限 0600）：请让管理员修改该设备的属组或权限") &&
                     !log.contains("dialout"),
                 qPrintable(log));
        QVERIFY(dialogs.errors.isEmpty() && dialogs.messages.isEmpty());
    }

    void openReceiveAndLoseThePort()
    {
        PseudoTerminal device;
        QVERIFY(device.isValid());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.slavePath()));
        QWidget &tab = *find<QWidget>(window, "TabSheet1");

        QCOMPARE(find<QLabel>(window, "StatusPanel2")->text(),
                 device.slavePath() + "打开成功,BaudRate=57600,参数=8N1");
        QCOMPARE(find<QPushButton>(tab, "Button3")->text(), QStringLiteral("关闭串口"));
        QCOMPARE(groupColour(tab), QColor(180, 220, 240));
        QCOMPARE(find<QWidget>(tab, "Panel16")->palette().color(QPalette::Window), QColor(180, 220, 240));

        // The poll sleeps while nothing arrives (no idle wake-ups)...
        QTRY_VERIFY(!find<QTimer>(window, "Timer1")->isActive());
        QTest::qWait(2 * ReceivePollIntervalMs);
        QVERIFY(!find<QTimer>(window, "Timer1")->isActive());

        // ...and unsolicited bytes arm it: they reach the transparent test 100 ms later; the
        // frame trace shows them too, since opening set the access level to 1.
        find<QCheckBox>(window, "CheckBox2")->click();
        device.send(QByteArray("A\0B", 3));
        QTRY_VERIFY(find<QPlainTextEdit>(window, "Memo2")
                        ->toPlainText()
                        .contains(QStringLiteral("收到数据：{41 00 42 }A")));
        QTRY_COMPARE(find<QLabel>(window, "CounterPanel")->text(), QStringLiteral("收：3字节，发:0字节"));
        QVERIFY(find<LogPane>(window, "Memo1")->toPlainText().contains(QStringLiteral("上行：41 00 42")));
        QTRY_VERIFY(!find<QTimer>(window, "Timer1")->isActive());

        // The adapter is pulled: the window shows the closed port and says so in the log.
        device.closeMaster();
        QTRY_COMPARE(find<QLabel>(window, "StatusPanel2")->text(), QStringLiteral("串口未打开"));
        QCOMPARE(find<QPushButton>(tab, "Button3")->text(), QStringLiteral("打开串口"));
        QCOMPARE(groupColour(tab), QColor(172, 196, 213));
        QVERIFY(find<LogPane>(window, "Memo1")->toPlainText().contains(QStringLiteral("串口已断开")));
    }

    void choosingAnotherRateClosesAnOpenPort()
    {
        PseudoTerminal device;
        QVERIFY(device.isValid());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.slavePath()));
        QWidget &tab = *find<QWidget>(window, "TabSheet1");

        QTest::keyClick(find<ChoiceCombo>(tab, "ComboBox1"), Qt::Key_Down);
        QCOMPARE(find<ChoiceCombo>(tab, "ComboBox1")->currentText(), QStringLiteral("115200"));
        QVERIFY(!window.session().portOpen());
        QTest::keyClick(find<ChoiceCombo>(tab, "ComboBox1"), Qt::Key_Up);
        QVERIFY(window.session().portOpen());
        QCOMPARE(find<QLabel>(window, "StatusPanel2")->text(),
                 device.slavePath() + "打开成功,BaudRate=57600,参数=8N1");
    }

    void aScriptErrorLeavesThePortAlone()
    {
        QVERIFY(writeScript(dir_.path(), "function PrevCmd(){ return \"\"; }\n"));
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        find<QPushButton>(window, "Button3")->click();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains("GetCmd"));
        QCOMPARE(find<QLabel>(window, "StatusPanel2")->text(), QStringLiteral("串口未打开"));
        QVERIFY(find<QPushButton>(window, "Button3")->isEnabled());
    }

    // A device command from the menu: the question, the frame on the wire, the answer in the
    // result panel and the log, with the window live during the wait.
    void resetFromTheMenu()
    {
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        device.respond = [](const QByteArray &) { return FrameBytes({}, 0x00F0, {}); };
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, device.pty.slavePath()));
        QVERIFY(find<QAction>(window, "N6")->isEnabled());

        bool disabledDuringWait = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (window.session().busy())
                disabledDuringWait = disabledDuringWait || !find<QAction>(window, "N1")->isEnabled();
        });
        probe.start(20);
        find<QAction>(window, "N6")->trigger();

        QCOMPARE(dialogs.questions, QStringList{"提示|真的要复位设备吗？"});
        QCOMPARE(find<QLabel>(window, "StatusPanel4")->text(), QStringLiteral("[复位设备成功]"));
        QVERIFY(find<LogPane>(window, "Memo1")->toPlainText().endsWith(QStringLiteral("[复位设备成功]")));
        QVERIFY(!device.chunks.isEmpty());
        QVERIFY(device.chunks.first().startsWith(QByteArray::fromHex("AA55")));
        QVERIFY(disabledDuringWait);
        QVERIFY(find<QAction>(window, "N1")->isEnabled());
    }

    void closingDuringAReplyWaitEndsItAndThenCloses()
    {
        PtyDevice silent;
        QVERIFY(silent.pty.isValid());
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(openPort(window, silent.pty.slavePath()));

        QTimer::singleShot(150, &window, [&] { window.close(); });
        QElapsedTimer clock;
        clock.start();
        find<QAction>(window, "N6")->trigger(); // waits up to 3 s for an acknowledgement that never comes
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(window.session().closing());
        QTRY_VERIFY(!window.isVisible());
    }

    void menuCommandsWithoutALinkComplain()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        find<QAction>(window, "N1")->trigger();
        QCOMPARE(dialogs.messages, QStringList{"数据通道未打开，请先打开串口或建立TCP链接"});
        QVERIFY(dialogs.questions.isEmpty());
    }

    // Adapters coming and going are reported by the folders that hold them, also when the
    // followed folder itself goes and comes back.
    void theWatcherSeesDevicesComeAndGo()
    {
        QTemporaryDir root;
        const QString folder = root.path() + "/by-id";
        QVERIFY(QDir().mkpath(folder));
        PortWatcher watcher;
        watcher.follow(folder + "/adapter");
        QSignalSpy changed(&watcher, &PortWatcher::changed);

        QVERIFY(QFile::link("/dev/null", folder + "/adapter"));
        QTRY_VERIFY(!changed.isEmpty());
        changed.clear();
        QVERIFY(QDir(folder).removeRecursively());
        QTRY_VERIFY(!changed.isEmpty());
        changed.clear();
        // The folder back, and other files coming and going in it, are no news of the device.
        QVERIFY(QDir().mkpath(folder));
        QFile other(folder + "/other");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QTest::qWait(300);
        QVERIFY(changed.isEmpty());
        QVERIFY(QFile::link("/dev/null", folder + "/adapter"));
        QTRY_VERIFY(!changed.isEmpty());
    }

    // The device behind a link vanishes and comes back as a new pseudo-terminal, as an adapter
    // pulled and plugged back in: the closed state is shown once, without error messages, and
    // the same device reopens with one click, or by itself when "自动重连" is ticked.
    void aLostPortComesBack_data()
    {
        QTest::addColumn<bool>("autoReconnect");
        QTest::newRow("one click") << false;
        QTest::newRow("自动重连") << true;
    }
    void aLostPortComesBack()
    {
        QFETCH(bool, autoReconnect);
        QTemporaryDir links;
        const QString path = links.path() + "/dtu";
        auto first = std::make_unique<PseudoTerminal>();
        QVERIFY(QFile::link(first->slavePath(), path));
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QWidget &tab = *find<QWidget>(window, "TabSheet1");
        QVERIFY(!find<QCheckBox>(tab, "AutoReconnect")->isChecked());
        find<QCheckBox>(tab, "AutoReconnect")->setChecked(autoReconnect);
        QVERIFY(openPort(window, path));
        Session &session = window.session();
        QSignalSpy states(&session, &Session::portStateChanged);

        first.reset();
        QVERIFY(QFile::remove(path));
        QTRY_COMPARE(states.count(), 1);
        QCOMPARE(states.at(0).at(0).value<PortState>().status, PortStatus::Lost);
        QCOMPARE(find<QLabel>(window, "StatusPanel2")->text(), QStringLiteral("串口未打开"));
        QCOMPARE(find<QPushButton>(tab, "Button3")->text(), QStringLiteral("打开串口"));
        QTest::qWait(350); // several receive polls on the lost port
        QCOMPARE(states.count(), 1);
        QCOMPARE(find<LogPane>(window, "Memo1")->toPlainText().count(QStringLiteral("串口已断开")), 1);
        QVERIFY(dialogs.errors.isEmpty() && dialogs.messages.isEmpty());

        PseudoTerminal second;
        QVERIFY(QFile::link(second.slavePath(), path));
        if (autoReconnect) {
            QTRY_VERIFY(session.portOpen());
        } else {
            QTest::qWait(200);
            QVERIFY(!session.portOpen());
            find<QPushButton>(tab, "Button3")->click();
        }
        QVERIFY(session.portOpen());
        QCOMPARE(find<QComboBox>(tab, "Edit1")->currentText(), path);
        QCOMPARE(find<QLabel>(window, "StatusPanel2")->text(), path + "打开成功,BaudRate=57600,参数=8N1");
        SessionTestAccess::serial(session).write("ok");
        QTRY_VERIFY(second.receive().endsWith("ok"));
        QVERIFY(dialogs.errors.isEmpty() && dialogs.messages.isEmpty());
    }

    // The menu's listener shows what arrives on its port in the log pane, and lets the port go
    // when it is unticked.
    void theCentreListenerLogsWhatArrives()
    {
        quint16 port = 0;
        {
            QTcpServer probe; // a port that is free now
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        QVERIFY(!find<QAction>(window, "CentreListen")->isChecked());
        find<QSpinBox>(window, "CentrePort")->setValue(port);
        find<QAction>(window, "CentreListen")->trigger();
        QVERIFY(find<QAction>(window, "CentreListen")->isChecked());
        QVERIFY(!find<QSpinBox>(window, "CentrePort")->isEnabled());

        QTcpSocket dtu;
        dtu.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(dtu.waitForConnected(3000));
        dtu.write("AB\r");
        QTRY_VERIFY(find<LogPane>(window, "Memo1")->toPlainText().contains(": 41 42 0D |AB.|"));

        find<QAction>(window, "CentreListen")->trigger();
        QVERIFY(find<QSpinBox>(window, "CentrePort")->isEnabled());
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!late.waitForConnected(1000));
        QVERIFY(dialogs.errors.isEmpty() && dialogs.messages.isEmpty());
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestWindowPorts)
#include "test_windowports.moc"
