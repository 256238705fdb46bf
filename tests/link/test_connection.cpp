#include "linkrig.h"
#include "pseudoterminal.h"

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

Q_DECLARE_METATYPE(PortState)

// The real links under the connection; the script gives CMD_GETPARAM the word a test chooses
// and E001 for every other name.
struct ConnectionRig : LinkRig {
    QList<SerialSettings> stored;

    explicit ConnectionRig(const QString &getParam = "E001")
    {
        setGetParam(getParam);
        script.evaluate("function PrevCmd(){ return ''; }");
        connection.onPortOpened = [this](const SerialSettings &settings) { stored.append(settings); };
    }
    void setGetParam(const QString &word)
    {
        script.evaluate(
            QStringLiteral("function GetCmd(name){ return name == 'CMD_GETPARAM' ? '%1' : 'E001'; }")
                .arg(word));
    }
};

class TestConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openPortTogglesThePort()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        QSignalSpy changed(&rig.connection, &Connection::portStateChanged);
        const SerialSettings settings{pty.slavePath(), "57600", "8N1"};

        const PortState opened = rig.connection.OpenPort(settings);
        QCOMPARE(opened, (PortState{true, pty.slavePath() + "打开成功,BaudRate=57600,参数=8N1"}));
        QCOMPARE(opened.buttonCaption(), QString("关闭串口"));
        QVERIFY(rig.serial.isOpen());
        QCOMPARE(rig.stored.size(), 1);
        QCOMPARE(rig.stored.at(0).deviceName, pty.slavePath());
        QCOMPARE(rig.state.AccessLevel, 1);
        QCOMPARE(rig.state.ActiveChannel, rig.state.MainChannel);
        QCOMPARE(pty.receive(), QByteArray()); // the extended tab is hidden: no channel frame

        const PortState closed = rig.connection.OpenPort(settings);
        QCOMPARE(closed, (PortState{false, "串口未打开"}));
        QCOMPARE(closed.buttonCaption(), QString("打开串口"));
        QVERIFY(!rig.serial.isOpen());
        QCOMPARE(rig.stored.size(), 1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rig.connection.portState(), closed);
    }

    void defaultPanelText()
    {
        const SerialSettings settings{"COM1", "57600", "8N1"};
        QCOMPARE(PortOpenedText(settings), QString("COM1打开成功,BaudRate=57600,参数=8N1"));
        QCOMPARE(PortFailedText(settings), QString("COM1打开失败"));
    }

    void family7000FollowsTheScript_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("family7000");
        QTest::newRow("7000") << "7000" << true;
        QTest::newRow("E001") << "E001" << false;
        QTest::newRow("7000 with more") << "70001" << false;
    }
    void family7000FollowsTheScript()
    {
        QFETCH(QString, word);
        QFETCH(bool, family7000);
        ConnectionRig rig(word);
        rig.state.Family7000 = !family7000;
        rig.connection.OpenPort({"/dev/dtuconf-no-such-device", "57600", "8N1"});
        QCOMPARE(rig.state.Family7000, family7000);
    }

    void failedOpenStillRaisesTheAccessLevel()
    {
        ConnectionRig rig;
        rig.state.ExtendedTabVisible = true;
        const PortState state = rig.connection.OpenPort({"/dev/dtuconf-no-such-device", "57600", "8N1"});
        QCOMPARE(state, (PortState{false, "/dev/dtuconf-no-such-device打开失败"}));
        QCOMPARE(state.buttonCaption(), QString("打开串口"));
        QCOMPARE(rig.state.AccessLevel, 1);
        QCOMPARE(rig.state.ActiveChannel, rig.state.MainChannel); // recorded, nothing to send on
        QVERIFY(rig.stored.isEmpty());
    }

    void failingSettingsStoreIsIgnored()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        rig.connection.onPortOpened = [](const SerialSettings &) { throw std::runtime_error("disk full"); };
        QVERIFY(rig.connection.OpenPort({pty.slavePath(), "57600", "8N1"}).open);
        QVERIFY(rig.serial.isOpen());
    }

    void scriptErrorLeavesThePortAlone()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        const SerialSettings settings{pty.slavePath(), "57600", "8N1"};
        QVERIFY(rig.connection.OpenPort(settings).open);
        QSignalSpy changed(&rig.connection, &Connection::portStateChanged);

        rig.script.evaluate("function GetCmd(name){ throw new Error('broken script'); }");
        rig.state.AccessLevel = 0;
        rig.state.Family7000 = true;
        QVERIFY_THROWS_EXCEPTION(ScriptError, rig.connection.OpenPort(settings));
        QVERIFY(rig.serial.isOpen());
        QVERIFY(rig.connection.portState().open);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(rig.state.AccessLevel, 0);
        QVERIFY(rig.state.Family7000);

        // Closed the same way: the broken script cannot open it either.
        rig.serial.close();
        QVERIFY_THROWS_EXCEPTION(ScriptError, rig.connection.OpenPort(settings));
        QVERIFY(!rig.serial.isOpen());
    }

    // With the extended tab shown, opening the port switches the device to the main channel.
    void openingSelectsTheMainChannel()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        rig.state.ExtendedTabVisible = true;
        rig.state.ActiveChannel = 0;
        QSocketNotifier device(pty.masterFd(), QSocketNotifier::Read);
        connect(&device, &QSocketNotifier::activated, [&] {
            if (pty.receive() == QByteArray::fromHex("AA550005E050010136"))
                pty.send(QByteArray::fromHex("AA55000400F000F4"));
        });

        QVERIFY(rig.connection.OpenPort({pty.slavePath(), "57600", "8N1"}).open);
        QCOMPARE(pty.receive(), QByteArray::fromHex("AA550005E050010136"));
        QCOMPARE(rig.state.ActiveChannel, 1);
        QCOMPARE(rig.serial.takeAvailable(), QByteArray()); // the acknowledgement was the collector's
    }

    void lostPortShowsClosedAndLogs()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        QVERIFY(rig.connection.OpenPort({pty.slavePath(), "57600", "8N1"}).open);
        QSignalSpy changed(&rig.connection, &Connection::portStateChanged);

        pty.closeMaster();
        QTRY_COMPARE(changed.count(), 1);
        const PortState state = changed.at(0).at(0).value<PortState>();
        QCOMPARE(state, (PortState{false, "串口未打开"}));
        QCOMPARE(rig.connection.portState(), state);
        QCOMPARE(rig.ui.log, QStringList{"串口已断开"});
        QVERIFY(!rig.links.anyOpen());
    }

    void tcpConnectionResetsLevelAndChannel()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        ConnectionRig rig;
        // The TCP path never asks the script for CMD_GETPARAM.
        rig.script.evaluate("function GetCmd(name){ throw new Error('not for TCP'); }");
        rig.state.ExtendedTabVisible = true;
        rig.state.ActiveChannel = 0;
        QSignalSpy label(&rig.connection, &Connection::tcpLabelChanged);

        rig.connection.connectTcp({"127.0.0.1", server.serverPort(), "908172"});
        QTRY_COMPARE(rig.state.AccessLevel, 1);
        QTRY_COMPARE(rig.state.ActiveChannel, 1); // recorded only: nothing is sent over TCP
        QVERIFY(rig.links.tcpConnected() && !rig.links.serialOpen());
        QCOMPARE(label.count(), 2);
        QCOMPARE(label.at(1).at(0).toString(), QString("TCP维护端口连接成功"));
        QVERIFY(rig.ui.scriptErrors.isEmpty());

        QTRY_VERIFY(server.hasPendingConnections());
        QTcpSocket *device = server.nextPendingConnection();
        QTest::qWait(50);
        QCOMPARE(device->readAll(), QByteArray("908172"));

        rig.connection.disconnectTcp();
        QTRY_COMPARE(label.last().at(0).toString(), QString("TCP维护端口连接失败"));
        QVERIFY(!rig.links.anyOpen());
    }

    // The channel selection after a TCP connection goes through the owner's guard; while a
    // reply wait owns the link, or the window is closing, it is left to the next read.
    void tcpChannelSelectionIsGuarded_data()
    {
        QTest::addColumn<bool>("guardRuns");
        QTest::addColumn<bool>("replyWait");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<int>("guardCalls");
        QTest::addColumn<int>("channel");
        QTest::newRow("the guard runs it") << true << false << false << 1 << 1;
        QTest::newRow("the guard refuses") << false << false << false << 1 << -1;
        QTest::newRow("a reply is awaited") << true << true << false << 0 << -1;
        QTest::newRow("the window is closing") << true << false << true << 0 << -1;
    }
    void tcpChannelSelectionIsGuarded()
    {
        QFETCH(bool, guardRuns);
        QFETCH(bool, replyWait);
        QFETCH(bool, closing);
        QFETCH(int, guardCalls);
        QFETCH(int, channel);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        ConnectionRig rig;
        rig.state.ExtendedTabVisible = true;
        rig.state.ActiveChannel = 0;
        rig.state.ReplyWaitActive = replyWait;
        rig.state.AppClosing = closing;
        int calls = 0;
        rig.connection.runExchange = [&](const std::function<void()> &select) {
            ++calls;
            if (guardRuns)
                select();
        };

        rig.connection.connectTcp({"127.0.0.1", server.serverPort(), "908172"});
        QTRY_COMPARE(rig.state.AccessLevel, 1); // the set-up ran, in one go
        QCOMPARE(calls, guardCalls);
        QCOMPARE(rig.state.ActiveChannel, channel);
        QVERIFY(rig.ui.scriptErrors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
