#include "app/ptydevice.h"
#include "integration/serialbench.h"

#include <QElapsedTimer>
#include <QTest>

// Replies that cannot be trusted and links that go away while a reply is awaited, against the
// whole session: each ends with its result text, and the next action succeeds.
//
// The single checks of such replies are in tests/protocol (test_frame, test_exchange) and
// tests/params/test_reading.cpp; the port pulled during a read, with the idle program after
// it, in tests/integration/test_poll_integration.cpp (unpluggedDevice).

namespace
{

constexpr quint16 StatusRequest = 0xE005;
constexpr quint16 ParamsRequest = 0xE000;
const QByteArray HealthyStatus = FrameBytes({}, 0xE004, QByteArray(1, '\x01'));

// The read reply: 0042 with the value 0x1388 (5000).
QByteArray healthyParams()
{
    return FrameBytes({}, 0xE001, QByteArray::fromHex("000400421388"));
}

// The log without the line that counts the rows a reply lacked: these replies carry 0042 only.
QStringList withoutLackedRows(const QStringList &lines)
{
    QStringList kept;
    for (const QString &line : lines)
        if (!line.startsWith(QStringLiteral("应答中缺少")))
            kept.append(line);
    return kept;
}

// The frame with its last byte missing: the checksum is cut.
QByteArray cutShort(const QByteArray &frame)
{
    return frame.left(frame.size() - 1);
}

// The frame as it is, its length field claiming 65,535 bytes.
QByteArray hugeLength(QByteArray frame)
{
    frame[2] = frame[3] = char(0xFF);
    return frame;
}

// A well-formed read reply whose one record claims 65,535 bytes of 2.
QByteArray hugeRecord()
{
    return FrameBytes({}, 0xE001, QByteArray::fromHex("FFFF00421388"));
}

enum class Action { StatusRead, ParamRead };
enum class LinkKind { Serial, Tcp };
enum class Shape { Stream, CutShort, HugeLength, HugeRecord };

quint16 requestWord(const QByteArray &chunk)
{
    return chunk.size() >= 6 && HasHeader(chunk) ? WordAt(chunk, 4) : 0;
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(LinkKind)

class TestReplyFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void repliesThatCannotBeTrusted_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QString>("text"); // the status line, or the read's log line

        // The collection stops at 64 KiB (or 20 s); what came has no frame in it.
        QTest::newRow("status read, endless stream")
            << Action::StatusRead << Shape::Stream << "DTU状态读取失败，参数错误！";
        QTest::newRow("status read, cut short")
            << Action::StatusRead << Shape::CutShort << "DTU状态读取失败，返回帧校验错误！";
        QTest::newRow("status read, huge length field")
            << Action::StatusRead << Shape::HugeLength << "DTU状态读取失败，返回帧校验错误！";
        QTest::newRow("parameter read, endless stream")
            << Action::ParamRead << Shape::Stream << "[参数读取失败，返回数据包头非法！]";
        QTest::newRow("parameter read, cut short")
            << Action::ParamRead << Shape::CutShort << "[参数读取失败，返回数据包校验错！]";
        QTest::newRow("parameter read, huge length field")
            << Action::ParamRead << Shape::HugeLength << "[参数读取失败，返回数据包校验错！]";
        // The record takes what there is; nothing is read past the reply.
        QTest::newRow("parameter read, huge record length")
            << Action::ParamRead << Shape::HugeRecord << QString(ReadDoneText);
    }
    void repliesThatCannotBeTrusted()
    {
        QFETCH(Action, action);
        QFETCH(Shape, shape);
        QFETCH(QString, text);

        PtyDevice device;
        QVERIFY(device.pty.isValid());
        ToolRig tool;
        QVERIFY(tool.loadExamples());

        QTimer stream;
        stream.setInterval(5);
        QObject::connect(&stream, &QTimer::timeout, [&] { device.pty.send(QByteArray(1024, 'x')); });
        bool faulty = true;
        device.respond = [&](const QByteArray &chunk) {
            const quint16 word = requestWord(chunk);
            QByteArray healthy = FrameBytes({}, 0x00F0, {}); // the channel selection
            if (word == StatusRequest)
                healthy = HealthyStatus;
            if (word == ParamsRequest)
                healthy = healthyParams();
            if (!faulty || (word != StatusRequest && word != ParamsRequest))
                return healthy;
            faulty = false;
            switch (shape) {
            case Shape::Stream:
                stream.start();
                return QByteArray("x");
            case Shape::CutShort:
                return cutShort(healthy);
            case Shape::HugeLength:
                return hugeLength(healthy);
            case Shape::HugeRecord:
                return hugeRecord();
            }
            return healthy;
        };
        QVERIFY(tool.openPort(device.pty.slavePath()).open());

        const std::function<void()> readStatus = [&] { tool.session.device().ReadStatus(); };
        const std::function<void()> readParams = [&] { tool.session.ReadMainTable(); };
        QElapsedTimer took;
        took.start();
        QCOMPARE(tool.session.run(action == Action::StatusRead ? readStatus : readParams),
                 Session::Outcome::Done);
        QVERIFY2(took.elapsed() < MaxReplyCollectMs, "the collection's bound ended the wait");
        stream.stop();
        if (action == Action::StatusRead) {
            QCOMPARE(tool.ui.control, QStringList{text});
        } else {
            QCOMPARE(withoutLackedRows(tool.logLines()), QStringList{text});
            QCOMPARE(tool.ui.panel, QString(ReadDoneText));
        }
        QVERIFY(tool.row(TableKind::Main, 0x0042));
        QCOMPARE(tool.row(TableKind::Main, 0x0042)->HexValue,
                 QString(shape == Shape::HugeRecord ? "HEX:1388" : "HEX:1F90"));
        QCOMPARE(tool.ui.scriptErrors, QStringList{});

        // What the stream left on the line goes to the receive poll; then both work again.
        QTest::qWait(300);
        while (!tool.serial.takeAvailable().isEmpty())
            QTest::qWait(100);
        QVERIFY(!tool.session.busy());
        tool.ui.control.clear();
        tool.ui.log.clear();
        QCOMPARE(tool.session.run(readStatus), Session::Outcome::Done);
        QCOMPARE(tool.ui.control.size(), 1);
        QVERIFY2(!tool.ui.control.first().contains("失败"), qPrintable(tool.ui.control.first()));
        QCOMPARE(tool.session.run(readParams), Session::Outcome::Done);
        QCOMPARE(withoutLackedRows(tool.logLines()), QStringList{ReadDoneText});
        QCOMPARE(tool.row(TableKind::Main, 0x0042)->HexValue, QString("HEX:1388"));
    }

