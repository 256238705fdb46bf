#include "params/definitionwriter.h"

#include "core/gbk.h"

namespace
{

constexpr const char *LineEnd = "\r\n";
constexpr int IndentStep = 2;

// The code point that starts at text[i] (a surrogate in its three-byte form included, as the
// reader keeps bytes that were no GBK text), advancing i past it. A byte that begins no
// sequence reads as U+FFFD; our documents hold none.
char32_t nextCodePoint(const std::string &text, size_t &i)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char first = byte(i);
    const int length = first < 0x80             ? 1
                       : (first & 0xE0) == 0xC0 ? 2
                       : (first & 0xF0) == 0xE0 ? 3
                       : (first & 0xF8) == 0xF0 ? 4
                                                : 0;
    if (length == 0 || i + size_t(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = c << 6 | (byte(i + size_t(k)) & 0x3F);
    }
    i += size_t(length);
    return c;
}

void appendEscape(QByteArray &out, char32_t unit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(unit >> shift) & 0xF];
}

void writeString(QByteArray &out, const std::string &text)
{
    out += '"';
    char gbk[2];
    for (size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '/':
            out += "\\/";
            continue;
        case 0:
            out += "\\u0000";
            continue;
        default:
            break;
        }
        if (const int n = EncodeGbkCharacter(c, gbk)) {
            out.append(gbk, n);
        } else if (c > 0xFFFF) {
            appendEscape(out, QChar::highSurrogate(c));
            appendEscape(out, QChar::lowSurrogate(c));
        } else {
            appendEscape(out, c);
        }
    }
    out += '"';
}

void writeValue(QByteArray &out, const Json &value, int indent)
{
    if (value.is_string()) {
        writeString(out, value.get_ref<const std::string &>());
        return;
    }
    if (!value.is_structured()) {
        out += QByteArray::fromStdString(value.dump()); // a number, true, false or null: ASCII
        return;
    }
    // Objects and arrays: one member or element per line, indented one step further; an
    // empty one stays on its line.
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    if (!value.empty()) {
        const QByteArray inner(indent + IndentStep, ' ');
        const char *separator = "";
        for (const auto &item : value.items()) {
            out += separator;
            out += LineEnd;
            out += inner;
            if (isObject) {
                writeString(out, item.key());
                out += ": ";
            }
            writeValue(out, item.value(), indent + IndentStep);
            separator = ",";
        }
        out += LineEnd;
        out += QByteArray(indent, ' ');
    }
    out += isObject ? '}' : ']';
}

} // namespace

QByteArray SerializeDefinition(const Json &document)
{
    QByteArray text;
    writeValue(text, document, 0);
    text += LineEnd;
    return text;
}
