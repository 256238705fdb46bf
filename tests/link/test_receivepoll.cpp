/*
 * Tests ReceivePoll, which on each tick takes what the link holds, adds the byte count to RxCount,
 * shows a clock-stamped line, traces the bytes as hex and returns the counter text; Links is
 * tested alongside for which carrier it reads and writes. PollRig wires one AppState,
 * VirtualClock, FakeLink, RecordingFrontend, TLineGet and ReceivePoll together. Its members are
 * built in declaration order, so each one that takes a reference is declared after what it refers
 * to. Reordering them would hand a constructor an object not yet built.
 */
#include "link/links.h"
#include "link/receivepoll.h"
#include "support/fakes.h"

#include <QTest>

// Turns hex digits into the raw bytes a fake link delivers, e.g. "410042" gives A, a zero byte and
// B.
static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

struct PollRig {
    AppState state;
    VirtualClock clock;
    FakeLink link{clock};
    RecordingFrontend ui;
    TLineGet lines{state, ui};
    ReceivePoll poll{state, link, lines, ui};

    PollRig()
    {
        // Level 1 is the level the routing rows expect to both trace and show, so by default a rig
        // does both.
        state.AccessLevel = 1;
        // A fixed clock text lets the shown line be compared exactly.
        lines.clockText = [] { return QStringLiteral("12:34:56"); };
    }
};

