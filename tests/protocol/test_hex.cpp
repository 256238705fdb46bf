/*
 * Checks the hex text readers and writers: ReadHexPairs turns pair text into bytes, ReadHexNumber
 * reads a whole text as one unsigned 32-bit number, and CommandWordFromText takes a 16-bit word
 * from the start of a text. The readers return an empty optional for refused text, and the tables
 * fix exactly which characters each accepts; the formatting helpers write upper-case hex.
 */
#include "protocol/hex.h"

#include <QTest>

static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

class TestHex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The one reader every hex text goes through: what it refuses is sent by no path.
    void readHexPairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("bytes");
        // Empty text is a valid read of no bytes, not a refusal.
        QTest::newRow("empty") << "" << true << QByteArray();
        QTest::newRow("upper") << "1F90" << true << hex("1F90");
        QTest::newRow("lower") << "1f90" << true << hex("1F90");
        // A trailing lone digit is dropped only when it is a hex digit; a bad last character
        // refuses the whole text.
        QTest::newRow("odd last digit dropped") << "0102A" << true << hex("0102");
        QTest::newRow("single digit") << "A" << true << QByteArray();
        QTest::newRow("letter O for zero") << "1F9O" << false << QByteArray();
        QTest::newRow("not hex at all") << "ZZ" << false << QByteArray();
        QTest::newRow("G in a pair") << "0G" << false << QByteArray();
        QTest::newRow("bad odd last character") << "0102Z" << false << QByteArray();
        // No 0x prefix, separators or whitespace are accepted anywhere.
        QTest::newRow("0x prefix") << "0x01" << false << QByteArray();
        QTest::newRow("commas") << "01,03" << false << QByteArray();
        QTest::newRow("blanks") << "01 03" << false << QByteArray();
        QTest::newRow("line break") << "01\n03" << false << QByteArray();
        // Only ASCII hex digits count; other Unicode digits are refused.
        QTest::newRow("full-width digit") << QString(QChar(0xFF11)) + "1" << false << QByteArray();
    }
    void readHexPairs()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> got = ReadHexPairs(text);
        QCOMPARE(got.has_value(), read);
        if (read)
            QCOMPARE(got->toHex(), bytes.toHex());
    }

    void readHexNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<quint32>("value");
        QTest::newRow("upper") << "E0" << true << 0xE0u;
        QTest::newRow("lower") << "e0" << true << 0xE0u;
        // Leading zeros are allowed, and eight digits fill all 32 bits; a ninth digit is refused.
        QTest::newRow("four digits") << "0091" << true << 0x91u;
        QTest::newRow("eight digits") << "FFFFFFFF" << true << 0xFFFFFFFFu;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("nine digits") << "100000000" << false << 0u;
        // The whole text must be digits, with no blank on either side.
        QTest::newRow("blank") << "1 " << false << 0u;
        QTest::newRow("leading blank") << " 091" << false << 0u;
        QTest::newRow("non-digit") << "G1" << false << 0u;
    }
    void readHexNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(quint32, value);
        // A refused row expects std::nullopt, so its value column is not used.
        QCOMPARE(ReadHexNumber(text), read ? std::optional(value) : std::nullopt);
    }

    void commandWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("word"); // -1: refused
        QTest::newRow("four digits") << "E00E" << 0xE00E;
        // Only the first four characters are read; what follows is ignored even when it is not
        // hex.
        QTest::newRow("later characters ignored") << "700012" << 0x7000;
        QTest::newRow("later non-digits ignored") << "7000 x" << 0x7000;
        // Missing low digits give a zero low byte; a lone third digit becomes the low byte, so E0E
        // gives E00E.
        QTest::newRow("missing low pair") << "E0" << 0xE000;
        QTest::newRow("lone low digit") << "E0E" << 0xE00E;
        // Empty text reads as word 0, not as a refusal.
        QTest::newRow("empty") << "" << 0;
        // A non-hex character within the first four refuses the text.
        QTest::newRow("letter O") << "E0O3" << -1;
        QTest::newRow("blank inside") << "E0 3" << -1;
    }
    void commandWord()
    {
        QFETCH(QString, text);
        QFETCH(int, word);
        const std::optional<quint16> read = CommandWordFromText(text);
        // -1 stands for a refused read so both outcomes fit one int column.
        QCOMPARE(read ? int(*read) : -1, word);
    }

    void conversions()
    {
        QCOMPARE(ByteToHex(0x0A), QString("0A"));
        QCOMPARE(BytesToHex(QByteArray("\x01\xAB\x00", 3)), QString("01AB00"));
        // The word is written high byte first.
        QCOMPARE(WordToBytes(0xE050), QByteArray("\xE0\x50"));
    }

    void traceEndsWithBlank()
    {
        // After the label, each byte is followed by a blank, the last one too.
        QCOMPARE(HexTrace("下行：", QByteArray::fromHex("AA5500040E0E00F2")),
                 QString("下行：AA 55 00 04 0E 0E 00 F2 "));
        // With no bytes the label alone is returned.
        QCOMPARE(HexTrace("上行：", {}), QString("上行："));
    }
};

QTEST_APPLESS_MAIN(TestHex)
#include "test_hex.moc"
