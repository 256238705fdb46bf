/*
 * Tests the Exchange layer directly on ExchangeRig's fake link and virtual clock, so every elapsed
 * time can be checked exactly. It covers frame building with the script's prefix, the
 * acknowledgement, status and signal waits, reply collection and raw sends. Tests schedule
 * incoming bytes with deliverIn and deliverNow, or react through onWrite and onSleep. They then
 * check return codes, virtual time, written frames and the trace log. In these rows 0 means
 * accepted, -1 refused, -2 silent and -4 a malformed or incomplete reply.
 */
#include "protocol/exchange.h"
#include "protocol/hex.h"
#include "support/exchangerig.h"

#include <QTest>

// One exchange on the fake link and the virtual clock.
struct Rig : ExchangeRig {

    // The prefix defaults to empty, and PrevCmd returns it as text for BuildFrame to place in the
    // frame.
    explicit Rig(const QString &prefix = QString())
    {
        script.evaluate(QStringLiteral("function PrevCmd(){return \"%1\";}").arg(prefix));
    }
};

class TestExchange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildFrameSetsPrefixAndTraces()
    {
        // The prefix bytes land between the first four bytes and the word, and LastPrefix keeps
        // them. At AccessLevel 1 the frame is traced as spaced hex after the down-link label.
        Rig rig("0102");
        rig.state.AccessLevel = 1;
        const QByteArray frame = rig.ex.BuildFrame(0xE00E);
        QCOMPARE(frame, hex("AA5500060102E00E00F7"));
        QCOMPARE(rig.state.LastPrefix, hex("0102"));
        QCOMPARE(rig.ui.log, QStringList{"下行：AA 55 00 06 01 02 E0 0E 00 F7 "});

        // At AccessLevel 2 BuildFrame traces nothing, so the log still holds one line.
        rig.state.AccessLevel = 2;
        rig.ex.BuildFrame(0xE00E);
        QCOMPARE(rig.ui.log.size(), 1);
    }

    // A throwing PrevCmd makes Command raise ScriptError before any byte is written.
    void scriptErrorAbortsBeforeWriting()
    {
        Rig rig;
        rig.script.evaluate("function PrevCmd(){ throw new Error('no prefix'); }");
        QVERIFY_THROWS_EXCEPTION(ScriptError, rig.ex.Command(0xE00E));
        QVERIFY(rig.link.written.isEmpty());
    }

    // The time each wait takes against a silent device, to the poll.
    void silentDeviceWaits_data()
    {
        // Timeouts per wait against silence: ack 3000 ms, or 9000 ms in the 7000 family; short ack
        // 500; status 4000; signal 10000. Every one returns -2.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("family7000");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("result");
        QTest::newRow("ack") << "ack" << false << 3000 << -2;
        QTest::newRow("ack 7000") << "ack" << true << 9000 << -2;
        QTest::newRow("short ack") << "short" << true << 500 << -2;
        QTest::newRow("status") << "status" << false << 4000 << -2;
        QTest::newRow("signal") << "signal" << false << 10000 << -2;
    }
    void silentDeviceWaits()
    {
        QFETCH(QString, kind);
        QFETCH(bool, family7000);
        QFETCH(int, elapsed);
        QFETCH(int, result);
        Rig rig;
        rig.state.Family7000 = family7000;
        int got = 0;
        if (kind == "ack")
            got = rig.ex.AwaitAck();
        else if (kind == "short")
            got = rig.ex.AwaitShortAck();
        else
            got = rig.ex.AwaitCodeByte(kind == "status" ? StatusRead : SignalRead);
        QCOMPARE(got, result);
        QCOMPARE(rig.clock.now(), qint64(elapsed));
        // Collecting has stopped once the wait returns, even after a timeout.
        QVERIFY(!rig.state.Activity.running(LinkActivity::Kind::Collecting));
    }

    // Pieces 300 ms apart join into one valid reply. At 500 ms apart the wait ends after the first
    // piece with -4, so the quiet gap lies between 300 and 500 ms.
    void piecesAreJoinedUntilSilence_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("result");
        QTest::newRow("300 ms apart: one reply") << 300 << 0;
        QTest::newRow("500 ms apart: first piece only") << 500 << -4;
    }
    void piecesAreJoinedUntilSilence()
    {
        QFETCH(int, gap);
        QFETCH(int, result);
        Rig rig;
        rig.link.deliverIn(100, hex("AA550004"));
        rig.link.deliverIn(100 + gap, hex("00F000F4"));
        QCOMPARE(rig.ex.AwaitAck(), result);
    }

    // Fast replies end at the poll after a whole frame is there; anything else still ends
    // after the quiet gap, and a silent device still gets the whole wait.
    void fastRepliesEndAtAWholeFrame_data()
    {
        QTest::addColumn<QByteArrayList>("pieces"); // delivered at 35 ms, 73 ms, ...: off the 10 ms grid
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("elapsed");
        // With FastReplies the wait ends when the last piece of a valid frame arrives: at 35 ms
        // for one piece, 73 ms for two.
        QTest::newRow("whole frame") << QByteArrayList{hex("AA55000400F000F4")} << 0 << 35;
        QTest::newRow("frame in two pieces") << QByteArrayList{hex("AA550004"), hex("00F000F4")} << 0 << 73;
        // An incomplete or corrupt frame ends 410 ms after its arrival at 35 ms, as it would
        // without FastReplies.
        QTest::newRow("cut short: the quiet gap") << QByteArrayList{hex("AA550004")} << -4 << 35 + 410;
        QTest::newRow("bad checksum: the quiet gap")
            << QByteArrayList{hex("AA55000400F000F5")} << -4 << 35 + 410;
        QTest::newRow("silent device: the whole wait") << QByteArrayList{} << -2 << AckTimeoutMs;
    }
    void fastRepliesEndAtAWholeFrame()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(int, result);
        QFETCH(int, elapsed);
        Rig rig;
        rig.state.FastReplies = true;
        // Pieces arrive at 35, 73, 111 ms and so on.
        for (int i = 0; i < pieces.size(); ++i)
            rig.link.deliverIn(35 + 38 * i, pieces.at(i));
        QCOMPARE(rig.ex.AwaitAck(), result);
        QCOMPARE(rig.clock.now(), qint64(elapsed));
    }

    // Collecting must run through every sleep of the wait and must be stopped after it.
    void replyWaitQuietsThePoll()
    {
        Rig rig;
        bool quietWhileWaiting = true;
        rig.clock.onSleep = [&](qint64) {
            quietWhileWaiting &= rig.state.Activity.running(LinkActivity::Kind::Collecting);
        };
        rig.link.deliverIn(50, hex("AA55000400F000F4"));
        QCOMPARE(rig.ex.AwaitAck(), 0);
        QVERIFY(quietWhileWaiting);
        QVERIFY(!rig.state.Activity.running(LinkActivity::Kind::Collecting));
    }

    // Setting AppClosing at 1000 ms cuts the 10000 ms signal wait short at exactly 1000 ms,
    // returning -2.
    void closingEndsTheWaitAtTheNextPoll()
    {
        Rig rig;
        rig.clock.onSleep = [&](qint64 now) {
            if (now == 1000)
                rig.state.AppClosing = true;
        };
        QCOMPARE(rig.ex.AwaitCodeByte(SignalRead), -2);
        QCOMPARE(rig.clock.now(), qint64(1000));
    }

    // A byte arrives at each sleep, so the line never goes quiet. CollectReply still returns the
    // gathered bytes within MaxReplyCollectMs plus one poll step.
    void endlessStreamIsBounded()
    {
        Rig rig;
        rig.clock.onSleep = [&](qint64) { rig.link.deliverNow("x"); };
        rig.link.deliverNow("x");
        const QByteArray reply = rig.ex.CollectReply(3000);
        QVERIFY(!reply.isEmpty());
        QVERIFY(rig.clock.now() <= MaxReplyCollectMs + PollStepMs);
    }

    // A reply word no read knows gives UnknownWord and puts the same failure text into both panel
    // and log.
    void codeByteWrongWordReports()
    {
        Rig rig;
        rig.link.deliverIn(10, FrameBytes({}, 0xE099, hex("05")));
        QCOMPARE(rig.ex.AwaitCodeByte(StatusRead), int(FrameResult::UnknownWord));
        QCOMPARE(rig.ui.panel, QString("[状态读取失败，返回数据包命令字非法！]"));
        QCOMPARE(rig.ui.log, QStringList{"[状态读取失败，返回数据包命令字非法！]"});
    }

    // The reply carries the same prefix that BuildFrame stored in LastPrefix. AwaitData then
    // returns its data with Acknowledged.
    void dataUsesLastPrefix()
    {
        Rig rig("0102");
        rig.link.onWrite = [&](const QByteArray &) {
            rig.link.deliverIn(20, FrameBytes(hex("0102"), 0xE024, "V2.0"));
        };
        rig.link.write(rig.ex.BuildFrame(0xE024));
        const Exchange::DataReply reply = rig.ex.AwaitData(true, 0xE024);
        QCOMPARE(reply.data, QByteArray("V2.0"));
        QCOMPARE(reply.result, int(FrameResult::Acknowledged));
    }

    // An acknowledgement names no request: one left over from before a request, or one that
    // came after its request's wait had ended, must not pass for the next request's.
    void onlyARequestsOwnReplyAnswersIt_data()
    {
        QTest::addColumn<bool>("leftOver");    // a refusal waits on the line before the first request
        QTest::addColumn<int>("firstReplyMs"); // the first request's acceptance comes this late
        QTest::addColumn<int>("firstResult");
        QTest::addColumn<int>("secondResult");
        // The ack wait is 3000 ms, so the acceptance at 2900 ms counts while those at 3500 and
        // 5500 ms come too late.
        QTest::newRow("in time") << false << 2900 << 0 << -1;
        QTest::newRow("bytes left over before the request") << true << 20 << 0 << -1;
        QTest::newRow("the first reply after its wait") << false << 3500 << -2 << -1;
        QTest::newRow("the first reply long after its wait") << false << 5500 << -2 << -1;
    }
    void onlyARequestsOwnReplyAnswersIt()
    {
        QFETCH(bool, leftOver);
        QFETCH(int, firstReplyMs);
        QFETCH(int, firstResult);
        QFETCH(int, secondResult);
        Rig rig;
        const QByteArray accepted = hex("AA55000400F000F4");
        const QByteArray refused = hex("AA55000400F100F5");
        int requests = 0;
        // The first write is answered with acceptance after firstReplyMs, and every later write
        // with refusal after 20 ms. The second result of -1 in every row shows that the fresh
        // refusal is read, not a stale acceptance.
        rig.link.onWrite = [&](const QByteArray &) {
            const bool first = ++requests == 1;
            rig.link.deliverIn(first ? firstReplyMs : 20, first ? accepted : refused);
        };
        // The refusal is already on the line before the first request, yet that request still gets
        // its own acceptance.
        if (leftOver)
            rig.link.deliverNow(refused);
        QCOMPARE(rig.ex.Command(0x0042, "1"), firstResult);
        QCOMPARE(rig.ex.Command(0x0044, "2"), secondResult);
    }

    // SendRaw writes the bytes exactly as given, and at AccessLevel 1 traces them as hex.
    void sendRawTracesDownLink()
    {
        Rig rig;
        rig.state.AccessLevel = 1;
        rig.ex.SendRaw("AB");
        QCOMPARE(rig.link.written, QList<QByteArray>{"AB"});
        QCOMPARE(rig.ui.log, QStringList{"下行：41 42 "});
    }
};

// Generates main without a GUI application; the moc include compiles the Q_OBJECT class defined in
// this file.
QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"
