/*
 * Drives the session's connection over real links, with a pseudo-terminal playing the serial
 * device and a QTcpServer playing the TCP maintenance port. ConnectionRig builds on LinkRig and
 * replaces the script's GetCmd and PrevCmd, so each test chooses the CMD_GETPARAM word. It also
 * points the definition store at a temporary main.txt, where opening the port can write its
 * Comport key. The tests check what opening, failing, losing and closing the port shows and
 * records: panel text, access level, active channel, Family7000, the stored key and the port
 * signals. They also check what a TCP connection sends, sets up and holds back while the link is
 * busy or the window is closing.
 */
#include "linkrig.h"
#include "pseudoterminal.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// Lets QSignalSpy arguments be turned back into a PortState with value<PortState>().
Q_DECLARE_METATYPE(PortState)

// The real links under the connection; the script gives CMD_GETPARAM the word a test chooses
// and E001 for every other name.
struct ConnectionRig : LinkRig {
    QTemporaryDir dir;

    // Without an argument the script gives E001 for CMD_GETPARAM as well as for every other name.
    explicit ConnectionRig(const QString &getParam = "E001")
    {
        setGetParam(getParam);
        script.evaluate("function PrevCmd(){ return ''; }");
        // A loaded definition file, so that opening the port has somewhere to store its keys.
        store.mainDocument = Json::object();
        store.currentPath = dir.filePath("main.txt");
    }
    // The serial device stored in the definition file; empty while nothing was stored.
    QString storedComport() const
    {
        QFile file(store.currentPath);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // Gives an empty string both when the file is missing and when it has no Comport member.
        return QJsonDocument::fromJson(file.readAll()).object().value("Comport").toString();
    }
    void setGetParam(const QString &word)
    {
        // For example, setGetParam("7000") makes GetCmd('CMD_GETPARAM') return '7000' and GetCmd
        // of any other name return 'E001'.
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

        // The first OpenPort with these settings opens the port; a second call with the same
        // settings closes it.
        const PortState opened = rig.session.OpenPort(settings);
        QCOMPARE(shown(opened), (PortShown{true, pty.slavePath() + "打开成功,BaudRate=57600,参数=8N1"}));
        QCOMPARE(opened.buttonCaption(), QString("关闭串口"));
        QVERIFY(rig.serial.isOpen());
        QCOMPARE(rig.storedComport(), pty.slavePath());
        // Opening raises the access level to 1 and records the main channel.
        QCOMPARE(rig.state.AccessLevel, 1);
        QCOMPARE(rig.state.ActiveChannel, rig.state.MainChannel);
        QCOMPARE(pty.receive(), QByteArray()); // the extended tab is hidden: no channel frame

        const PortState closed = rig.session.OpenPort(settings);
        QCOMPARE(shown(closed), (PortShown{false, "串口未打开"}));
        QCOMPARE(closed.buttonCaption(), QString("打开串口"));
        QVERIFY(!rig.serial.isOpen());
        // Closing the port keeps the Comport that opening stored.
        QCOMPARE(rig.storedComport(), pty.slavePath());
        // One portStateChanged signal for each toggle.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rig.connection.portState(), closed);
    }

    void defaultPanelText()
    {
        const SerialSettings settings{"COM1", "57600", "8N1"};
        // The panel text is built from the settings. A failure's error text is not part of it, and
        // a lost port reads as not open.
        QCOMPARE((PortState{PortStatus::Opened, settings, {}}.panelText()),
                 QString("COM1打开成功,BaudRate=57600,参数=8N1"));
        QCOMPARE((PortState{PortStatus::Failed, settings, "no such file"}.panelText()),
                 QString("COM1打开失败"));
        QCOMPARE((PortState{PortStatus::Lost, settings, {}}.panelText()), QString("串口未打开"));
    }

