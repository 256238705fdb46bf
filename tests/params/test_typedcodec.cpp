/*
 * Tests the typed codec's two directions: EncodeTyped turns a row's text into the bytes written
 * for a built-in id, and DecodeTyped turns read bytes back into text. The first test walks the
 * catalogue's list editors and round-trips every item. The other two are QTest data-driven: each
 * *_data slot fills a table of id, input and expected output, and the matching slot runs one row
 * at a time. An encoding that fails shows as an empty optional, while a decode of unusable bytes
 * shows as an empty string.
 */
#include "core/gbk.h"
#include "core/serialchoices.h"
#include "params/paramtable.h"
#include "params/typedcodec.h"

#include <QSet>
#include <QTest>

// Builds byte arrays from hex digits so that each row reads like the bytes on the wire; "1964"
// gives the two bytes 0x19 and 0x64.
static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// All slots are private Q_SLOTS, so QTest runs them in order and pairs each foo_data with foo.
class TestTypedCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every item a built-in list offers is written as bytes of its own that read back as the
    // item (the heartbeat mode reads back in the device's own words, as its choices say).
    void everyListItemEncodesAndDecodesBack()
    {
        QStringList listed;
        for (const CatalogueEntry &entry : Catalogue()) {
            // Only entries whose editor offers a fixed list are round-tripped here; free-text ids
            // are covered by the data rows below.
            if (!entry.editor.isList)
                continue;
            listed << CaptionOf(entry.id);
            const QStringList items = ListItems(entry);
            QVERIFY(!items.isEmpty());
            QSet<QByteArray> written;
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString where = CaptionOf(entry.id) + " " + items[i];
                const std::optional<QByteArray> bytes = EncodeTyped(entry.id, items[i]);
                QVERIFY2(bytes, qPrintable(where));
                written.insert(*bytes);
                // Where the entry has choices, item i pairs with choice i, and the read-back text
                // is that choice's shown wording rather than the offered item. Where it has none,
                // the item must read back unchanged.
                const QString readBack =
                    entry.editor.choices.empty() ? items[i] : ChoiceText(entry.editor.choices[i].shown);
                QVERIFY2(DecodeTyped(entry.id, *bytes) == readBack, qPrintable(where));
            }
            // Two items that encoded to the same bytes would collapse in the set, so equal sizes
            // prove each item has bytes of its own.
            QCOMPARE(written.size(), items.size());
        }
        // Pins both which catalogue entries have list editors and their catalogue order, so adding
        // or reordering a list entry fails here.
        QCOMPARE(listed, (QStringList{"0045", "0046", "0047", "0040", "0049", "0007", "0006"}));
    }

    void decode_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        // Words are big-endian: 0x19 * 256 + 0x64 = 6400 + 100 = 6500.
        QTest::newRow("word 6500") << 0x0048 << hex("1964") << "6500";
        // Only the first two bytes are read; the trailing 0x01 is ignored, so FFFF gives 65535.
        QTest::newRow("word uses two bytes") << 0x0044 << hex("FFFF01") << "65535";
        QTest::newRow("word of one byte") << 0x0002 << hex("07") << "7";
        QTest::newRow("word empty") << 0x0002 << QByteArray() << "";
        // A byte id reads only the first byte, so FF02 gives 255.
        QTest::newRow("byte") << 0x0051 << hex("FF02") << "255";
        QTest::newRow("level") << 0x0006 << hex("0A") << "10";
        QTest::newRow("byte empty") << 0x0001 << QByteArray() << "";
        QTest::newRow("ipv4") << 0x0035 << hex("0A000001") << "10.0.0.1";
        // Missing octets are not padded: three bytes give three dotted parts, and five bytes give
        // the first four.
        QTest::newRow("ipv4 short") << 0x0036 << hex("0A0000") << "10.0.0";
        QTest::newRow("ipv4 long") << 0x0036 << hex("C0A8010203") << "192.168.1.2";
        QTest::newRow("text") << 0x0032 << QByteArray("CMNET") << "CMNET";
        QTest::newRow("text gbk") << 0x0041 << toGbk("中心") << "中心";
        // Text is decoded as GBK, where the single byte 0x80 reads as the euro sign, followed by
        // "10".
        QTest::newRow("text euro") << 0x0041 << hex("803130") << "€10";
        QTest::newRow("switch on") << 0x0047 << hex("01") << "开";
        QTest::newRow("switch off") << 0x0047 << hex("00") << "关";
        // A switch byte other than 00 or 01 has no text and decodes empty, as do the unlisted
        // protocol byte 05 and an empty protocol value.
        QTest::newRow("switch other") << 0x0047 << hex("02") << "";
        QTest::newRow("protocol tcp-hux") << 0x0040 << hex("08") << "TCP-HUX";
        QTest::newRow("protocol udp master") << 0x0040 << hex("04") << "UDP Master";
        QTest::newRow("protocol 5") << 0x0040 << hex("05") << "";
        QTest::newRow("protocol empty") << 0x0040 << QByteArray() << "";
        // Heartbeat bytes read back in the device's wording, which differs from the list items the
        // encoder takes (see the heartbeat rows of encode_data).
        QTest::newRow("heartbeat 1") << 0x0049 << hex("01") << "有心跳，中心无应答";
        QTest::newRow("heartbeat 2") << 0x0049 << hex("02") << "有心跳，中心应答";
        // The first byte counts the bytes that follow: 02 then 0102 gives "0102". A count of 00
        // gives "", and a count of 05 with only one byte left shows just that byte.
        QTest::newRow("counted hex") << 0x004A << hex("020102") << "0102";
        QTest::newRow("counted hex 0") << 0x004A << hex("00") << "";
        QTest::newRow("counted hex short") << 0x004E << hex("05AB") << "AB";
        // An id outside the built-in set has no codec, so it decodes empty.
        QTest::newRow("not built in") << 0x0120 << hex("01") << "";
    }
    void decode()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(DecodeTyped(quint16(id), value), text);
    }

    void encode_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        // 6500 is accepted and 6501 refused for this id, so this word has an upper bound of 6500.
        QTest::newRow("word 6500") << 0x0048 << "6500" << true << hex("1964");
        QTest::newRow("word 6501") << 0x0048 << "6501" << false << QByteArray();
        QTest::newRow("word 0") << 0x0002 << "0" << true << hex("0000");
        // A word always encodes as two bytes: leading zeros are accepted and "0042" gives 42 =
        // 0x002A.
        QTest::newRow("word leading zeros") << 0x0002 << "0042" << true << hex("002A");
        QTest::newRow("word negative") << 0x0002 << "-1" << false << QByteArray();
        // Only plain decimal digits parse: a sign, a 0x prefix, a leading blank, an empty text and
        // a value past the integer range are all refused.
        QTest::newRow("word hex base") << 0x0002 << "0x10" << false << QByteArray();
        QTest::newRow("word blank") << 0x0002 << " 5" << false << QByteArray();
        QTest::newRow("word empty") << 0x0002 << "" << false << QByteArray();
        QTest::newRow("word huge") << 0x0002 << "99999999999999999999" << false << QByteArray();
        QTest::newRow("wide word 65535") << 0x0044 << "65535" << true << hex("FFFF");
        QTest::newRow("wide word 65536") << 0x0044 << "65536" << false << QByteArray();
        QTest::newRow("byte 255") << 0x005B << "255" << true << hex("FF");
        QTest::newRow("byte 256") << 0x005B << "256" << false << QByteArray();
        QTest::newRow("byte text") << 0x005B << "abc" << false << QByteArray();
        // A level keeps only the low byte: 257 = 0x0101 gives 01, and 10^20 is a multiple of 256,
        // so its low byte is 00. Empty and non-integer texts are still refused.
        QTest::newRow("level low byte") << 0x0006 << "257" << true << hex("01");
        QTest::newRow("level long") << 0x0006 << "100000000000000000000" << true << QByteArray(1, char(0));
        QTest::newRow("level empty") << 0x0006 << "" << false << QByteArray();
        QTest::newRow("level not integer") << 0x0006 << "1.5" << false << QByteArray();
        QTest::newRow("ipv4") << 0x0035 << "10.0.0.1" << true << hex("0A000001");
        // An address needs exactly four non-empty parts, each from 0 to 255.
        QTest::newRow("ipv4 three parts") << 0x0035 << "10.0.0" << false << QByteArray();
        QTest::newRow("ipv4 256") << 0x0035 << "10.0.0.256" << false << QByteArray();
        QTest::newRow("ipv4 empty part") << 0x0036 << "10..0.1" << false << QByteArray();
        QTest::newRow("ipv4 five parts") << 0x0036 << "1.2.3.4.5" << false << QByteArray();
        QTest::newRow("text any") << 0x0032 << "CMNET" << true << QByteArray("CMNET");
        QTest::newRow("text empty") << 0x0033 << "" << true << QByteArray();
        // The length limit counts GBK bytes, not characters, and for this id the text must be
        // exactly 8 bytes: seven is refused.
        QTest::newRow("text of 8") << 0x0030 << "12345678" << true << QByteArray("12345678");
        QTest::newRow("text of 8, 7") << 0x0030 << "1234567" << false << QByteArray();
        // Four Chinese characters are eight GBK bytes.
        QTest::newRow("text of 8 gbk") << 0x0030 << "一二三四" << true << toGbk("一二三四");
        // GBK exactly: the euro sign is one byte, and a text GBK cannot hold is no value.
        QTest::newRow("text euro") << 0x0032 << "€1" << true << hex("8031");
        // The character after "a" lies outside the BMP and has no GBK form, so the whole text is
        // refused, as is ÿ, which GBK also lacks.
        QTest::newRow("text beyond the BMP") << 0x0032 << "a𠮷" << false << QByteArray();
        QTest::newRow("text GBK lacks") << 0x0041 << "ÿ" << false << QByteArray();
        QTest::newRow("text of 8, one character GBK lacks") << 0x0030 << "1234567ÿ" << false << QByteArray();
        QTest::newRow("text of 6") << 0x0031 << "abcdef" << true << QByteArray("abcdef");
        QTest::newRow("text of 6, 7") << 0x0031 << "abcdefg" << false << QByteArray();
        QTest::newRow("non-empty text") << 0x0041 << "a.b" << true << QByteArray("a.b");
        QTest::newRow("non-empty text empty") << 0x0042 << "" << false << QByteArray();
        QTest::newRow("switch on") << 0x0047 << "开" << true << hex("01");
        QTest::newRow("switch off") << 0x0047 << "关" << true << hex("00");
        // Switch and protocol texts must match an item exactly; "1" and lower-case "tcp-hux" are
        // refused.
        QTest::newRow("switch other") << 0x0047 << "1" << false << QByteArray();
        QTest::newRow("protocol tcp-hux") << 0x0040 << "TCP-HUX" << true << hex("08");
        QTest::newRow("protocol udp-hux") << 0x0040 << "UDP-HUX" << true << hex("09");
        QTest::newRow("protocol tcp client") << 0x0040 << "TCP Client" << true << hex("01");
        QTest::newRow("protocol udp master") << 0x0040 << "UDP Master" << true << hex("04");
        QTest::newRow("protocol lower case") << 0x0040 << "tcp-hux" << false << QByteArray();
        QTest::newRow("heartbeat none") << 0x0049 << "无心跳包" << true << hex("00");
        QTest::newRow("heartbeat 1") << 0x0049 << "有心跳包，中心不应答" << true << hex("01");
        QTest::newRow("heartbeat 2") << 0x0049 << "有心跳包，中心应答" << true << hex("02");
        // The device's read wording is not an item, so the encoder refuses it even though decode
        // produces it.
        QTest::newRow("heartbeat read text") << 0x0049 << "有心跳，中心无应答" << false << QByteArray();
        // The count byte is prefixed, and an odd trailing digit is dropped: "0102A" gives 02 0102,
        // and a lone "A" gives count 00 with no payload.
        QTest::newRow("counted hex odd") << 0x004A << "0102A" << true << hex("020102");
        QTest::newRow("counted hex empty") << 0x004A << "" << true << hex("00");
        QTest::newRow("counted hex one digit") << 0x004B << "A" << true << hex("00");
        QTest::newRow("counted hex lower case") << 0x004C << "ab" << true << hex("01AB");
        QTest::newRow("counted hex not hex") << 0x004D << "0G" << false << QByteArray();
        // 510 hex digits make 255 bytes, the most a one-byte count (FF) can describe; 512 digits
        // would need 256 and are refused.
        QTest::newRow("counted hex 255 bytes") << 0x004F << QString(510, u'A') << true
                                               << (QByteArray(1, char(255)) + QByteArray(255, char(0xAA)));
        QTest::newRow("counted hex 256 bytes") << 0x004F << QString(512, u'A') << false << QByteArray();
        QTest::newRow("not built in") << 0x0120 << "1" << false << QByteArray();
    }
    void encode()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> got = EncodeTyped(quint16(id), text);
        QCOMPARE(got.has_value(), valid);
        if (valid)
            QCOMPARE(*got, bytes);
    }
};

// Runs the tests without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestTypedCodec)
#include "test_typedcodec.moc"
