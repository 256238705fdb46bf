// The 100 ms receive poll with the real links: data the device sends outside any exchange,
// the transparent test's echo and counters, and a device that goes away under an open port.

#include "consoles/transparentconsole.h"
#include "params/reading.h"
#include "simvalues.h"
#include "support/dtusimprocess.h"
#include "toolrig.h"

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <time.h>

Q_DECLARE_METATYPE(InputMode)

namespace
{
enum class LinkKind { Serial, Tcp };
enum class Unplug { Killed, Quit, KilledDuringRead };

struct PollBench {
    DtuSimProcess sim;
    ToolRig tool;

    // A device that chatters never falls silent long enough to end a reply, so the tool that
    // listens to one opens the port without the example files: no extended tab, no channel
    // exchange on opening.
    bool start(LinkKind link, const QStringList &extra = {})
    {
        const QStringList linkArguments =
            link == LinkKind::Serial ? QStringList{"--pty"} : QStringList{"--tcp", "127.0.0.1:0"};
        if (!sim.start(simDeviceArguments(sim.workDir.path(), linkArguments + extra)))
            return false;
        if (!extra.contains("--chatter") && !tool.loadExamples())
            return false;
        return link == LinkKind::Serial ? tool.openPort(sim.ptyPath).open() : tool.connectTcp(sim.tcpPort);
    }
};

const QString Received = QStringLiteral(" 收到数据：");

QStringList receivedLines(const ToolRig &tool)
{
    QStringList lines;
    for (const QString &line : tool.ui.transparent)
        if (line.contains(Received))
            lines.append(line);
    return lines;
}

QString payloadOf(const QString &line)
{
    return line.mid(line.indexOf(Received) + Received.size());
}

qint64 processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace

Q_DECLARE_METATYPE(LinkKind)
Q_DECLARE_METATYPE(Unplug)

class TestPollIntegration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void transparentDataComesBack_data()
    {
        QTest::addColumn<LinkKind>("link");
        QTest::addColumn<InputMode>("mode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown"); // the received line after " 收到数据："
        QTest::addColumn<int>("bytes");
        QTest::newRow("text, serial") << LinkKind::Serial << InputMode::Text << "hello 你好"
                                      << "hello 你好" << 10;
        QTest::newRow("hex with a zero byte, serial") << LinkKind::Serial << InputMode::Hex << "41 00 42"
                                                      << "{41 00 42 }A\x01"
                                                         "B"
                                                      << 3;
        QTest::newRow("text, tcp") << LinkKind::Tcp << InputMode::Text << "ping"
                                   << "ping" << 4;
    }
    void transparentDataComesBack()
    {
        QFETCH(LinkKind, link);
        QFETCH(InputMode, mode);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(int, bytes);
        PollBench bench;
        QVERIFY(bench.start(link));
        ToolRig &tool = bench.tool;
        tool.lineGet.setHexView(mode == InputMode::Hex);

        TransparentConsole console(tool.ex);
        QCOMPARE(console.Send(input, mode, "1"), SendOutcome::Sent);
        QCOMPARE(tool.state.TxCount, bytes);

        // The device carries the data to its centre, which echoes it; the poll shows it.
        const QString counters = QString("收：%1字节，发:%1字节").arg(bytes);
        QVERIFY2(QTest::qWaitFor([&] { return tool.counterText == counters; }, 5000),
                 qPrintable(tool.counterText + " | " + tool.ui.transparent.join(" | ")));
        const QStringList lines = receivedLines(tool);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(payloadOf(lines.first()), shown);
        QCOMPARE(tool.state.RxCount, bytes);
        QVERIFY(tool.ui.log.contains(
            HexTrace(UpLabel, mode == InputMode::Hex ? DecodeHexInput(input).value() : toGbk(input))));

        // "统计清零": the next poll shows the cleared counters.
        console.ClearCounters();
        QVERIFY(QTest::qWaitFor([&] { return tool.counterText == "收：0字节，发:0字节"; }, 2000));
    }

    void serialCarriesEverythingWhileOpen()
    {
        PollBench bench;
        ToolRig &tool = bench.tool;
        QVERIFY(
            bench.sim.start(simDeviceArguments(bench.sim.workDir.path(), {"--pty", "--tcp", "127.0.0.1:0"})));
        QVERIFY(tool.connectTcp(bench.sim.tcpPort));
        QVERIFY(tool.openPort(bench.sim.ptyPath).open());
        TransparentConsole console(tool.ex);

        // The echo comes back on the link the data went out on; the poll reads the serial port.
        QCOMPARE(console.Send("over serial", InputMode::Text, "1"), SendOutcome::Sent);
        QVERIFY(QTest::qWaitFor([&] { return receivedLines(tool).size() == 1; }, 5000));
        QCOMPARE(payloadOf(receivedLines(tool).last()), QString("over serial"));

        // With the port closed the TCP connection carries it.
        QVERIFY(!tool.openPort(bench.sim.ptyPath).open());
        QCOMPARE(console.Send("over tcp", InputMode::Text, "1"), SendOutcome::Sent);
        QVERIFY(QTest::qWaitFor([&] { return receivedLines(tool).size() == 2; }, 5000));
        QCOMPARE(payloadOf(receivedLines(tool).last()), QString("over tcp"));
        QCOMPARE(tool.state.RxCount, 19);
        QCOMPARE(tool.state.TxCount, 19);
    }