    void family7000FollowsTheScript_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("family7000");
        QTest::newRow("7000") << "7000" << true;
        QTest::newRow("E001") << "E001" << false;
        // Only the exact word 7000 sets the flag; "70001" does not.
        QTest::newRow("7000 with more") << "70001" << false;
    }
    void family7000FollowsTheScript()
    {
        QFETCH(QString, word);
        QFETCH(bool, family7000);
        ConnectionRig rig(word);
        // The flag starts at the opposite value, so the test sees it set either way. The path
        // below cannot be opened, so the flag follows the script even when opening fails.
        rig.state.Family7000 = !family7000;
        rig.connection.OpenPort({"/dev/dtuconf-no-such-device", "57600", "8N1"});
        QCOMPARE(rig.state.Family7000, family7000);
    }

    void failedOpenStillRaisesTheAccessLevel()
    {
        ConnectionRig rig;
        rig.state.ExtendedTabVisible = true;
        // Even when the open fails, the level goes to 1 and the main channel is recorded, but no
        // Comport is stored.
        const PortState state = rig.session.OpenPort({"/dev/dtuconf-no-such-device", "57600", "8N1"});
        QCOMPARE(shown(state), (PortShown{false, "/dev/dtuconf-no-such-device打开失败"}));
        QCOMPARE(state.buttonCaption(), QString("打开串口"));
        QCOMPARE(rig.state.AccessLevel, 1);
        QCOMPARE(rig.state.ActiveChannel, rig.state.MainChannel); // recorded, nothing to send on
        QVERIFY(rig.storedComport().isEmpty());
    }

    void failingSettingsStoreIsIgnored()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        // The definition file cannot be written: its folder is a file.
        QFile blocker(rig.dir.filePath("folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A plain file named "folder" makes folder/main.txt impossible to write, yet the port
        // still opens.
        rig.store.currentPath = rig.dir.filePath("folder/main.txt");
        QVERIFY(rig.session.OpenPort({pty.slavePath(), "57600", "8N1"}).open());
        QVERIFY(rig.serial.isOpen());
    }

    void scriptErrorLeavesThePortAlone()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        const SerialSettings settings{pty.slavePath(), "57600", "8N1"};
        QVERIFY(rig.connection.OpenPort(settings).open());
        QSignalSpy changed(&rig.connection, &Connection::portStateChanged);

        // Once GetCmd throws, OpenPort lets the ScriptError out before it changes anything: no
        // signal, and the level, Family7000 and the port stay as they were.
        rig.script.evaluate("function GetCmd(name){ throw new Error('broken script'); }");
        rig.state.AccessLevel = 0;
        rig.state.Family7000 = true;
        QVERIFY_THROWS_EXCEPTION(ScriptError, rig.connection.OpenPort(settings));
        QVERIFY(rig.serial.isOpen());
        QVERIFY(rig.connection.portState().open());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(rig.state.AccessLevel, 0);
        QVERIFY(rig.state.Family7000);

        // Closed the same way: the broken script cannot open it either.
        rig.serial.close();
        // The script is also asked before opening, so a port closed directly on the link stays
        // closed.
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
        // Plays the device on the master side: only when exactly the channel-select frame has
        // arrived does it send its reply frame.
        QSocketNotifier device(pty.masterFd(), QSocketNotifier::Read);
        connect(&device, &QSocketNotifier::activated, [&] {
            if (pty.receive() == QByteArray::fromHex("AA550005E050010136"))
                pty.send(QByteArray::fromHex("AA55000400F000F4"));
        });

        QVERIFY(rig.connection.OpenPort({pty.slavePath(), "57600", "8N1"}).open());
        // receive() returns everything written so far, so this proves that the channel frame was
        // the only one sent.
        QCOMPARE(pty.receive(), QByteArray::fromHex("AA550005E050010136"));
        QCOMPARE(rig.state.ActiveChannel, 1);
        // The reply was taken by the collector waiting for it, so nothing is left in the serial
        // link's buffer.
        QCOMPARE(rig.serial.takeAvailable(), QByteArray()); // the acknowledgement was the collector's
    }

    void lostPortShowsClosedAndLogs()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        ConnectionRig rig;
        QVERIFY(rig.connection.OpenPort({pty.slavePath(), "57600", "8N1"}).open());
        QSignalSpy changed(&rig.connection, &Connection::portStateChanged);

        // Closing the master side makes the link lose the port. QTRY waits for the single Lost
        // state, which is also logged once.
        pty.closeMaster();
        QTRY_COMPARE(changed.count(), 1);
        const PortState state = changed.at(0).at(0).value<PortState>();
        QCOMPARE(shown(state), (PortShown{false, "串口未打开"}));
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
        QSignalSpy label(&rig.connection, &Connection::tcpStateChanged);
        const auto labelAt = [&label](qsizetype i) {
            return TcpLabelText(label.at(i).at(0).value<TcpLinkState>());
        };

        rig.connection.connectTcp({"127.0.0.1", server.serverPort(), "908172"});
        QTRY_COMPARE(rig.state.AccessLevel, 1);
        // Channel 1 is only recorded here, because no channel frame goes over TCP.
        QTRY_COMPARE(rig.state.ActiveChannel, 1); // recorded only: nothing is sent over TCP
        QVERIFY(rig.links.tcpConnected() && !rig.links.serialOpen());
        // Two labels: connecting, then connected.
        QCOMPARE(label.count(), 2);
        QCOMPARE(labelAt(1), QString("TCP维护端口连接成功"));
        QVERIFY(rig.ui.scriptErrors.isEmpty());

        QTRY_VERIFY(server.hasPendingConnections());
        QTcpSocket *device = server.nextPendingConnection();
        // The short wait lets the bytes arrive; the first thing the device receives is the
        // password, and nothing more.
        QTest::qWait(50);
        QCOMPARE(device->readAll(), QByteArray("908172"));

        rig.connection.disconnectTcp();
        QTRY_COMPARE(labelAt(label.size() - 1), QString("TCP维护端口连接失败"));
        QVERIFY(!rig.links.anyOpen());
    }

    // dtuctl's connection: waited for, with the session's own limit, until it is set up or failed.
    void aTcpConnectionIsWaitedFor_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        QTest::newRow("connected") << true << int(TcpConnectOutcome::Result::Connected) << QString();
        // The server is closed after its port is taken, so the connection is refused and the
        // reason is the socket's own error text.
        QTest::newRow("refused") << false << int(TcpConnectOutcome::Result::Failed)
                                 << SocketErrorText(QAbstractSocket::ConnectionRefusedError);
    }
    void aTcpConnectionIsWaitedFor()
    {
        QFETCH(bool, listening);
        QFETCH(int, result);
        QFETCH(QString, reason);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        if (!listening)
            server.close();
        ConnectionRig rig;

        // ConnectTcpAndWait returns once the connection is set up or has failed. The access level
        // is 1 only when it connected.
        const TcpConnectOutcome outcome = rig.session.ConnectTcpAndWait({"127.0.0.1", port, "908172"});
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.reason, reason);
        QCOMPARE(rig.session.tcpConnected(), listening);
        // Once connected, the connection's own set-up has run.
        QCOMPARE(rig.session.accessLevel(), listening ? 1 : 0);
    }

    // The channel selection after a TCP connection runs as an action of its own; while
    // something runs on the link, or the window is closing, it is left to the next read.
    void tcpChannelSelectionIsGuarded_data()
    {
        // -1 means nothing runs; other values are LinkActivity kinds.
        QTest::addColumn<int>("running"); // what runs on the link meanwhile, -1 nothing
        QTest::addColumn<bool>("closing");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("busyDuringSelect");
        QTest::newRow("the link is free") << -1 << false << 1 << true;
        QTest::newRow("an action runs") << int(LinkActivity::Kind::Action) << false << -1 << false;
        QTest::newRow("a reply is awaited") << int(LinkActivity::Kind::Collecting) << false << -1 << false;
        QTest::newRow("the window is closing") << -1 << true << -1 << false;
    }
    void tcpChannelSelectionIsGuarded()
    {
        QFETCH(int, running);
        QFETCH(bool, closing);
        QFETCH(int, channel);
        QFETCH(bool, busyDuringSelect);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        ConnectionRig rig;
        rig.state.ExtendedTabVisible = true;
        rig.state.ActiveChannel = 0;
        rig.state.AppClosing = closing;
        std::optional<LinkActivity::Scope> meanwhile;
        // The scope stays in the optional until the test returns, so the chosen activity lasts
        // through the whole connection.
        if (running >= 0)
            meanwhile.emplace(rig.state.Activity, LinkActivity::Kind(running));
        // busyChanged fires twice, busy and then free, only when the channel selection actually
        // runs as an action.
        QSignalSpy busy(&rig.session, &Session::busyChanged);

        rig.connection.connectTcp({"127.0.0.1", server.serverPort(), "908172"});
        QTRY_COMPARE(rig.state.AccessLevel, 1); // the set-up ran, in one go
        // When the selection is held back, ActiveChannel becomes -1 instead of staying 0, which
        // leaves the selection to the next read.
        QCOMPARE(rig.state.ActiveChannel, channel);
        QCOMPARE(busy.count() == 2, busyDuringSelect); // busy, then free again
        QVERIFY(rig.ui.scriptErrors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
