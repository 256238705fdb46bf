#include "core/gbk.h"

#include <QTest>

#include <cerrno>
#include <iconv.h>

// GBK is what glibc's iconv calls "GBK". iconv is the outside codec every check here is held
// against: every two-byte code, the single bytes and every BMP character.

namespace
{

// One iconv conversion descriptor, closed when done.
class Iconv
{
public:
    Iconv(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(cd_);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool valid() const { return cd_ != iconv_t(-1); }

    // The whole input converted, or nothing when iconv refuses any of it.
    std::optional<QByteArray> convert(QByteArray in)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *inPtr = in.data();
        size_t inLeft = size_t(in.size());
        QByteArray out(64, '\0');
        char *outPtr = out.data();
        size_t outLeft = size_t(out.size());
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) ||
            iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
            return std::nullopt;
        out.truncate(out.size() - qsizetype(outLeft));
        return out;
    }

private:
    iconv_t cd_;
};

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(v);
    return b;
}

QString ucs4ToText(const QByteArray &ucs4)
{
    QString text;
    for (qsizetype i = 0; i + 3 < ucs4.size(); i += 4) {
        const char32_t c = quint8(ucs4[i]) | quint8(ucs4[i + 1]) << 8 | quint8(ucs4[i + 2]) << 16 |
                           char32_t(quint8(ucs4[i + 3])) << 24;
        if (c > 0xFFFF) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    }
    return text;
}

bool holdsKeptBytes(const QString &text)
{
    for (QChar c : text)
        if (KeptGbkByte(c.unicode()) >= 0)
            return true;
    return false;
}

} // namespace

class TestGbk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(Iconv("UCS-4LE", "GBK").valid(), "glibc's GBK converter is missing"); }

    // Every pair of a lead byte and any second byte: what iconv reads as one character reads as
    // that character; what iconv refuses reads as kept bytes (never as a character) and is
    // written back as the same two bytes.
    void everyTwoByteCodeDecodesAsIconvDecodesIt()
    {
        Iconv toUtf32("UCS-4LE", "GBK");
        int characters = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int second = 0; second <= 0xFF; ++second) {
                const QByteArray pair = bytes({lead, second});
                const std::optional<QByteArray> reference = toUtf32.convert(pair);
                const QString ours = fromGbk(pair);
                const QByteArray code = pair.toHex(' ');
                if (reference) {
                    QCOMPARE(reference->size(), 4); // one character
                    QVERIFY2(ours == ucs4ToText(*reference), code.constData());
                    ++characters;
                } else {
                    QVERIFY2(holdsKeptBytes(ours), code.constData());
                }
                QVERIFY2(toGbkExact(ours) == pair, code.constData());
            }
        }
        QCOMPARE(characters, 21791);
    }

    void singleBytesDecodeAsIconvDecodesThem()
    {
        Iconv toUtf32("UCS-4LE", "GBK");
        for (int byte = 0; byte <= 0xFF; ++byte) {
            const QByteArray one = bytes({byte});
            const std::optional<QByteArray> reference = toUtf32.convert(one);
            const QString ours = fromGbk(one);
            if (reference)
                QCOMPARE(ours, ucs4ToText(*reference));
            else
                QVERIFY(holdsKeptBytes(ours));
            QCOMPARE(toGbkExact(ours), std::optional<QByteArray>(one));
        }
        QCOMPARE(fromGbk(bytes({0x80})), QStringLiteral("€"));
    }

    // Every BMP character that is no surrogate: GBK bytes exactly where iconv has them, and
    // refused exactly where iconv refuses it.
    void everyCharacterEncodesAsIconvEncodesIt()
    {
        Iconv toGbkReference("GBK", "UCS-4LE");
        int encodable = 0;
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            // After a letter, so that iconv takes U+FEFF as a character, not as a byte-order mark.
            const QByteArray ucs4 = bytes({'a', 0, 0, 0, int(c & 0xFF), int(c >> 8), 0, 0});
            const std::optional<QByteArray> reference = toGbkReference.convert(ucs4);
            const QString text = QStringLiteral("a") + QChar(char16_t(c));
            QVERIFY2(toGbkExact(text) == reference, qPrintable(QString::number(c, 16)));
            if (reference)
                ++encodable;
        }
        QCOMPARE(encodable, 128 + 1 + 21791);
    }

    void charactersBeyondGbk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("shown"); // toGbk's stand-in
        QTest::newRow("beyond the BMP") << QStringLiteral("a𠮷b") << QByteArray("a?b");
        QTest::newRow("a Latin letter GBK lacks") << QStringLiteral("ÿ") << QByteArray("?");
        QTest::newRow("a lone high surrogate") << QString(QChar(0xD842)) << QByteArray("?");
        QTest::newRow("a surrogate below the kept bytes") << QString(QChar(0xDC20)) << QByteArray("?");
    }
    void charactersBeyondGbk()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, shown);
        QCOMPARE(toGbkExact(text), std::nullopt);
        QCOMPARE(toGbk(text), shown);
    }

    // Bytes that are no GBK text come back byte for byte, whatever follows them.
    void bytesThatAreNoGbkTextAreKept_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("text");
        const auto k = [](int byte) { return QChar(char16_t(0xDC00 + byte)); };
        QTest::newRow("lead byte at the end") << bytes({'a', 0xB0}) << QString("a") + k(0xB0);
        QTest::newRow("lead byte before a quote") << bytes({0xB0, '"'}) << k(0xB0) + QString("\"");
        QTest::newRow("0xFF") << bytes({0xFF, 0xD6, 0xD0}) << k(0xFF) + QStringLiteral("中");
        QTest::newRow("a code for nothing, trail 0x5C")
            << bytes({0xA2, 0x5C, 'x'}) << QString(k(0xA2)) + k(0x5C) + QString("x");
        QTest::newRow("a code for nothing, trail 0x80") << bytes({0xA2, 0x80}) << QString(k(0xA2)) + k(0x80);
        QTest::newRow("valid trail 0x5C") << bytes({0x95, 0x5C}) << QStringLiteral("昞");
    }
    void bytesThatAreNoGbkTextAreKept()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, text);
        QCOMPARE(fromGbk(input), text);
        QCOMPARE(toGbkExact(text), std::optional<QByteArray>(input));
        // Through a UTF-8 document and back.
        const QByteArray utf8 = toUtf8Keeping(text);
        QCOMPARE(fromUtf8Keeping(std::string_view(utf8.constData(), size_t(utf8.size()))), text);
    }

    void utf8KeepsEveryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("中文 abc €");
        QTest::newRow("beyond the BMP") << QStringLiteral("𠮷");
        QTest::newRow("a lone surrogate of each kind")
            << QString("a") + QChar(0xD800) + QChar(0xDFFF) + QString("b");
    }
    void utf8KeepsEveryText()
    {
        QFETCH(QString, text);
        const QByteArray utf8 = toUtf8Keeping(text);
        QCOMPARE(fromUtf8Keeping(std::string_view(utf8.constData(), size_t(utf8.size()))), text);
        if (!text.contains(QChar(0xD800)))
            QCOMPARE(utf8, text.toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestGbk)
#include "test_gbk.moc"
