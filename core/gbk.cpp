#include "core/gbk.h"

#include "core/gbktable.h"

#include <array>
#include <memory>

namespace
{

constexpr char16_t Euro = 0x20AC;
constexpr unsigned char EuroByte = 0x80;
constexpr char16_t KeptBase = 0xDC00;
// Kept bytes: any byte a lead byte may take as its trail, and every byte from 0x81 on.
constexpr int KeptFirst = 0x40;

char16_t kept(unsigned char byte)
{
    return char16_t(KeptBase + byte);
}

// The two-byte code of each BMP character GBK holds (lead byte high), 0 for the others.
const std::array<quint16, 0x10000> &encodeTable()
{
    static const std::unique_ptr<std::array<quint16, 0x10000>> table = [] {
        auto codes = std::make_unique<std::array<quint16, 0x10000>>();
        codes->fill(0);
        for (int lead = 0; lead < GbkLeadCount; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const int index = GbkTrailIndex(static_cast<unsigned char>(trail));
                if (index < 0)
                    continue;
                if (const char16_t c = GbkRows[lead][index])
                    (*codes)[c] = quint16((GbkLeadFirst + lead) << 8 | trail);
            }
        }
        return codes;
    }();
    return *table;
}

// The code point at text[i] (a surrogate pair as one), advancing i past it.
char32_t nextCharacter(const QString &text, qsizetype &i)
{
    const char16_t unit = text.at(i++).unicode();
    if (QChar::isHighSurrogate(unit) && i < text.size() && QChar::isLowSurrogate(text.at(i).unicode()))
        return QChar::surrogateToUcs4(unit, text.at(i++).unicode());
    return unit;
}

template <typename Missing> QByteArray encode(const QString &text, Missing missing)
{
    // Never more than two bytes a UTF-16 unit: written in place, then cut to length.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size();) {
        const int n = EncodeGbkCharacter(nextCharacter(text, i), out);
        if (n == 0 && !missing(out))
            return {};
        out += n;
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            return true;
    }
    return false;
}

// The three-byte form of a surrogate: ED A0..BF xx.
bool isEncodedSurrogate(std::string_view s, size_t i)
{
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xED &&
           (static_cast<unsigned char>(s[i + 1]) & 0xE0) == 0xA0 &&
           (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80;
}

} // namespace

QString fromGbk(const QByteArray &bytes)
{
    // Never more characters than bytes: written in place, then cut to length.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    char16_t *const start = out;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = b[i];
        if (lead < EuroByte) {
            *out++ = lead;
            ++i;
        } else if (lead == EuroByte) {
            *out++ = Euro;
            ++i;
        } else if (lead == 0xFF) {
            *out++ = kept(lead);
            ++i;
        } else {
            // A lead byte takes the next byte when that can be a trail byte, as every GBK reader
            // divides the bytes; a code that stands for nothing keeps both.
            const int index = i + 1 < size ? GbkTrailIndex(b[i + 1]) : -1;
            if (index < 0) {
                *out++ = kept(lead);
                ++i;
                continue;
            }
            if (const char16_t c = GbkRows[lead - GbkLeadFirst][index]) {
                *out++ = c;
            } else {
                *out++ = kept(lead);
                *out++ = kept(b[i + 1]);
            }
            i += 2;
        }
    }
    text.truncate(out - start);
    return text;
}

int KeptGbkByte(char16_t unit)
{
    return unit >= KeptBase + KeptFirst && unit <= KeptBase + 0xFF ? unit - KeptBase : -1;
}

int EncodeGbkCharacter(char32_t character, char *out)
{
    if (character < EuroByte) {
        out[0] = char(character);
        return 1;
    }
    if (character == Euro) {
        out[0] = char(EuroByte);
        return 1;
    }
    if (character > 0xFFFF)
        return 0;
    if (const int byte = KeptGbkByte(char16_t(character)); byte >= 0) {
        out[0] = char(byte);
        return 1;
    }
    const quint16 code = encodeTable()[character];
    if (code == 0)
        return 0;
    out[0] = char(code >> 8);
    out[1] = char(code & 0xFF);
    return 2;
}

std::optional<QByteArray> toGbkExact(const QString &text)
{
    bool complete = true;
    QByteArray bytes = encode(text, [&](char *&) { return complete = false; });
    if (!complete)
        return std::nullopt;
    return bytes;
}

QByteArray toGbk(const QString &text)
{
    return encode(text, [](char *&out) {
        *out++ = '?';
        return true;
    });
}

QByteArray toUtf8Keeping(const QString &text)
{
    if (!hasLoneSurrogate(text))
        return text.toUtf8();
    QByteArray utf8;
    utf8.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size();)
        appendUtf8(utf8, nextCharacter(text, i));
    return utf8;
}

QString fromUtf8Keeping(std::string_view utf8)
{
    // Qt decodes everything but the surrogates; they are taken out and put back one by one.
    QString text;
    size_t done = 0;
    for (size_t i = utf8.find('\xED'); i != std::string_view::npos; i = utf8.find('\xED', i + 1)) {
        if (!isEncodedSurrogate(utf8, i))
            continue;
        text += QString::fromUtf8(utf8.data() + done, qsizetype(i - done));
        const auto *b = reinterpret_cast<const unsigned char *>(utf8.data() + i);
        text += QChar(char16_t(0xD000 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F)));
        done = i + 3;
        i += 2;
    }
    if (done == 0)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    text += QString::fromUtf8(utf8.data() + done, qsizetype(utf8.size() - done));
    return text;
}
