/*
 * Turns hex text typed into a box into bytes, appends a CRC-16/MODBUS to it, checks single keys
 * and encodes plain text input. DecodeHexInput and AppendModbusCrc refuse the same input;
 * AppendModbusCrc returns the packed upper-case digits with the CRC after them.
 */
#include "consoles/hexinput.h"

#include <QTest>

// Parses test expectations from hex digits.
static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

class TestHexInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("packed") << "010300" << hex("010300");
        QTest::newRow("blank between bytes") << "01 03 00" << hex("010300");
        // Blanks are dropped before digits pair up, so a byte may be split by a blank.
        QTest::newRow("blank between every digit") << "0 1 0 3" << hex("0103");
        QTest::newRow("lower case") << "ab cd" << hex("ABCD");
        QTest::newRow("three digits drop the last") << "010" << hex("01");
        // A lone digit is dropped, which gives an empty result, not a refusal.
        QTest::newRow("single digit") << "1" << QByteArray();
        QTest::newRow("blanks only") << "   " << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
        // A line break separates digits as a blank does, whichever form the box stores it in.
        QTest::newRow("LF between lines") << "0103\n0A0B" << hex("01030A0B");
        QTest::newRow("CR LF between lines") << "0103\r\n0A0B" << hex("01030A0B");
        QTest::newRow("CR between lines") << "0103\r0A0B" << hex("01030A0B");
        QTest::newRow("break inside a byte") << "0\r\n1 0\n3" << hex("0103");
        QTest::newRow("spaced dump, mixed breaks") << "01 03 \r\n0A 0B\n\n0C\r\n" << hex("01030A0B0C");
        QTest::newRow("odd digit after a break dropped") << "0103\r\n0" << hex("0103");
        QTest::newRow("single digit between breaks") << "\r\n1\n" << QByteArray();
        QTest::newRow("tab is a blank") << "01\t03" << hex("0103");
    }
    void decode()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> decoded = DecodeHexInput(input);
        QVERIFY(decoded);
        QCOMPARE(decoded->toHex(), bytes.toHex());
    }

    // Anything but hex digits, blanks and line breaks is refused whole, never sent as zeros.
    void refusesWhatIsNotHex_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("commas") << "01,03,00,00,00,01";
        QTest::newRow("0x prefixes") << "0x01 0x03";
        QTest::newRow("letter O for zero") << "1F9O";
        QTest::newRow("G") << "0G";
        QTest::newRow("text") << "hello";
        QTest::newRow("bad last odd character") << "0103Z";
        // Only ASCII hex digits count; a full-width digit or a no-break space refuses the whole
        // input.
        QTest::newRow("full-width digit") << QString(QChar(0xFF10)) + "1";
        QTest::newRow("no-break space") << QString("01") + QChar(0xA0) + "03";
    }
    void refusesWhatIsNotHex()
    {
        QFETCH(QString, input);
        QVERIFY(!DecodeHexInput(input));
        QVERIFY(!AppendModbusCrc(input));
    }

    void crc_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("read holding register") << "010300000001"
                                               << "010300000001840A";
        QTest::newRow("spaced lower-case input") << "01 03 00 00 00 01"
                                                 << "010300000001840A";
        QTest::newRow("odd digit dropped first") << "0103000000010"
                                                 << "010300000001840A";
        // No bytes leave the register at its starting value.
        QTest::newRow("empty input") << ""
                                     << "FFFF";
        QTest::newRow("line break is no byte") << "0103\n0A0B"
                                               << "01030A0BB6BF";
    }
    void crc()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QCOMPARE(AppendModbusCrc(input), std::optional(output));
    }

    void crcCheckValue()
    {
        // The catalogue value of CRC-16/MODBUS over "123456789".
        QCOMPARE(ModbusCrc16("123456789"), quint16(0x4B37));
    }

    void secondCrcCoversTheFirst()
    {
        const QString once = AppendModbusCrc("01 03 00 00 00 01").value();
        const QString twice = AppendModbusCrc(once).value();
        QVERIFY(twice.startsWith(once));
        QCOMPARE(twice.size(), once.size() + 4);
        const quint16 crc = ModbusCrc16(hex("010300000001840A"));
        // The second CRC is the CRC of the first output's bytes, written low byte first.
        QCOMPARE(twice.mid(once.size()), QString::asprintf("%02X%02X", crc & 0xFF, crc >> 8));
        // A message followed by its own CRC leaves the register at zero.
        QCOMPARE(twice.right(4), QString("0000"));
    }

    void hexKeys_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("accepted");
        for (const char c : QByteArray("09afAF"))
            QTest::newRow(QByteArray(1, c)) << QChar(c) << true;
        // Backspace is accepted so the box can still be edited.
        QTest::newRow("backspace") << QChar(8) << true;
        // Blanks and line breaks are refused as keys though the decoder accepts them; the rows are
        // named by the character codes because some characters print as nothing.
        for (const char c : QByteArray("gG \r\n-x"))
            QTest::newRow(QByteArray::number(int(c))) << QChar(c) << false;
        QTest::newRow("full-width digit") << QChar(0xFF10) << false;
    }
    void hexKeys()
    {
        QFETCH(QChar, key);
        QFETCH(bool, accepted);
        QCOMPARE(IsHexInputChar(key), accepted);
    }

    void textInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << "AT" << QByteArray("AT");
        QTest::newRow("line feed goes out as CR LF") << "AT\nOK\n" << QByteArray("AT\r\nOK\r\n");
        // An existing CR LF is kept as it is, not turned into CR CR LF.
        QTest::newRow("CR LF stays") << "AT\r\n" << QByteArray("AT\r\n");
        QTest::newRow("Chinese as GBK") << "中" << hex("D6D0");
    }
    void textInput()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TextInputBytes(input).toHex(), bytes.toHex());
    }
};

QTEST_GUILESS_MAIN(TestHexInput)
#include "test_hexinput.moc"
