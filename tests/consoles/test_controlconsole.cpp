/*
 * Drives ControlConsole's status, signal, clock, version and state requests against a rig that
 * answers each written frame with a queued reply. Each test checks the frames sent and the lines
 * the console puts in the control list, the panel, the log and the message boxes. The script
 * defines PrevCmd and GetCmd, so request words come from GetCmd and the frame prefix from PrevCmd.
 * A reply is delivered only after a write, so the queue order must match the console's order of
 * requests.
 */
#include "consoles/controlconsole.h"
#include "protocol/frame.h"
#include "support/exchangerig.h"

#include <QTest>

// GetCmd maps the command names the console asks for to their words; a name it lacks yields
// undefined.
static const char *const TestScript = R"(
function PrevCmd() { return ""; }
function GetCmd(name) {
  return { CMD_GETSTATUS: "E004", CMD_SETSTATUS: "E005", CMD_GETCSQ: "E023", CMD_GETDTUVER: "E024" }[name];
}
)";

// A device that answers each written frame with the next queued reply (an empty one: silence).
struct Rig : ExchangeRig {
    // Built with the base's exchange, so a console and a rig live and die together.
    ControlConsole console{ex};
    QList<QByteArray> replies;

    explicit Rig(QList<QByteArray> queuedReplies = {}) : replies(std::move(queuedReplies))
    {
        // Evaluated before any test runs a console call, so GetCmd and PrevCmd exist by the first
        // request; tests may evaluate more script afterwards to redefine them.
        script.evaluate(TestScript);
        // One reply is taken per write; once the queue is empty, further writes get no answer.
        link.onWrite = [this](const QByteArray &) {
            if (!replies.isEmpty())
                link.deliverIn(30, replies.takeFirst());
        };
    }
};

// A frame with no prefix and the status word, carrying the state as its one data byte.
static QByteArray statusReply(quint8 state)
{
    return FrameBytes({}, 0xE004, QByteArray(1, char(state)));
}

// Adds one to the last byte (wrapping in char), which the tests use as a checksum error; the reply
// must not be empty.
static QByteArray badSum(QByteArray reply)
{
    reply[reply.size() - 1] = char(reply.back() + 1);
    return reply;
}

class TestControlConsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void statusRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("sleeping") << statusReply(0) << QStringList{"DTU状态=0,睡眠状态"};
        QTest::newRow("logged in") << statusReply(5) << QStringList{"DTU状态=5,在线状态，已登录到数据中心"};
        // A well-formed reply with a state that has no text adds no line at all.
        QTest::newRow("state 7 shows nothing") << statusReply(7) << QStringList{};
        QTest::newRow("silent") << QByteArray() << QStringList{"DTU状态读取失败，设备无响应！"};
        QTest::newRow("no header") << hex("77AA550005E0040500EE")
                                   << QStringList{"DTU状态读取失败，参数错误！"};
        QTest::newRow("bad checksum")
            << badSum(statusReply(5)) << QStringList{"DTU状态读取失败，返回帧校验错误！"};
        // A valid frame followed by a stray byte counts as no answer, not as a frame error.
        QTest::newRow("extra byte") << statusReply(5) + "x" << QStringList{"DTU状态读取失败，设备无响应！"};
        // A reply with the signal word to a status request adds no control line; the next test
        // shows where it is reported.
        QTest::newRow("other reply word") << FrameBytes({}, 0xE023, hex("05")) << QStringList{};
    }
    void statusRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        Rig rig({reply});
        rig.console.ReadStatus();
        // Exactly one request frame is sent whatever the reply, so a failed read is never retried.
        QCOMPARE(rig.link.written, QList<QByteArray>{hex("AA550004E00400E8")});
        QCOMPARE(rig.ui.control, lines);
    }

    void wrongStatusWordReportsInPanel()
    {
        Rig rig({FrameBytes({}, 0xE023, hex("05"))});
        rig.console.ReadStatus();
        QCOMPARE(rig.ui.panel, QString("[状态读取失败，返回数据包命令字非法！]"));
    }

    void signalRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("line");
        // Zero is a reading to show, not a failure.
        QTest::newRow("zero is a value") << FrameBytes({}, 0xE023, hex("00")) << "DTU CSQ=0";
        QTest::newRow("31") << FrameBytes({}, 0xE023, hex("1F")) << "DTU CSQ=31";
        QTest::newRow("silent") << QByteArray() << "信号读取失败";
        QTest::newRow("wrong word") << FrameBytes({}, 0xE004, hex("1F")) << "信号读取失败";
    }
    void signalRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, line);
        Rig rig({reply});
        rig.console.ReadSignal();
        QCOMPARE(rig.ui.control, QStringList{line});
    }

    void clockRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("read") << FrameBytes({}, 0xE00E, "2024-03-05 07:08:09")
                              << QStringList{"设备时钟读取成功", "2024-03-05 07:08:09"};
        QTest::newRow("silent") << QByteArray() << QStringList{"设备时钟读取失败", ""};
        QTest::newRow("bad checksum")
            << badSum(FrameBytes({}, 0xE00E, "2024")) << QStringList{"设备时钟读取失败", ""};
    }
    void clockRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        Rig rig({reply});
        rig.console.ReadClock();
        QCOMPARE(rig.ui.control, lines);
        // The panel shows the first control line, success or failure; on failure the second line
        // is empty.
        QCOMPARE(rig.ui.panel, lines.first());
    }

    void clockReadUsesFamilyWord()
    {
        Rig rig;
        // With this flag the clock request uses the 0x700E word instead of the E0xx one; no reply
        // is queued, so only the sent frame is checked.
        rig.state.Family7000 = true;
        rig.console.ReadClock();
        QCOMPARE(rig.link.written, QList<QByteArray>{FrameBytes({}, 0x700E, {})});
    }

    void versionAndImei_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("imei");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("both read") << FrameBytes({}, 0xE024, "V2.1")
                                   << FrameBytes({}, 0xE025, "861234567890123")
                                   << QStringList{"DTU版本号=V2.1", "IMEI=861234567890123"};
        QTest::newRow("both failed") << QByteArray() << QByteArray()
                                     << QStringList{"DTU版本号读取失败", "DTU版本号=", "IMEI读取失败",
                                                    "IMEI="};
        // After a failed version read the IMEI is still read and shown.
        QTest::newRow("version failed") << QByteArray() << FrameBytes({}, 0xE025, "86")
                                        << QStringList{"DTU版本号读取失败", "DTU版本号=", "IMEI=86"};
    }
    void versionAndImei()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, imei);
        QFETCH(QStringList, lines);
        // The version reply is queued first and the IMEI reply second, matching the order of the
        // requests.
        Rig rig({version, imei});
        rig.console.ReadVersion();
        // Both requests go out even when the version read fails.
        QCOMPARE(rig.link.written,
                 (QList<QByteArray>{FrameBytes({}, 0xE024, {}), FrameBytes({}, 0xE025, {})}));
        QCOMPARE(rig.ui.control, lines);
    }

    void versionKeepsPrefixApart()
    {
        Rig rig({FrameBytes(hex("0102"), 0xE024, "V2"), FrameBytes({}, 0xE025, "86")});
        // With a prefix from PrevCmd, the reply carries it before the word and the shown version
        // leaves it out.
        rig.script.evaluate("function PrevCmd() { return \"0102\"; }");
        rig.console.ReadVersion();
        QCOMPARE(rig.ui.control, (QStringList{"DTU版本号=V2", "IMEI=86"}));
    }

    void stateSet_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("sentState");
        QTest::addColumn<QString>("panel");
        QTest::newRow("sleep accepted") << 0 << FrameBytes({}, AckAccepted, {}) << 0 << "[状态设置成功]";
        // The choice index maps to the state byte sent: 0 to 0, 1 to 2, 2 to 5, the order
        // StateItems lists.
        QTest::newRow("GPRS refused") << 2 << FrameBytes({}, AckRefused, {}) << 5 << "[状态设置失败]";
        QTest::newRow("standby silent") << 1 << QByteArray() << 2 << "[状态设置失败，设备无响应！]";
        QTest::newRow("no header") << 2 << QByteArray("garbage") << 5 << "[状态设置失败，参数错误！]";
        QTest::newRow("bad checksum")
            << 2 << badSum(FrameBytes({}, AckAccepted, {})) << 5 << "[状态设置失败，返回帧校验错误！]";
        // An acknowledgement word that is neither accepted nor refused leaves the panel text as it
        // was.
        QTest::newRow("unknown word keeps panel") << 2 << FrameBytes({}, 0x00F2, {}) << 5 << "previous";
    }
    void stateSet()
    {
        QFETCH(int, item);
        QFETCH(QByteArray, reply);
        QFETCH(int, sentState);
        QFETCH(QString, panel);
        Rig rig({reply});
        rig.ui.panel = "previous";
        rig.console.SetStatus(item);
        QCOMPARE(rig.link.written, QList<QByteArray>{FrameBytes({}, 0xE005, QByteArray(1, char(sentState)))});
        QCOMPARE(rig.ui.panel, panel);
        // The log gets the same single text as the panel, and the control list stays empty.
        QCOMPARE(rig.ui.log, QStringList{panel});
        QVERIFY(rig.ui.control.isEmpty());
    }

    void stateSetWithoutChoice()
    {
        Rig rig;
        // An index of -1 means no state was chosen: a message box, and nothing sent.
        rig.console.SetStatus(-1);
        QCOMPARE(rig.ui.messages, QStringList{"请选择一个状态!"});
        QVERIFY(rig.link.written.isEmpty());
        QCOMPARE(StateItems(), (QStringList{"00-睡眠状态", "02-待机状态", "05-GPRS状态"}));
    }

    void clockSet_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("accepted") << FrameBytes({}, AckAccepted, {}) << "[设备时钟设置成功]";
        QTest::newRow("refused") << FrameBytes({}, AckRefused, {}) << "[设备时钟设置失败]";
        QTest::newRow("silent") << QByteArray() << "[设备时钟设置失败，设备无响应！]";
    }
    void clockSet()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        Rig rig({reply});
        rig.console.SetClock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
        // The clock goes out as text in year-month-day hour:minute:second form.
        QCOMPARE(rig.link.written, QList<QByteArray>{FrameBytes({}, 0xE00D, "2024-03-05 07:08:09")});
        QCOMPARE(rig.ui.control, (QStringList{"设置设备时钟=2024-03-05 07:08:09", text}));
        QCOMPARE(rig.ui.panel, text);
    }

    // The error goes to whoever runs the click (the window's action runner shows it once).
    void scriptErrorEndsTheClickBeforeSending()
    {
        Rig rig;
        rig.script.evaluate("function GetCmd(name) { throw new Error('no ' + name); }");
        try {
            rig.console.ReadStatus();
            // Reached only if ReadStatus returned instead of throwing.
            QFAIL("the script error was swallowed");
        } catch (const ScriptError &error) {
            QVERIFY(error.text().contains("no CMD_GETSTATUS"));
        }
        QVERIFY_THROWS_EXCEPTION(ScriptError, rig.console.SetStatus(1));
        // Both calls threw before writing, so no frame went out and no line was added anywhere.
        QVERIFY(rig.link.written.isEmpty());
        QVERIFY(rig.ui.control.isEmpty());
        QVERIFY(rig.ui.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestControlConsole)
#include "test_controlconsole.moc"
