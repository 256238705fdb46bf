#include "params/definitionwriter.h"

#include "core/gbk.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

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

// How a string is written: the solidus and the character 0 escaped as always, or as they
// stand (the reader takes both raw).
enum class Escapes { Usual, NoSolidusOrZero };

// What a reload makes of a written string (between its quotation marks), in the document's
// UTF-8; nothing when it does not read as a string.
std::optional<std::string> reloaded(const QByteArray &written)
{
    const std::optional<Json> value = ParseLenientGbk('"' + written + '"');
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

class Writer
{
public:
    QByteArray out;
    // Where a kept byte would have joined the character after it; set once, then writing stops.
    std::optional<qsizetype> joinedAt;

    void value(const Json &value, int indent)
    {
        if (joinedAt)
            return;
        if (value.is_string()) {
            string(value.get_ref<const std::string &>());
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
                    string(item.key());
                    out += ": ";
                }
                this->value(item.value(), indent + IndentStep);
                separator = ",";
            }
            out += LineEnd;
            out += QByteArray(indent, ' ');
        }
        out += isObject ? '}' : ']';
    }

private:
    // A string is written so that a reload gives it back. Bytes of the loaded file that were
    // no GBK text are written alone, and the byte after such a lead byte could make one
    // character with it: an escape's backslash after it (\/ and \u0000 above all) would be
    // read back as its second byte. Such a string is written with the solidus and the
    // character 0 as they stand; should it still not read back (a quotation mark or a backslash
    // after the lone byte, which only an escape can write), the save is refused.
    void string(const std::string &text)
    {
        std::vector<qsizetype> starts;
        QByteArray written = piece(text, Escapes::Usual, starts);
        if (reloaded(written) != text)
            written = piece(text, Escapes::NoSolidusOrZero, starts);
        if (const std::optional<std::string> back = reloaded(written); back != text) {
            joinedAt = out.size() + 1 + firstDifference(text, back.value_or(std::string()), starts);
            return;
        }
        out += '"';
        out += written;
        out += '"';
    }

    // The bytes of a string's characters; starts gets where each code point's bytes begin.
    static QByteArray piece(const std::string &text, Escapes escapes, std::vector<qsizetype> &starts)
    {
        QByteArray bytes;
        starts.clear();
        for (size_t i = 0; i < text.size();) {
            starts.push_back(bytes.size());
            const char32_t c = nextCodePoint(text, i);
            if (escapes == Escapes::NoSolidusOrZero && (c == '/' || c == 0))
                bytes += char(c);
            else
                character(bytes, c);
        }
        return bytes;
    }

    // Where, among the written bytes, the code point before the first one a reload changed
    // begins: the lone byte that joined its neighbour.
    static qsizetype firstDifference(const std::string &text, const std::string &back,
                                     const std::vector<qsizetype> &starts)
    {
        size_t i = 0, j = 0, n = 0;
        while (i < text.size() && j < back.size() && nextCodePoint(text, i) == nextCodePoint(back, j))
            ++n;
        return starts.empty() ? 0 : starts.at(std::min(n > 0 ? n - 1 : 0, starts.size() - 1));
    }

    static void character(QByteArray &out, char32_t c)
    {
        switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '/':
            out += "\\/";
            return;
        case 0:
            out += "\\u0000";
            return;
        default:
            break;
        }
        char gbk[2];
        if (const int n = EncodeGbkCharacter(c, gbk)) {
            out.append(gbk, n);
        } else if (c > 0xFFFF) {
            appendEscape(out, QChar::highSurrogate(c));
            appendEscape(out, QChar::lowSurrogate(c));
        } else {
            appendEscape(out, c);
        }
    }
};

// The line and column (from 1, the column in characters) of a byte of a written text.
JsonError positionOf(const QByteArray &text, qsizetype at)
{
    const QByteArray before = text.left(at);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    JsonError error;
    error.line = int(before.count('\n')) + 1;
    error.column = int(fromGbk(before.mid(lineStart)).size()) + 1;
    //: a save refused: a byte of the loaded file that is no text would run into the character after it
    error.message = QCoreApplication::translate("JsonErrors",
                                                "文件中的一个非文字字节与其后的字符相连，保存后无法原样读回");
    return error;
}

} // namespace

std::optional<QByteArray> SerializeDefinition(const Json &document, JsonError *error)
{
    Writer writer;
    writer.value(document, 0);
    if (writer.joinedAt) {
        if (error)
            *error = positionOf(writer.out, *writer.joinedAt);
        return std::nullopt;
    }
    writer.out += LineEnd;
    return writer.out;
}
