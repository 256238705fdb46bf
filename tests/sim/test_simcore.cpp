/*
 * Tests the simulator's core without a port. FrameAssembler cuts an incoming byte stream into
 * transparent text, whole frames and corrupt frames. ApplyFault turns fault words into a Faults
 * set, and ShapeReply uses those faults, plus optional seeded noise, to turn one reply into timed
 * pieces. SimDevice answers frames from a parameter store, and LoadParamStore reads that store
 * from definition files. Each test builds its own assembler or device, so no state carries from
 * one test to the next. Replies are judged with the protocol's Check helpers, which see the bytes
 * as a client would.
 */
#include "paramrecords.h"
#include "protocol/frame.h"
#include "protocol/hex.h"
#include "sim/commands.h"
#include "sim/frameassembler.h"
#include "sim/simdevice.h"

#include <QTemporaryDir>
#include <QTest>

// Keeps the rows short: hex("0102") gives the two bytes 0x01 0x02.
static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

using Kinds = QList<int>;

// The kinds and bytes that feeding the chunks in order gives.
static QList<Received> feedAll(FrameAssembler &assembler, const QList<QByteArray> &chunks)
{
    // Results of all chunks are joined in order, so a frame spread over chunks shows up once, in
    // the result of the chunk that completes it.
    QList<Received> all;
    for (const QByteArray &chunk : chunks)
        all += assembler.feed(chunk);
    return all;
}

class TestSimCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void assembler_data()
    {
        // A frame with no prefix, word 0xE004 and no data. Each row gives the chunks fed in order,
        // the kinds expected and the bytes each item must carry.
        const QByteArray frame = FrameBytes({}, 0xE004, {});
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<Kinds>("kinds");
        QTest::addColumn<QList<QByteArray>>("bytes");
        QTest::newRow("whole frame") << QList<QByteArray>{frame} << Kinds{Received::Frame}
                                     << QList<QByteArray>{frame};
        // One byte per feed: the assembler must hold the partial frame across every call and give
        // it out only on the last byte.
        QTest::newRow("byte by byte") << [&] {
            QList<QByteArray> bytes;
            for (char c : frame)
                bytes.append(QByteArray(1, c));
            return bytes;
        }() << Kinds{Received::Frame} << QList<QByteArray>{frame};
        // The first chunk ends in the frame's first byte, since frame.mid(1) drops it. That byte
        // is held back, so only "hi" comes out as text, and the frame is assembled from the held
        // byte and the second chunk.
        QTest::newRow("header split after AA")
            << QList<QByteArray>{"hi\xAA", frame.mid(1)} << Kinds{Received::Transparent, Received::Frame}
            << QList<QByteArray>{"hi", frame};
        QTest::newRow("text around a frame")
            << QList<QByteArray>{"AT\r\n" + frame + "OK"}
            << Kinds{Received::Transparent, Received::Frame, Received::Transparent}
            << QList<QByteArray>{"AT\r\n", frame, "OK"};
        // A header whose length field the assembler rejects. Those four bytes come out as text,
        // and the real frame right behind them is still found.
        QTest::newRow("impossible length resyncs")
            << QList<QByteArray>{hex("AA55FFFF") + frame} << Kinds{Received::Transparent, Received::Frame}
            << QList<QByteArray>{hex("AA55FFFF"), frame};
        QByteArray corrupt = frame;
        // Zeroing the last byte breaks the checksum. The frame's extent is still known, so it is
        // reported as Corrupt with its bytes, and the frame after it is unaffected.
        corrupt[corrupt.size() - 1] = 0;
        QTest::newRow("bad checksum dropped")
            << QList<QByteArray>{corrupt + frame} << Kinds{Received::Corrupt, Received::Frame}
            << QList<QByteArray>{corrupt, frame};
        QTest::newRow("two frames in one chunk")
            << QList<QByteArray>{frame + frame} << Kinds{Received::Frame, Received::Frame}
            << QList<QByteArray>{frame, frame};
    }
    void assembler()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(Kinds, kinds);
        QFETCH(QList<QByteArray>, bytes);
        // Zero prefix bytes, matching frames built with an empty prefix.
        FrameAssembler assembler(0);
        const QList<Received> got = feedAll(assembler, chunks);
        Kinds gotKinds;
        QList<QByteArray> gotBytes;
        for (const Received &item : got) {
            gotKinds.append(item.kind);
            gotBytes.append(item.bytes);
        }
        QCOMPARE(gotKinds, kinds);
        QCOMPARE(gotBytes, bytes);
        // Every row ends on a complete item, so nothing may stay buffered.
        QVERIFY(!assembler.hasPending());
    }

    void assemblerSplitsPrefixWordAndData()
    {
        // Told the prefix is two bytes long, the assembler gives 0102 as prefix, then the word,
        // then the remaining byte as data.
        FrameAssembler assembler(2);
        const QByteArray frame = FrameBytes(hex("0102"), 0xE050, hex("01"));
        const QList<Received> got = assembler.feed(frame);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].frame.prefix, hex("0102"));
        QCOMPARE(got[0].frame.word, quint16(0xE050));
        QCOMPARE(got[0].frame.data, hex("01"));
    }

    void unfinishedFrameIsHeldThenGivenBack()
    {
        FrameAssembler assembler(0);
        // Header and part of a frame: feed gives nothing and keeps the bytes. takePending hands
        // them back and empties the buffer.
        QVERIFY(assembler.feed(hex("AA550010E0")).isEmpty());
        QVERIFY(assembler.hasPending());
        QCOMPARE(assembler.takePending(), hex("AA550010E0"));
        QVERIFY(!assembler.hasPending());
    }

    void faultWords_data()
    {
        // Fault words are case-insensitive. Numeric arguments must be present and not negative,
        // noise is capped at 100 percent, and parameter ids must be hex. Unknown or empty words
        // are refused.
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("ok");
        QTest::newRow("silent") << "silent" << true;
        QTest::newRow("upper case") << "SPLIT" << true;
        QTest::newRow("ack-after") << "ack-after 3" << true;
        QTest::newRow("ack-after without number") << "ack-after" << false;
        QTest::newRow("ack-after negative") << "ack-after -1" << false;
        QTest::newRow("drop-param") << "drop-param 0041" << true;
        QTest::newRow("alter-param not hex") << "alter-param 00GG" << false;
        QTest::newRow("turnaround") << "turnaround 20" << true;
        QTest::newRow("turnaround negative") << "turnaround -5" << false;
        QTest::newRow("noise") << "noise 10" << true;
        QTest::newRow("noise above 100") << "noise 101" << false;
        QTest::newRow("noise without percent") << "noise" << false;
        QTest::newRow("unknown") << "explode" << false;
        QTest::newRow("empty") << "" << false;
    }
    void faultWords()
    {
        QFETCH(QString, words);
        QFETCH(bool, ok);
        Faults faults;
        QString error;
        QCOMPARE(ApplyFault(faults, words, &error), ok);
        // The error text is left empty exactly when the words are applied, and filled when they
        // are refused.
        QCOMPARE(error.isEmpty(), ok);
    }

    void shapedReplies()
    {
        const QByteArray reply = FrameBytes({}, AckAccepted, {});
        Faults faults;
        // With no fault set, the reply goes out as one piece.
        QCOMPARE(ShapeReply(reply, faults).size(), 1);

        ApplyFault(faults, "badsum", nullptr);
        ApplyFault(faults, "stray", nullptr);
        const QByteArray shaped = ShapeReply(reply, faults).first().bytes;
        // Faults add up until "none": stray and badsum act together on one piece, which starts
        // with StrayLine and fails its checksum.
        QVERIFY(shaped.startsWith(StrayLine));
        QCOMPARE(CheckAck(shaped, 0), FrameResult::BadChecksum);

        ApplyFault(faults, "none", nullptr);
        ApplyFault(faults, "split", nullptr);
        const QList<ReplyPiece> pieces = ShapeReply(reply, faults);
        // Split cuts the reply into three pieces that rejoin to the unchanged bytes, with the
        // middle piece waiting 300 ms. Since the joined bytes equal the reply, "none" cleared the
        // earlier stray and badsum.
        QCOMPARE(pieces.size(), 3);
        QByteArray joined;
        for (const ReplyPiece &piece : pieces)
            joined += piece.bytes;
        QCOMPARE(joined, reply);
        QCOMPARE(pieces[1].delayMs, 300);

        ApplyFault(faults, "none", nullptr);
        ApplyFault(faults, "turnaround 25", nullptr);
        // Turnaround sets the wait before the first piece.
        QCOMPARE(ShapeReply(reply, faults).first().delayMs, 25);
    }

    // Over many replies the noise stays within its bounds, disturbs about the share asked for,
    // and a seed gives the same noise again.
    void noisyReplies_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("fewestDisturbed"); // of 1000 replies, split and corrupted each
        QTest::addColumn<int>("mostDisturbed");
        QTest::newRow("off") << 0 << 0 << 0;
        QTest::newRow("now and then") << 10 << 60 << 140;
        QTest::newRow("always") << 100 << 900 << 1000; // a reply cut to one byte is not split
    }
    void noisyReplies()
    {
        QFETCH(int, percent);
        QFETCH(int, fewestDisturbed);
        QFETCH(int, mostDisturbed);
        const QByteArray reply = FrameBytes({}, 0xE004, hex("0102030405"));
        Faults faults;
        QVERIFY(ApplyFault(faults, QStringLiteral("noise %1").arg(percent), nullptr));
        // Seed 7 fixes the sequence of noise, so the second pass from the same seed must rebuild
        // every shape exactly.
        NoiseRandom noise(7);
        int split = 0;
        int corrupted = 0;
        QStringList shapes;
        for (int i = 0; i < 1000; ++i) {
            const QList<ReplyPiece> pieces = ShapeReply(reply, faults, &noise);
            QVERIFY(!pieces.isEmpty() && pieces.size() <= Faults::NoiseMaxPieces);
            QVERIFY(pieces[0].delayMs >= 0 && pieces[0].delayMs <= Faults::NoiseMaxDelayMs);
            QByteArray joined;
            QString shape;
            for (const ReplyPiece &piece : pieces) {
                QVERIFY(!piece.bytes.isEmpty());
                QVERIFY(piece.delayMs >= 0 && piece.delayMs <= Faults::NoiseMaxGapMs);
                joined += piece.bytes;
                // Each piece's delay and hex bytes are recorded so the replay can be compared
                // string for string.
                shape +=
                    QStringLiteral("%1:%2 ").arg(piece.delayMs).arg(QString::fromLatin1(piece.bytes.toHex()));
            }
            shapes << shape;
            // Split counts replies sent in more than one piece. Corrupted counts replies whose
            // joined bytes differ from the reply.
            split += pieces.size() > 1;
            if (joined == reply)
                continue;
            ++corrupted;
            // Either cut short or one byte flipped, and never taken for the reply it was.
            const bool cut = joined.size() < reply.size() && reply.startsWith(joined);
            int differing = 0;
            // The byte compare runs only when the lengths match. A cut reply leaves differing at 0
            // and must pass as cut, while a flipped byte in the five data bytes gives exactly 1.
            for (qsizetype at = 0; joined.size() == reply.size() && at < reply.size(); ++at)
                differing += joined[at] != reply[at];
            QVERIFY2(cut || differing == 1, joined.toHex().constData());
            // No disturbed reply may pass as a valid answer to 0xE004, so noise never reads as
            // good data.
            QVERIFY(CheckCodeByte(joined, 0xE004).value < 0);
        }
        // At 10 percent, about 100 of 1000 replies are expected, and 60 to 140 are accepted. At
        // 100 percent, at least 900 are required.
        QVERIFY2(split >= fewestDisturbed && split <= mostDisturbed, qPrintable(QString::number(split)));
        QVERIFY2(corrupted >= fewestDisturbed && corrupted <= mostDisturbed,
                 qPrintable(QString::number(corrupted)));

        NoiseRandom again(7);
        for (const QString &shape : std::as_const(shapes)) {
            QString repeated;
            for (const ReplyPiece &piece : ShapeReply(reply, faults, &again))
                repeated +=
                    QStringLiteral("%1:%2 ").arg(piece.delayMs).arg(QString::fromLatin1(piece.bytes.toHex()));
            QCOMPARE(repeated, shape);
        }
    }

    // A write the device acknowledges but does not keep as sent: what a verified write catches.
    void acknowledgedWritesKeptOtherwise()
    {
        // Default command words, built-in main values and no extended ones. Built-in 0x0030 holds
        // "12345678".
        SimDevice device({}, {BuiltinParamValues(), {}});
        ApplyFault(device.faults, "drop-param 0030", nullptr);
        ApplyFault(device.faults, "alter-param 0031", nullptr);
        // The second argument of CheckAck is the prefix length: 0 here, 2 with prefix 0102, 1 with
        // 01. A result of 0 means accepted.
        QCOMPARE(CheckAck(device.answer({{}, 0x0030, "87654321"}), 0), 0);
        QCOMPARE(CheckAck(device.answer({{}, 0x0031, "AB"}), 0), 0);
        QCOMPARE(device.params.main[0x0030], QByteArray("12345678"));
        // Acknowledged, yet 0x0030 kept its old value and 0x0031 stored "AC" where "AB" was sent.
        QCOMPARE(device.params.main[0x0031], QByteArray("AC"));
    }

    void answers()
    {
        CommandWords words;
        // The extended store holds 0x0101 = "ABC", read later from channel 0.
        SimDevice device(words, {BuiltinParamValues(), {{0x0101, "ABC"}}});
        // Status starts at 2 and reads back 5 after setStatus. A word the device does not know is
        // refused rather than ignored.
        QCOMPARE(CheckCodeByte(device.answer({{}, words.getStatus, {}}), 0xE004).value, 2);
        QCOMPARE(CheckAck(device.answer({{}, words.setStatus, hex("05")}), 0), 0);
        QCOMPARE(CheckCodeByte(device.answer({{}, words.getStatus, {}}), 0xE004).value, 5);
        QCOMPARE(CheckCodeByte(device.answer({{}, words.getCsq, {}}), 0xE023).value, 23);
        QCOMPARE(CheckData(device.answer({hex("0102"), words.getVersion, {}}), true, 2).value(),
                 QByteArray("DTUSIM V1.0"));
        QCOMPARE(CheckData(device.answer({{}, 0xE025, {}}), false, 0).value(), QByteArray("861234567890123"));
        QCOMPARE(CheckAck(device.answer({{}, 0xE0FF, {}}), 0), FrameResult::Refused); // unknown command
    }

    void parameterReadAndWrite()
    {
        CommandWords words;
        SimDevice device(words, {BuiltinParamValues(), {{0x0101, "ABC"}}});
        const QByteArray prefix = hex("0102");
        // One request asks for 0030, 0040 and FFFF. The reply holds records for the first two
        // only.
        auto read = [&] { return device.answer({prefix, words.getParam, hex("00300040FFFF")}); };

        const QByteArray reply = read();
        // With the two-byte prefix, bytes 6 and 7 of the reply carry its word, which must be
        // replyConfig.
        QCOMPARE(reply.mid(6, 2), WordToBytes(words.replyConfig));
        QCOMPARE(CheckData(reply, true, 2).value(), records({{0x0030, "12345678"}, {0x0040, hex("08")}}));

        // A write uses the parameter id as the frame word, here 0x0040 with 09.
        QCOMPARE(CheckAck(device.answer({prefix, 0x0040, hex("09")}), 2), 0);
        QCOMPARE(CheckData(read(), true, 2).value(), records({{0x0030, "12345678"}, {0x0040, hex("09")}}));

        // Channel 0 holds the extended values.
        QCOMPARE(CheckAck(device.answer({prefix, 0xE050, hex("00")}), 2), 0);
        QCOMPARE(CheckData(device.answer({prefix, words.getParam, hex("0101")}), true, 2).value(),
                 records({{0x0101, "ABC"}}));

        // After setDefault, switching back to channel 1 shows 0x0040 at its built-in 08 again.
        QCOMPARE(CheckAck(device.answer({prefix, words.setDefault, {}}), 2), 0);
        QCOMPARE(CheckAck(device.answer({prefix, 0xE050, hex("01")}), 2), 0);
        QCOMPARE(CheckData(read(), true, 2).value(), records({{0x0030, "12345678"}, {0x0040, hex("08")}}));
    }

    void family7000RepliesF0OnMainChannel()
    {
        CommandWords words;
        words.getParam = 0x7000;
        words.replyConfig = 0x7081;
        words.family7000 = true;
        SimDevice device(words, {BuiltinParamValues(), {}});
        // Byte 4 of the reply is F0 on the main channel. After 0xE050 00 selects channel 0, it is
        // 70.
        QCOMPARE(quint8(device.answer({{}, 0x7000, hex("0030")})[4]), quint8(0xF0));
        device.answer({{}, 0xE050, hex("00")});
        QCOMPARE(quint8(device.answer({{}, 0x7000, hex("0030")})[4]), quint8(0x70));
    }

    void workModeSwitchAfterAttempts()
    {
        SimDevice device({}, {});
        // With ack-after 3, the first two attempts get no reply at all. The third gets the fixed
        // short ack and sets work mode 1, and a later frame with another token is refused.
        ApplyFault(device.faults, "ack-after 3", nullptr);
        const SimFrame frame{{}, 0xE022, QByteArray(1, 1) + "KQVMDRAHXUBNO"};
        QVERIFY(device.answer(frame).isEmpty());
        QVERIFY(device.answer(frame).isEmpty());
        QCOMPARE(device.answer(frame), hex("AA55000400F000F4"));
        QCOMPARE(device.workMode, quint8(1));
        QCOMPARE(CheckShortAck(device.answer({{}, 0xE022, QByteArray(1, 1) + "WRONGTOKEN123"})),
                 FrameResult::Refused);
    }

    void refuseAndSilence()
    {
        SimDevice device({}, {BuiltinParamValues(), {}});
        ApplyFault(device.faults, "refuse", nullptr);
        // Refuse turns down writes and the mode switch alike, and the stored value stays
        // unchanged. Silent then leaves every request without any bytes.
        QCOMPARE(CheckAck(device.answer({hex("01"), 0x0030, "87654321"}), 1), FrameResult::Refused);
        QCOMPARE(CheckShortAck(device.answer({{}, 0xE022, QByteArray(1, 1) + "KQVMDRAHXUBNO"})),
                 FrameResult::Refused);
        QCOMPARE(device.params.main[0x0030], QByteArray("12345678"));
        ApplyFault(device.faults, "silent", nullptr);
        QVERIFY(device.answer({{}, 0xE00E, {}}).isEmpty());
    }

    void clock()
    {
        SimDevice device({}, {});
        // The clock is pinned through now, so the read is exact.
        device.now = [] { return QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0)); };
        QCOMPARE(CheckData(device.answer({{}, 0xE00E, {}}), false, 0).value(),
                 QByteArray("2024-01-01 12:00:00"));
        // Both 0x700D and 0xE00D set the clock. A month of 13 is refused and leaves the clock as
        // it was.
        QCOMPARE(CheckAck(device.answer({{}, 0x700D, "2024-03-05 07:08:09"}), 0), 0);
        QCOMPARE(device.clockText(), QString("2024-03-05 07:08:09"));
        QCOMPARE(CheckAck(device.answer({{}, 0xE00D, "2024-13-05 07:08:09"}), 0), FrameResult::Refused);
        QCOMPARE(device.clockText(), QString("2024-03-05 07:08:09"));
    }

    void definitionFiles()
    {
        QTemporaryDir dir;
        QFile main(dir.filePath("main.txt"));
        QVERIFY(main.open(QIODevice::WriteOnly));
        // GBK text, a comment, a raw tab inside a string, an extended file beside it.
        main.write(QByteArray(
            "{ // saved by hand\n \"ExParamFile\": \"ext.txt\", \"Params\": {\n"
            "  \"0\": {\"CMDID\": \"\", \"PNAME\": \"\xBB\xF9\xB1\xBE\"},\n"
            "  \"1\": {\"CMDID\": \"0030\", \"PVALUE\": \"HEX:3837363534333231\", \"PNOTE\": \"a\tb\"},\n"
            "  \"2\": {\"CMDID\": \"0101\", \"PVALUE\": \"HEX:01\"}}}"));
        main.close();
        QFile ext(dir.filePath("ext.txt"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        // The extended file is named by ExParamFile and resolved beside the main file. Its Params
        // are an array, where the main file's Params are an object.
        ext.write(R"({"Params": [{"CMDID": "0201", "PVALUE": "HEX:ABCD"}]})");
        ext.close();

        QString error;
        const auto store = LoadParamStore(main.fileName(), &error);
        QVERIFY2(store, qPrintable(error));
        // HEX: values arrive as the bytes compared here. Records from the file replace built-in
        // values by id.
        QCOMPARE(store->main.at(0x0030), QByteArray("87654321"));
        QCOMPARE(store->main.at(0x0101), hex("01"));
        QCOMPARE(store->main.at(0x0040), hex("08")); // built-in values stay for the catalogue
        // The extended store holds only the records of the extended file.
        QCOMPARE(store->extended, (ParamValues{{0x0201, hex("ABCD")}}));

        // A missing main file fails with its name in the error.
        QVERIFY(!LoadParamStore(dir.filePath("missing.txt"), &error));
        QVERIFY(error.contains("missing.txt"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("{\"Params\": ");
        ext.close();
        // A broken extended file makes the whole load fail, and the error names that file.
        QVERIFY(!LoadParamStore(main.fileName(), &error));
        QVERIFY(error.contains("ext.txt"));
    }
};

QTEST_GUILESS_MAIN(TestSimCore)
#include "test_simcore.moc"