    void chatterFromTheDevice()
    {
        PollBench bench;
        QVERIFY(bench.start(LinkKind::Serial, {"--chatter", "150"}));
        ToolRig &tool = bench.tool;

        QVERIFY2(QTest::qWaitFor([&] { return receivedLines(tool).size() >= 3; }, 5000),
                 qPrintable(tool.ui.transparent.join(" | ")));
        QVERIFY(payloadOf(receivedLines(tool).first()).startsWith("DTUSIM chatter "));
        // Every byte shown is counted, and the status bar says so.
        qint32 shownBytes = 0;
        for (const QString &line : receivedLines(tool))
            shownBytes += qint32(toGbk(payloadOf(line)).size());
        QCOMPARE(tool.state.RxCount, shownBytes);
        QVERIFY(
            QTest::qWaitFor([&] { return tool.counterText == CounterText(tool.state.RxCount, 0); }, 2000));
        // With the link open the access level is 1: polled bytes are traced.
        QVERIFY(std::any_of(tool.ui.log.cbegin(), tool.ui.log.cend(), [](const QString &line) {
            return line.startsWith(HexTrace(UpLabel, "DTUSIM chatter "));
        }));

        // In working mode 1 the polled data are only traced.
        tool.state.WorkMode = 1;
        const qsizetype linesBefore = tool.ui.transparent.size();
        const qint32 rxBefore = tool.state.RxCount;
        const qsizetype logBefore = tool.ui.log.size();
        QTest::qWait(600);
        QCOMPARE(tool.ui.transparent.size(), linesBefore);
        QCOMPARE(tool.state.RxCount, rxBefore);
        QVERIFY(tool.ui.log.size() > logBefore);
    }

    void unpluggedDevice_data()
    {
        QTest::addColumn<Unplug>("how");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("killed while the poll listens") << Unplug::Killed << QStringList{"串口已断开"};
        QTest::newRow("quit while the poll listens") << Unplug::Quit << QStringList{"串口已断开"};
        // The cable pulled while a reply is awaited: the wait runs out (3 s) as for a silent device.
        QTest::newRow("killed during a parameter read")
            << Unplug::KilledDuringRead << QStringList{"串口已断开", "[参数读取失败，设备无响应！]"};
    }
    void unpluggedDevice()
    {
        QFETCH(Unplug, how);
        QFETCH(QStringList, log);
        PollBench bench;
        ToolRig &tool = bench.tool;
        if (how == Unplug::KilledDuringRead) {
            QVERIFY(bench.start(LinkKind::Serial));
            QCOMPARE(bench.sim.control("fault silent"), QString("ok: fault silent"));
            QTimer::singleShot(300, &tool.serial, [&bench] { bench.sim.kill(); });
            QCOMPARE(ReadMainTable(tool.ex, tool.tables).code, ReadResult::NoReply);
        } else {
            QVERIFY(bench.start(LinkKind::Serial, {"--chatter", "100"}));
            QVERIFY(QTest::qWaitFor([&] { return !receivedLines(tool).isEmpty(); }, 3000));
            if (how == Unplug::Killed) {
                bench.sim.kill();
            } else {
                bench.sim.process().write("quit\n");
                QVERIFY(bench.sim.process().waitForFinished(5000));
            }
        }
        QVERIFY(!bench.sim.isRunning());

        QVERIFY2(QTest::qWaitFor([&] { return !tool.serial.isOpen(); }, 3000), "the port stays open");
        const PortShown closed{false, "串口未打开"};
        QCOMPARE(shown(tool.connection.portState()), closed);
        QCOMPARE(tool.connection.portState().buttonCaption(), QString("打开串口"));
        QCOMPARE(shown(tool.portStates.last()), closed);
        QCOMPARE(tool.logLines(), log);

        // Afterwards the program idles: the poll keeps ticking without a link and without
        // spinning on the dead port.
        const int ticksBefore = tool.pollTicks;
        const QString countersBefore = tool.counterText;
        const qint64 cpuBefore = processCpuMs();
        QTest::qWait(1000);
        const qint64 cpuUsed = processCpuMs() - cpuBefore;
        QVERIFY2(cpuUsed < 400, qPrintable(QString("%1 ms of CPU in one idle second").arg(cpuUsed)));
        QVERIFY(tool.pollTicks - ticksBefore >= 5);
        QCOMPARE(tool.counterText, countersBefore);
        QCOMPARE(tool.logLines(), log);

        // Nothing is left half open: a read asks for a link. (Opening the path again is not
        // tried: the system hands a freed pseudo-terminal number to the next one, maybe
        // another test's device.)
        const ReadOutcome read = ReadMainTable(tool.ex, tool.tables);
        QCOMPARE(read.code, ReadResult::LinkClosed);
        QCOMPARE(tool.ui.messages, QStringList{NoLinkMessage});
    }
};

QTEST_GUILESS_MAIN(TestPollIntegration)
#include "test_poll_integration.moc"
