/*
 * Drives the frame builder and the reply checkers through Qt Test data tables, with every frame
 * written as hex. The expected frames show the layout: the AA55 header, a 16-bit length equal to
 * prefix plus data plus 4, the prefix, the 16-bit word, the data, then the low 16 bits of the sum
 * of every byte from the length field to the checksum. FrameBytes builds frames, and the Check
 * functions read replies, giving 0 or a result code or, for CheckData, an optional payload. Given
 * the request just sent, CheckAck and CheckShortAck report an exact copy of it as Echo.
 * IsCompleteFrame tells whether buffered bytes end on exactly one whole frame.
 */
#include "protocol/frame.h"

#include <QTest>

static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

class TestFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void build_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("word");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("frame");
        // Checksum traced: 00+04+E0+0E = 0xF2; the length is 4 with no prefix and no data.
        QTest::newRow("clock read") << "" << 0xE00E << QByteArray() << hex("AA550004E00E00F2");
        // One data byte raises the length to 5 and the sum to 00+05+E0+50+01 = 0x136.
        QTest::newRow("channel select") << "" << 0xE050 << hex("01") << hex("AA550005E050010136");
        // A two-byte prefix sits between the length and the word and is summed too:
        // 00+06+01+02+E0+0E = 0xF7.
        QTest::newRow("prefix 0102") << "0102" << 0xE00E << QByteArray() << hex("AA5500060102E00E00F7");
        // An odd prefix text keeps only its whole pair, so 012 gives the single byte 01 and length
        // 5.
        QTest::newRow("odd prefix 012") << "012" << 0xE00E << QByteArray() << hex("AA55000501E00E00F4");
    }
    void build()
    {
        QFETCH(QString, prefix);
        QFETCH(int, word);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, frame);
        // Hex text is compared rather than raw bytes so a failure prints readable frames;
        // PrefixFromText must succeed for every row here.
        QCOMPARE(FrameBytes(PrefixFromText(prefix).value(), quint16(word), data).toHex(), frame.toHex());
    }

    void checksumWraps()
    {
        // 300 bytes of 0xFF plus the word FFFF push the sum past 16 bits, so only its low half can
        // be stored.
        const QByteArray data(300, char(0xFF));
        const QByteArray frame = FrameBytes({}, 0xFFFF, data);
        quint32 sum = 0;
        // Sums from the length field up to, but not including, the two checksum bytes.
        for (qsizetype i = 2; i < frame.size() - 2; ++i)
            sum += quint8(frame[i]);
        QVERIFY(sum > 0xFFFF);
        QCOMPARE(WordAt(frame, frame.size() - 2), quint16(sum & 0xFFFF));
        // The reader must accept the truncated sum too, or long frames would fail their own check.
        QCOMPARE(CheckData(frame, false, 0).value(), data);
    }

    // The 16-bit length field must count the whole frame; a wrapped length is refused.
    void lengthMustFitItsField_data()
    {
        QTest::addColumn<int>("prefixBytes");
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<bool>("fits");
        // 65531 data bytes plus 4 give length 0xFFFF, the largest value the field holds.
        QTest::newRow("largest frame") << 0 << 65531 << true;
        QTest::newRow("one byte over") << 0 << 65532 << false;
        // Prefix bytes count as well: 2 + 65530 + 4 = 65536.
        QTest::newRow("prefix counts") << 2 << 65530 << false;
        // 80000 + 4 = 84004, which would read as 18468 if wrapped into 16 bits.
        QTest::newRow("40000 ids") << 0 << 80000 << false;
        // Neither part alone is over the limit; only their sum is.
        QTest::newRow("35000 prefix bytes and 40000 ids") << 35000 << 40000 << false;
    }
    void lengthMustFitItsField()
    {
        QFETCH(int, prefixBytes);
        QFETCH(int, dataBytes);
        QFETCH(bool, fits);
        const QByteArray prefix(prefixBytes, char(0x01));
        const QByteArray data(dataBytes, char(0x02));
        if (!fits) {
            // An oversize frame throws FrameTooLong rather than returning any bytes.
            QVERIFY_THROWS_EXCEPTION(FrameTooLong, FrameBytes(prefix, 0xE000, data));
            return;
        }
        const QByteArray frame = FrameBytes(prefix, 0xE000, data);
        QCOMPARE(WordAt(frame, 2), quint16(0xFFFF));
        // With the flag true, the given number of prefix bytes is skipped before the word.
        QCOMPARE(CheckData(frame, true, prefixBytes).value(), data);
    }

    void ack_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("prefixLength");
        QTest::addColumn<int>("result");
        // Codes used: 0 for word 00F0, -1 for 00F1, -2 for a wrong length, -3 for no header, -4
        // for a bad or incomplete frame.
        QTest::newRow("accepted") << hex("AA55000400F000F4") << 0 << 0;
        QTest::newRow("refused") << hex("AA55000400F100F5") << 0 << -1;
        QTest::newRow("accepted with prefix") << hex("AA550006010200F000F9") << 2 << 0;
        // CheckAck looks past leading bytes for the header, unlike CheckCodeByte and CheckData.
        QTest::newRow("garbage first") << hex("77AA55000400F000F4") << 0 << 0;
        QTest::newRow("nothing") << QByteArray() << 0 << -2;
        QTest::newRow("no header") << hex("7700000400F000F4") << 0 << -3;
        QTest::newRow("bad checksum") << hex("AA55000400F000F5") << 0 << -4;
        // Its checksum is correct (00+05+00+F0+00 = F5), so a length one past the ack's is a
        // wrong-size reply, not a corrupt one.
        QTest::newRow("length P+5") << hex("AA55000500F00000F5") << 0 << -2;
        QTest::newRow("cut short") << hex("AA55000400F0") << 0 << -4;
        QTest::newRow("header only") << hex("AA55") << 0 << -4;
        // A length larger than the bytes received counts as incomplete rather than being read past
        // the end.
        QTest::newRow("length beyond reply") << hex("AA55FFFF00F000F4") << 0 << -4;
        // Any other well-formed word yields FrameResult::UnknownWord instead of a negative code.
        QTest::newRow("other word") << hex("AA55000400F200F6") << 0 << FrameResult::UnknownWord;
    }
    void ack()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, prefixLength);
        QFETCH(int, result);
        QCOMPARE(CheckAck(reply, prefixLength), result);
    }

    void shortAck()
    {
        QCOMPARE(CheckShortAck(hex("AA55000400F000F4")), 0);
        // CheckShortAck takes no prefix length, so a prefixed ack reads as the wrong length.
        QCOMPARE(CheckShortAck(hex("AA550006010200F000F9")), -2);
    }

    void codeByte_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("wrongWord");
        // The single data byte 05 of word E004 is returned as the value; sum 00+05+E0+04+05 =
        // 0xEE.
        QTest::newRow("status 5") << hex("AA550005E0040500EE") << 5 << false;
        // Trailing bytes make the reply the wrong length (-2).
        QTest::newRow("one extra byte") << hex("AA550005E0040500EE00") << -2 << false;
        // Unlike CheckAck, a leading stray byte is reported as no header here.
        QTest::newRow("garbage first") << hex("77AA550005E0040500EE") << -3 << false;
        // This frame is one checksum byte short, yet the foreign word is still reported, so the
        // word is judged before completeness.
        QTest::newRow("other reply word") << hex("AA550005E0230501") << int(FrameResult::UnknownWord) << true;
        QTest::newRow("bad checksum") << hex("AA550005E0040500EF") << -4 << false;
        QTest::newRow("cut short") << hex("AA550005E004") << -4 << false;
        // Three bytes cannot hold a word, so the reply is incomplete rather than unknown.
        QTest::newRow("too short for a word") << hex("AA5500") << -4 << false;
        QTest::newRow("nothing") << QByteArray() << -2 << false;
    }
    void codeByte()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, value);
        QFETCH(bool, wrongWord);
        const CodeByteCheck check = CheckCodeByte(reply, 0xE004);
        QCOMPARE(check.value, value);
        QCOMPARE(check.wrongReplyWord, wrongWord);
    }

    // A reply that is byte for byte the request just sent is the line's echo, whatever its
    // words would pass for; a reply that differs from the request in one byte is judged as a reply.
    void echo_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("ack");      // CheckAck with the request's prefix
        QTest::addColumn<int>("shortAck"); // CheckShortAck
        QTest::addColumn<int>("codeByte"); // CheckCodeByte for the word E004
        QTest::addColumn<bool>("data");    // CheckData gives data
        // Requests are built with FrameBytes so an echo matches them byte for byte.
        const QByteArray set = FrameBytes({}, 0x0120, {});
        const QByteArray setWithData = FrameBytes({}, 0x0120, hex("0A0B"));
        const QByteArray status = FrameBytes({}, 0xE004, hex("05"));
        const int unknown = FrameResult::UnknownWord;
        const int echo = FrameResult::Echo;
        // An exact echo is Echo for both ack checkers, UnknownWord for CheckCodeByte and gives no
        // data from CheckData.
        QTest::newRow("set without data") << set << set << echo << echo << unknown << false;
        // Stray bytes before the echo still leave it an echo for the ack checkers, while
        // CheckCodeByte refuses the missing header.
        QTest::newRow("garbage, then the echo") << set << hex("77") + set << echo << echo << -3 << false;
        QTest::newRow("set with data") << setWithData << setWithData << echo << echo << unknown << false;
        // The echoed request is itself a valid E004 frame carrying 05, yet it is not read as
        // status 5.
        QTest::newRow("request with the reply's word")
            << status << status << echo << echo << unknown << false;
        // With an empty request nothing can match, so the frame is judged as an ordinary reply.
        QTest::newRow("no request known") << QByteArray() << set << unknown << unknown << unknown << true;
        QTest::newRow("the acknowledgement") << set << hex("AA55000400F000F4") << 0 << 0 << unknown << true;
        // A different request lets the status reply through: the ack checkers see a wrong length,
        // CheckCodeByte reads 5.
        QTest::newRow("a status reply") << FrameBytes({}, 0xE003, {}) << status << -2 << -2 << 5 << true;
    }
    void echo()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(int, ack);
        QFETCH(int, shortAck);
        QFETCH(int, codeByte);
        QFETCH(bool, data);
        QCOMPARE(CheckAck(reply, 0, request), ack);
        QCOMPARE(CheckShortAck(reply, request), shortAck);
        const CodeByteCheck check = CheckCodeByte(reply, 0xE004, request);
        QCOMPARE(check.value, codeByte);
        // In every row wrongReplyWord is set exactly when the value is UnknownWord.
        QCOMPARE(check.wrongReplyWord, codeByte == FrameResult::UnknownWord);
        QCOMPARE(CheckData(reply, false, 0, request).has_value(), data);
    }

    void data()
    {
        const QByteArray imei = FrameBytes({}, 0xE025, "861234567890123");
        QCOMPARE(CheckData(imei, false, 0).value(), QByteArray("861234567890123"));
        const QByteArray version = FrameBytes(hex("0102"), 0xE024, "V1.2");
        QCOMPARE(CheckData(version, true, 2).value(), QByteArray("V1.2"));
        // A stray byte before the header makes CheckData give nothing.
        QVERIFY(!CheckData(QByteArray("\x77") + imei, false, 0));
        // Dropping the last checksum byte leaves the frame incomplete.
        QVERIFY(!CheckData(imei.left(imei.size() - 1), false, 0));
        QVERIFY(!CheckData(hex("AA550002") + hex("0002"), false, 0)); // length too small for a word
    }

    // Where a fast reply may end: only a whole frame, never a part or more than one.
    void completeFrame_data()
    {
        const QByteArray ack = hex("AA550004E00E00F2");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::newRow("whole frame") << ack << true;
        // Text before the header is skipped, so a frame after stray lines still ends the reply.
        QTest::newRow("text before it") << QByteArray("\r\n+STRAY\r\n") + ack << true;
        QTest::newRow("cut short") << ack.left(6) << false;
        QTest::newRow("bad checksum") << hex("AA550004E00E00F3") << false;
        // Bytes after the frame, even a new header, mean the buffer does not end on one frame.
        QTest::newRow("more after it") << ack + hex("AA55") << false;
        // A length of 6 asks for two more bytes than are there.
        QTest::newRow("length says more") << hex("AA550006E00E00F2") << false;
        QTest::newRow("no header") << hex("0004E00E00F2") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void completeFrame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QCOMPARE(IsCompleteFrame(bytes), complete);
    }
};

// Runs the test slots without creating an application object.
QTEST_APPLESS_MAIN(TestFrame)
#include "test_frame.moc"
