// The real core on the serial link: dtusim on a pseudo-terminal, opened through the connection
// like the window's "打开串口", with the example script and definition files.

#include "consoles/controlconsole.h"
#include "protocol/devicecommands.h"
#include "serialbench.h"

#include <QTest>

namespace
{
// The device's acknowledgment frame; opening the port must leave it in the log as an uplink trace.
const QByteArray Accepted = QByteArray::fromHex("AA550004"
                                                "00F0"
                                                "00F4");

// Which console action deviceFaultsInTheControlTab triggers for a row.
enum class Button { StateSet, StatusRead, ClockSet, ClockRead, VersionImei };

} // namespace

// Registers Button so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Button)

class TestSerialIntegration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openPortAtStandardAndCustomRates_data()
    {
        QTest::addColumn<QString>("baud");
        QTest::addColumn<int>("kind");
        // 76800 is not a standard rate, so the serial link must report it as a custom choice; the
        // kind travels as an int and is cast back to RateKind in the comparison.
        QTest::newRow("57600") << "57600" << int(RateKind::Standard);
        QTest::newRow("76800 (custom)") << "76800" << int(RateKind::Custom);
    }
    void openPortAtStandardAndCustomRates()
    {
        QFETCH(QString, baud);
        QFETCH(int, kind);
        SerialBench bench;
        ToolRig &tool = bench.tool;
        // Started and loaded step by step instead of through bench.start, so the channel can be
        // set before the port opens and the opening's switch to channel 1 can be seen.
        QVERIFY(bench.sim.start(simDeviceArguments(bench.sim.workDir.path(), {"--pty"})));
        QVERIFY(tool.loadExamples());
        tool.state.ActiveChannel = 5; // whatever was chosen before the port opened

        // openPort toggles: this call opens the port, and the same call further down closes it and
        // returns the closed state.
        const PortState opened = tool.openPort(bench.sim.ptyPath, baud);
        QCOMPARE(shown(opened),
                 (PortShown{true, bench.sim.ptyPath + "打开成功,BaudRate=" + baud + ",参数=8N1"}));
        QCOMPARE(opened.buttonCaption(), QString("关闭串口"));
        QCOMPARE(tool.serial.rate(), (RateChoice{baud.toInt(), RateKind(kind)}));
        QCOMPARE(tool.state.AccessLevel, 1);

        // The extended tab is present: the device is switched to the main table's channel, and
        // it acknowledged.
        QCOMPARE(tool.state.ActiveChannel, 1);
        // The switch sends a single payload byte, the main channel 1, overriding the 5 set before
        // opening.
        QVERIFY(tool.sent(CmdSelectChannel, QByteArray(1, '\x01')));
        QVERIFY2(tool.ui.log.contains(HexTrace(UpLabel, Accepted)), qPrintable(tool.ui.log.join('\n')));

        // The loaded definition file now remembers the link.
        QCOMPARE(fileMember(tool.definitionPath, "Comport"), bench.sim.ptyPath);
        QCOMPARE(fileMember(tool.definitionPath, "Baudrate"), baud);
        QCOMPARE(fileMember(tool.definitionPath, "ComOption"), QString("8N1"));

        // A command goes through at this rate.
        ControlConsole(tool.ex).ReadStatus();
        // A status read answered at the chosen rate, the custom 76800 included, shows the device's
        // standby state.
        QCOMPARE(tool.ui.control, QStringList{"DTU状态=2,待机状态"});

        const PortState closed = tool.openPort(bench.sim.ptyPath, baud);
        QCOMPARE(shown(closed), (PortShown{false, "串口未打开"}));
        QCOMPARE(closed.buttonCaption(), QString("打开串口"));
        QVERIFY(!tool.serial.isOpen());
        // portStates keeps every state the connection reported, in order, and neither opening nor
        // closing puts anything in the log.
        QCOMPARE(tool.portStates, (QList<PortState>{opened, closed}));
        QCOMPARE(tool.logLines(), QStringList{});
    }

    void controlTabRoundTrip()
    {
        SerialBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        ControlConsole console(tool.ex);

        console.ReadStatus();
        console.SetStatus(2); // "05-GPRS状态"
        QCOMPARE(tool.ui.panel, QString("[状态设置成功]"));
        console.ReadStatus();
        // Sets the simulator's signal value through its control channel so the next read has a
        // known answer, CSQ=0.
        QCOMPARE(bench.sim.control("csq 0"), QString("ok: csq 0"));
        console.ReadSignal();
        // One button, two lines: the version first, then the IMEI.
        console.ReadVersion();
        const QDateTime setTime(QDate(2024, 3, 5), QTime(7, 8, 9));
        console.SetClock(setTime);
        QCOMPARE(tool.ui.panel, QString("[设备时钟设置成功]"));
        console.ReadClock();
        QCOMPARE(tool.ui.panel, QString("设备时钟读取成功"));

        const QStringList lines = tool.ui.control;
        // Eight lines are fixed; the ninth is the device time read back, checked on its own
        // because the device clock keeps running.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.mid(0, 8), (QStringList{
                                      "DTU状态=2,待机状态",
                                      "DTU状态=5,在线状态，已登录到数据中心",
                                      "DTU CSQ=0",
                                      "DTU版本号=DTUSIM V1.0",
                                      "IMEI=861234567890123",
                                      "设置设备时钟=2024-03-05 07:08:09",
                                      "[设备时钟设置成功]",
                                      "设备时钟读取成功",
                                  }));
        // The device clock runs on from the time set.
        const QDateTime deviceTime = QDateTime::fromString(lines.at(8), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(deviceTime.isValid(), qPrintable(lines.at(8)));
        // Between 0 and 29 s after the set time, leaving room for the steps between setting and
        // reading.
        QVERIFY2(setTime.secsTo(deviceTime) >= 0 && setTime.secsTo(deviceTime) < 30, qPrintable(lines.at(8)));
        // Of all these steps only the state set reaches the log; the clock set's success stays in
        // the control lines and the panel.
        QCOMPARE(tool.logLines(), (QStringList{"[状态设置成功]"}));
    }

    void workModeSwitchAnsweredAtTheThirdAttempt()
    {
        SerialBench bench;
        // The simulator acknowledges only the third switch frame, so SwitchWorkMode must send it
        // three times before it succeeds.
        QVERIFY(bench.start("fault ack-after 3"));
        ToolRig &tool = bench.tool;

        QCOMPARE(SwitchWorkMode(tool.ex, 1), 0);
        QCOMPARE(tool.framesSent(CmdSwitchWorkMode), 3);
        QCOMPARE(tool.ui.panel, QString("[工作模式切换成功]"));
        QCOMPARE(tool.logLines(), QStringList{"[工作模式切换成功]"});
        QCOMPARE(tool.state.WorkMode, quint8(1));

        // Already in that mode: nothing more is sent.
        QCOMPARE(SwitchWorkMode(tool.ex, 1), 0);
        QCOMPARE(tool.framesSent(CmdSwitchWorkMode), 3);
    }

    void deviceFaultsInTheControlTab_data()
    {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("panel"); // "-": left as it was
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("control");

        // Where a failure lands differs per action: a refused state set or status read goes to the
        // panel and the log, while a refused clock set or clock read goes only to the panel and
        // the control lines.
        QTest::newRow("refused state set") << "fault refuse" << Button::StateSet << "[状态设置失败]"
                                           << QStringList{"[状态设置失败]"} << QStringList{};
        QTest::newRow("refused clock set")
            << "fault refuse" << Button::ClockSet << "[设备时钟设置失败]" << QStringList{}
            << QStringList{"设置设备时钟=2024-03-05 07:08:09", "[设备时钟设置失败]"};
        QTest::newRow("refused status read")
            << "fault refuse" << Button::StatusRead << "[状态读取失败，返回数据包命令字非法！]"
            << QStringList{"[状态读取失败，返回数据包命令字非法！]"} << QStringList{};
        // A failed clock read still appends its empty time line after the failure text.
        QTest::newRow("refused clock read") << "fault refuse" << Button::ClockRead << "设备时钟读取失败"
                                            << QStringList{} << QStringList{"设备时钟读取失败", ""};
        // Each half of the button fails on its own and still prints its label with an empty value.
        QTest::newRow("refused version and IMEI")
            << "fault refuse" << Button::VersionImei << "-" << QStringList{}
            << QStringList{"DTU版本号读取失败", "DTU版本号=", "IMEI读取失败", "IMEI="};
        QTest::newRow("bad checksum state set")
            << "fault badsum" << Button::StateSet << "[状态设置失败，返回帧校验错误！]"
            << QStringList{"[状态设置失败，返回帧校验错误！]"} << QStringList{};
        // Stray text before the status reply spoils its parsing, while the same reply split into
        // pieces is still read whole.
        QTest::newRow("stray text before a status reply")
            << "fault stray" << Button::StatusRead << "-" << QStringList{}
            << QStringList{"DTU状态读取失败，参数错误！"};
        QTest::newRow("split status reply") << "fault split" << Button::StatusRead << "-" << QStringList{}
                                            << QStringList{"DTU状态=2,待机状态"};
        // The one silent command wait of this suite: 4 seconds.
        QTest::newRow("silent status read") << "fault silent" << Button::StatusRead << "-" << QStringList{}
                                            << QStringList{"DTU状态读取失败，设备无响应！"};
    }
    void deviceFaultsInTheControlTab()
    {
        QFETCH(QString, faults);
        QFETCH(Button, button);
        QFETCH(QString, panel);
        QFETCH(QStringList, log);
        QFETCH(QStringList, control);

        SerialBench bench;
        QVERIFY(bench.start(faults));
        ToolRig &tool = bench.tool;
        // Sentinel: a row expecting "-" checks that the action left the panel untouched.
        tool.ui.panel = "-";

        ControlConsole console(tool.ex);
        switch (button) {
        case Button::StateSet:
            console.SetStatus(0);
            break;
        case Button::StatusRead:
            console.ReadStatus();
            break;
        case Button::ClockSet:
            console.SetClock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
            break;
        case Button::ClockRead:
            console.ReadClock();
            break;
        case Button::VersionImei:
            console.ReadVersion();
            break;
        }

        QCOMPARE(tool.ui.panel, panel);
        QCOMPARE(tool.logLines(), log);
        QCOMPARE(tool.ui.control, control);
        // No row may raise a script error, whatever the device did.
        QCOMPARE(tool.ui.scriptErrors, QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSerialIntegration)
#include "test_serial_integration.moc"