    // The device goes away while its reply is awaited: the wait runs out as for a silent
    // device, the link shows closed, and a link to the next device works.
    void linkGoneMidExchange_data()
    {
        QTest::addColumn<LinkKind>("kind");
        QTest::newRow("pseudo-terminal vanishes") << LinkKind::Serial;
        QTest::newRow("TCP peer closes") << LinkKind::Tcp;
    }
    void linkGoneMidExchange()
    {
        QFETCH(LinkKind, kind);
        ToolRig tool;
        QVERIFY(tool.loadExamples());
        const auto connect = [&](DtuSimProcess &sim) {
            const QStringList link =
                kind == LinkKind::Serial ? QStringList{"--pty"} : QStringList{"--tcp", "127.0.0.1:0"};
            if (!sim.start(simDeviceArguments(sim.workDir.path(), link)))
                return false;
            return kind == LinkKind::Serial ? tool.openPort(sim.ptyPath).open()
                                            : tool.connectTcp(sim.tcpPort);
        };
        const auto readStatus = [&] { tool.session.device().ReadStatus(); };

        DtuSimProcess gone;
        QVERIFY(connect(gone));
        QCOMPARE(gone.control("fault silent"), QString("ok: fault silent"));
        QTimer::singleShot(300, &tool.serial, [&gone] { gone.kill(); });
        QCOMPARE(tool.session.run(readStatus), Session::Outcome::Done);
        QVERIFY(!gone.isRunning());
        QCOMPARE(tool.ui.control, QStringList{"DTU状态读取失败，设备无响应！"});
        QVERIFY(QTest::qWaitFor([&] { return !tool.links.anyOpen(); }, 3000));
        if (kind == LinkKind::Serial) {
            QCOMPARE(tool.logLines(), QStringList{"串口已断开"});
            QCOMPARE(shown(tool.connection.portState()), (PortShown{false, "串口未打开"}));
        } else {
            QCOMPARE(tool.tcpLabels.last(), TcpFailedText);
        }
        QVERIFY(!tool.session.busy());

        DtuSimProcess next;
        if (kind == LinkKind::Tcp)
            tool.tcpLabels.clear();
        QVERIFY(connect(next));
        tool.ui.control.clear();
        QCOMPARE(tool.session.run(readStatus), Session::Outcome::Done);
        QCOMPARE(tool.ui.control.size(), 1);
        QVERIFY2(!tool.ui.control.first().contains("失败"), qPrintable(tool.ui.control.first()));
    }
};

QTEST_GUILESS_MAIN(TestReplyFaults)
#include "test_replyfaults.moc"
