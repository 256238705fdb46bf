#include "protocol/hex.h"

#include <QTest>

class TestHex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hexToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("value");
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("upper") << "E0" << 0xE0u;
        QTest::newRow("lower") << "e0" << 0xE0u;
        QTest::newRow("blank counts as zero") << "1 " << 0x10u;
        QTest::newRow("four digits") << "0091" << 0x91u;
        QTest::newRow("non-digit counts as zero") << "G1" << 0x01u;
    }
    void hexToInt()
    {
        QFETCH(QString, text);
        QFETCH(quint32, value);
        QCOMPARE(HexToInt(text), value);
    }

    void commandWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("word");
        QTest::newRow("four digits") << "E00E" << 0xE00E;
        QTest::newRow("later characters ignored") << "700012" << 0x7000;
        QTest::newRow("missing low pair") << "E0" << 0xE000;
        QTest::newRow("empty") << "" << 0;
    }
    void commandWord()
    {
        QFETCH(QString, text);
        QFETCH(int, word);
        QCOMPARE(int(CommandWordFromText(text)), word);
    }

    void conversions()
    {
        QCOMPARE(ByteToHex(0x0A), QString("0A"));
        QCOMPARE(BytesToHex(QByteArray("\x01\xAB\x00", 3)), QString("01AB00"));
        QCOMPARE(WordToBytes(0xE050), QByteArray("\xE0\x50"));
        QCOMPARE(HexPairsToBytes("0102A"), QByteArray("\x01\x02"));
    }

    void traceEndsWithBlank()
    {
        QCOMPARE(HexTrace("下行：", QByteArray::fromHex("AA5500040E0E00F2")),
                 QString("下行：AA 55 00 04 0E 0E 00 F2 "));
        QCOMPARE(HexTrace("上行：", {}), QString("上行："));
    }
};

QTEST_APPLESS_MAIN(TestHex)
#include "test_hex.moc"
