// The real core on the TCP maintenance link alone: dtusim listening on a loopback port.

#include "consoles/controlconsole.h"
#include "params/reading.h"
#include "protocol/devicecommands.h"
#include "simvalues.h"
#include "support/dtusimprocess.h"
#include "toolrig.h"

#include <QTest>

namespace
{
struct TcpBench {
    DtuSimProcess sim;
    ToolRig tool;

    bool start(const QStringList &extra = {})
    {
        // The examples are loaded only once the simulator has started. Extra arguments such as
        // {"--password", "s3cret"} go after the TCP ones.
        return sim.start(
                   simDeviceArguments(sim.workDir.path(), QStringList{"--tcp", "127.0.0.1:0"} + extra)) &&
               tool.loadExamples();
    }
};
} // namespace

class TestTcpIntegration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs the password dtusim is started with and the one the tool sends; admitted says
    // whether dtusim should answer.
    void passwordGoesFirst_data()
    {
        QTest::addColumn<QString>("devicePassword");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("default password") << "908172"
                                          << "908172" << true;
        QTest::newRow("the device's own password") << "s3cret"
                                                   << "s3cret" << true;
        QTest::newRow("wrong password") << "908172"
                                        << "000000" << false;
    }
    void passwordGoesFirst()
    {
        QFETCH(QString, devicePassword);
        QFETCH(QString, password);
        QFETCH(bool, admitted);
        TcpBench bench;
        QVERIFY(bench.start({"--password", devicePassword}));
        ToolRig &tool = bench.tool;

        // The settings are built here instead of calling ToolRig::connectTcp, because that helper
        // always sends the default password.
        tool.connection.connectTcp(TcpSettings{"127.0.0.1", bench.sim.tcpPort, password});
        // The socket connects before the password is judged, so a wrong password still shows the
        // connected label first.
        QVERIFY(QTest::qWaitFor([&] { return tool.tcpLabels.contains(TcpConnectedText); }, 5000));
        if (!admitted) {
            // dtusim closes a connection whose first bytes are not its password.
            QVERIFY(QTest::qWaitFor([&] { return !tool.tcp.isConnected(); }, 5000));
            // A refused password ends the label history with the failed label once dtusim drops
            // the socket.
            QCOMPARE(tool.tcpLabels, (QStringList{TcpConnectingText, TcpConnectedText, TcpFailedText}));
            QVERIFY(!tool.links.anyOpen());
            return;
        }
        // The access level is set by the connection's own set-up, which runs queued after the
        // connected signal, so it has to be waited for.
        QVERIFY(QTest::qWaitFor([&] { return tool.state.AccessLevel == 1; }, 2000));
        QCOMPARE(tool.tcpLabels, (QStringList{TcpConnectingText, TcpConnectedText}));

        // Only a connection that gave the right password first gets answers.
        ControlConsole(tool.ex).ReadStatus();
        QCOMPARE(tool.ui.control, QStringList{"DTU状态=2,待机状态"});
        QVERIFY(tool.tcp.isConnected());

        tool.connection.disconnectTcp();
        QVERIFY(QTest::qWaitFor([&] { return !tool.tcp.isConnected(); }, 5000));
        // A disconnect asked for by hand also ends on the failed label.
        QCOMPARE(tool.tcpLabels.last(), TcpFailedText);
    }

    void statusAndParameterReadOverTcpAlone()
    {
        TcpBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        QVERIFY(tool.connectTcp(bench.sim.tcpPort));
        // The serial port stays closed, so every exchange below goes over TCP alone.
        QVERIFY(!tool.serial.isOpen());
        // The channel is recorded, not sent, over TCP.
        QCOMPARE(tool.state.ActiveChannel, tool.state.MainChannel);
        QCOMPARE(tool.framesSent(CmdSelectChannel), 0);

        ControlConsole console(tool.ex);
        console.ReadStatus();
        console.ReadVersion();
        QCOMPARE(tool.ui.control,
                 (QStringList{"DTU状态=2,待机状态", "DTU版本号=DTUSIM V1.0", "IMEI=861234567890123"}));

        const ReadOutcome outcome = ReadMainTable(tool.ex, tool.tables);
        QVERIFY(outcome.ok());
        QCOMPARE(tool.ui.panel, QString("[参数读取完毕]"));
        QCOMPARE(tool.logLines(), QStringList{"[参数读取完毕]"});
        QString mismatch;
        // Compares the read rows with the simulator's values and fills mismatch with the text that
        // is shown if they differ.
        QVERIFY2(showsDeviceValues(tool, TableKind::Main, &mismatch), qPrintable(mismatch));
    }

    void workModeSwitchNeedsTheSerialPort()
    {
        TcpBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        QVERIFY(tool.connectTcp(bench.sim.tcpPort));
        // A marker value, so the test can see that the refused switch left the panel untouched.
        tool.ui.panel = "-";

        // With only TCP up, the switch returns LinkClosed before anything is sent: no frame, no
        // log line, no message, and WorkMode keeps 0.
        QCOMPARE(SwitchWorkMode(tool.ex, 1), FrameResult::LinkClosed);
        QCOMPARE(tool.framesSent(CmdSwitchWorkMode), 0);
        QCOMPARE(tool.ui.panel, QString("-"));
        QCOMPARE(tool.logLines(), QStringList{});
        QCOMPARE(tool.ui.messages, QStringList{});
        QCOMPARE(tool.state.WorkMode, quint8(0));
    }
};

QTEST_GUILESS_MAIN(TestTcpIntegration)
#include "test_tcp_integration.moc"