class TestReceivePoll : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void serialWinsOverTcp_data()
    {
        QTest::addColumn<bool>("serialOpen");
        QTest::addColumn<bool>("tcpUp");
        QTest::addColumn<QString>("carrier");
        // The rows say serial is used whenever it is open, and TCP only when serial is closed.
        QTest::newRow("both") << true << true << "serial";
        QTest::newRow("serial only") << true << false << "serial";
        QTest::newRow("tcp only") << false << true << "tcp";
        QTest::newRow("none") << false << false << "none";
    }
    void serialWinsOverTcp()
    {
        QFETCH(bool, serialOpen);
        QFETCH(bool, tcpUp);
        QFETCH(QString, carrier);
        VirtualClock clock;
        FakeLink serial(clock), tcp(clock);
        serial.serial = serialOpen;
        // Each fake claims only its own carrier, so which one is used is decided by Links and not
        // by a fake reporting both.
        serial.tcp = false;
        tcp.serial = false;
        tcp.tcp = tcpUp;
        serial.deliverNow("from serial");
        tcp.deliverNow("from tcp");
        Links links(serial, tcp);

        QCOMPARE(links.anyOpen(), serialOpen || tcpUp);
        links.write("out");
        // Exactly one write reaches the chosen carrier, and none reaches the other.
        QCOMPARE(serial.written.size(), carrier == "serial" ? 1 : 0);
        QCOMPARE(tcp.written.size(), carrier == "tcp" ? 1 : 0);
        const QByteArray expected =
            carrier == "none" ? QByteArray() : QByteArray("from " + carrier.toLatin1());
        QCOMPARE(links.read(), expected);
    }

    // The receive label uses a full-width colon and the send label an ASCII one; the expected text
    // keeps both as the code makes them.
    void counterText() { QCOMPARE(CounterText(12, 30), QString("收：12字节，发:30字节")); }

    void shownLine_data()
    {
        QTest::addColumn<bool>("hexView");
        QTest::addColumn<QString>("line");
        // The literal is split after \x01 because a C++ hex escape is greedy and would otherwise
        // swallow the B. The zero byte appears as \x01 in the shown line, and hex view puts the
        // bytes in braces before the text.
        QTest::newRow("plain") << false
                               << QString("12:34:56 收到数据：A\x01"
                                          "B");
        QTest::newRow("hex view") << true
                                  << QString("12:34:56 收到数据：{41 00 42 }A\x01"
                                             "B");
    }
    void shownLine()
    {
        QFETCH(bool, hexView);
        QFETCH(QString, line);
        PollRig rig;
        rig.lines.setHexView(hexView);
        // Starting RxCount at 9 shows the three new bytes are added (9 + 3 = 12), not assigned;
        // TxCount passes into the counter text unchanged.
        rig.state.RxCount = 9;
        rig.state.TxCount = 30;
        rig.link.deliverNow(hex("410042"));

        QCOMPARE(rig.poll.tick(), std::optional<QString>("收：12字节，发:30字节"));
        QCOMPARE(rig.ui.transparent, QStringList{line});
        // The trace is the hex with a trailing space, whether or not hex view is on.
        QCOMPARE(rig.ui.log, QStringList{"上行：41 00 42 "});
        QCOMPARE(rig.state.RxCount, 12);
    }

    void gbkTextIsDecoded()
    {
        PollRig rig;
        // Four bytes make two characters, and RxCount counts bytes, so it reads 4.
        rig.link.deliverNow(hex("C4E3BAC3")); // 你好 in GBK
        rig.poll.tick();
        QCOMPARE(rig.ui.transparent, QStringList{"12:34:56 收到数据：你好"});
        QCOMPARE(rig.state.RxCount, 4);
    }

    void quietPollStillRefreshesCounters()
    {
        PollRig rig;
        // With nothing received, tick still returns the counters but adds no lines.
        QCOMPARE(rig.poll.tick(), std::optional<QString>("收：0字节，发:0字节"));
        QVERIFY(rig.ui.transparent.isEmpty());
        QVERIFY(rig.ui.log.isEmpty());
    }

    // Who sees polled bytes, by access level, trace flag and working mode.
    void routing_data()
    {
        QTest::addColumn<int>("accessLevel");
        QTest::addColumn<bool>("traceAll");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<bool>("traced");
        QTest::addColumn<bool>("shown");
        // Only level 1 or TraceAll traces; mode 1 shows nothing and so counts nothing.
        QTest::newRow("level 1, mode 0") << 1 << false << 0 << true << true;
        QTest::newRow("level 0, mode 0") << 0 << false << 0 << false << true;
        QTest::newRow("level 2, mode 0") << 2 << false << 0 << false << true;
        QTest::newRow("level 0, trace all") << 0 << true << 0 << true << true;
        QTest::newRow("level 1, mode 1") << 1 << false << 1 << true << false;
        QTest::newRow("level 0, mode 1") << 0 << false << 1 << false << false;
    }
    void routing()
    {
        QFETCH(int, accessLevel);
        QFETCH(bool, traceAll);
        QFETCH(int, workMode);
        QFETCH(bool, traced);
        QFETCH(bool, shown);
        PollRig rig;
        rig.state.AccessLevel = accessLevel;
        rig.state.TraceAll = traceAll;
        rig.state.WorkMode = quint8(workMode);
        rig.link.deliverNow("xyz");

        QVERIFY(rig.poll.tick().has_value());
        QCOMPARE(rig.ui.log.size(), traced ? 1 : 0);
        QCOMPARE(rig.ui.transparent.size(), shown ? 1 : 0);
        QCOMPARE(rig.state.RxCount, shown ? 3 : 0);
        // The bytes are taken off the link even when neither traced nor shown.
        QCOMPARE(rig.link.read(), QByteArray()); // taken either way
    }

    void silentWhileAReplyIsCollected()
    {
        PollRig rig;
        rig.link.deliverNow("reply");
        {
            // While the Collecting scope lives, tick returns nullopt and leaves the bytes in the
            // link for the reply collector.
            const LinkActivity::Scope collecting(rig.state.Activity, LinkActivity::Kind::Collecting);
            QCOMPARE(rig.poll.tick(), std::nullopt);
            QVERIFY(rig.ui.log.isEmpty() && rig.ui.transparent.isEmpty());
        }
        // the bytes were left for the collector
        QVERIFY(rig.poll.tick().has_value());
        QCOMPARE(rig.ui.transparent.size(), 1);
    }

    void nothingWithoutALink()
    {
        PollRig rig;
        // With its serial side closed, the fake offers no carrier here, so tick returns nullopt
        // and records nothing.
        rig.link.serial = false;
        rig.link.deliverNow("stray");
        QCOMPARE(rig.poll.tick(), std::nullopt);
        QVERIFY(rig.ui.log.isEmpty() && rig.ui.transparent.isEmpty());
    }

    void rxCountWrapsInsteadOfOverflowing()
    {
        PollRig rig;
        rig.state.RxCount = std::numeric_limits<qint32>::max();
        rig.link.deliverNow("ab");
        rig.poll.tick();
        // Adding two to the maximum wraps through the minimum: max + 1 is min, so max + 2 is min +
        // 1.
        QCOMPARE(rig.state.RxCount, std::numeric_limits<qint32>::min() + 1);
    }
};

QTEST_GUILESS_MAIN(TestReceivePoll)
#include "test_receivepoll.moc"
