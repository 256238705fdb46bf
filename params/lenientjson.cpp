/*
 * Parses lenient JSON from UTF-8 bytes into an order-keeping nlohmann document by recursive
 * descent. Parser walks the text with a single cursor; each step returns false once fail has
 * recorded the first error with its line and column, and every caller passes that false straight
 * up. Objects gather their members through Members, which keeps file order and switches to a hash
 * lookup for large objects. Wrappers decode a QString or GBK bytes before parsing, and the
 * remaining functions read members and values of the resulting document as text or integers.
 */
#include "params/lenientjson.h"

#include "core/configfile.h"
#include "core/gbk.h"

#include <QCoreApplication>
#include <charconv>
#include <cstring>
#include <unordered_map>

namespace
{

// Each nested object or array adds one to depth, and parseValue refuses a depth above this, so the
// recursion never goes much deeper than 400 containers.
constexpr int MaxDepth = 400;

class Parser
{
public:
    // The text is read in place through the string_view, so it must outlive the parser; error may
    // be null, and then failures are only returned.
    Parser(std::string_view text, JsonError *error) : s_(text), error_(error) {}

    std::optional<Json> parseDocument()
    {
        Json value;
        if (!skipSpace() || !parseValue(value, 0) || !skipSpace())
            return std::nullopt;
        if (pos_ != s_.size()) {
            fail(QT_TRANSLATE_NOOP("JsonErrors", "文本在JSON值之后还有多余内容"));
            return std::nullopt;
        }
        return value;
    }

private:
    // Records the first failure at the current position; returns false for the caller to pass on.
    // message is marked for translation in the context "JsonErrors".
    bool fail(const char *message)
    {
        // Only the first failure is recorded, so the message describes where parsing actually
        // stopped; failed_ stays set for the parser's life.
        if (!failed_ && error_) {
            int line = 1;
            int column = 1;
            // Line and column are found by rescanning from the start, only on failure. UTF-8
            // continuation bytes (10xxxxxx) add nothing, so "é", two bytes, moves the column by
            // one.
            for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(s_[i]);
                if (c == '\n') {
                    ++line;
                    column = 1;
                } else if ((c & 0xC0) != 0x80) { // count characters, not continuation bytes
                    ++column;
                }
            }
            error_->line = line;
            error_->column = column;
            error_->message = QCoreApplication::translate("JsonErrors", message);
        }
        failed_ = true;
        return false;
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // At the end peek gives '\0', which matches no token character, so callers can test it without
    // their own bounds checks.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipDigits()
    {
        while (isDigit(peek()))
            ++pos_;
    }

    // Blanks and comments; false when a comment never ends.
    bool skipSpace()
    {
        while (!atEnd()) {
            const char c = s_[pos_];
            // Only these four blanks are skipped, as in strict JSON.
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                // A line comment ends before its LF; the next turn of the loop skips that LF as a
                // blank.
                while (!atEnd() && s_[pos_] != '\n')
                    ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
                const size_t end = s_.find("*/", pos_ + 2);
                if (end == std::string_view::npos)
                    return fail(QT_TRANSLATE_NOOP("JsonErrors", "注释没有结束"));
                pos_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool parseValue(Json &out, int depth)
    {
        if (depth > MaxDepth)
            return fail(QT_TRANSLATE_NOOP("JsonErrors", "JSON嵌套层数过多"));
        if (atEnd())
            return fail(QT_TRANSLATE_NOOP("JsonErrors", "缺少JSON值"));
        // The first character chooses the kind of value; a string is built in a local std::string,
        // so out becomes a string only on success.
        switch (peek()) {
        case '{':
            return parseObject(out, depth);
        case '[':
            return parseArray(out, depth);
        case '"': {
            std::string text;
            if (!parseString(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return parseWord("true", true, out);
        case 'f':
            return parseWord("false", false, out);
        case 'n':
            return parseWord("null", nullptr, out);
        default:
            // Numbers start with '-' or a digit; a leading '+' or '.' is refused here.
            if (peek() == '-' || isDigit(peek()))
                return parseNumber(out);
            return fail(QT_TRANSLATE_NOOP("JsonErrors", "无法识别的字符"));
        }
    }

    bool parseWord(const char *word, Json value, Json &out)
    {
        const size_t n = std::strlen(word);
        // The word must match exactly, so "nul" fails; a letter after the word, as in "truex", is
        // caught by the caller as extra content or a missing separator.
        if (s_.substr(pos_, n) != word)
            return fail(QT_TRANSLATE_NOOP("JsonErrors", "无法识别的字符"));
        pos_ += n;
        out = std::move(value);
        return true;
    }

    // The elements of an object or an array, from its opening bracket to the closing one.
    // Elements are separated by commas; a comma may also stand before the closing bracket.
    template <typename ParseElement>
    bool parseElements(char close, const char *unterminated, const char *noSeparator,
                       ParseElement parseElement)
    {
        // The caller has already seen the opening bracket at pos_.
        ++pos_; // the opening bracket
        for (;;) {
            if (!skipSpace())
                return false;
            // Reached just after the opening bracket or after a comma, so "[]" and "[1,]" both
            // close here; "[,]" does not, because its comma reaches parseElement and is refused
            // there.
            if (peek() == close) { // empty, or a trailing comma before it
                ++pos_;
                return true;
            }
            if (!parseElement() || !skipSpace())
                return false;
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == close) {
                ++pos_;
                return true;
            }
            // Reaching the end tells an unclosed bracket apart from a wrong character between
            // elements.
            return fail(atEnd() ? unterminated : noSeparator);
        }
    }

    // Collects an object's members in file order. A repeated name replaces the earlier value
    // in its place, as assigning to the member would. The object's own lookup scans every
    // member, which made an object of n members cost n² comparisons (a definition file's
    // Params has thousands), so names are looked up through a hash once there are many.
    class Members
    {
    public:
        explicit Members(Json &object) : members_(object.get_ref<Json::object_t &>()) {}

        // A repeated name keeps its first position but takes the later value: {"a":1,"b":2,"a":3}
        // becomes a:3, b:2.
        void add(std::string &&key, Json &&value)
        {
            if (const std::optional<size_t> at = find(key)) {
                members_[*at].second = std::move(value);
                return;
            }
            // positions_ is filled only once find has built it; from then on each new member must
            // be entered here too, or later lookups would miss it.
            if (!positions_.empty())
                positions_.emplace(key, members_.size());
            members_.emplace_back(std::move(key), std::move(value));
        }

    private:
        static constexpr size_t ScanLimit = 16;

        std::optional<size_t> find(const std::string &key)
        {
            // Below 16 members a linear scan is cheap; from then on the hash is built once from
            // every member and used for each lookup.
            if (members_.size() < ScanLimit) {
                for (size_t i = 0; i < members_.size(); ++i)
                    if (members_[i].first == key)
                        return i;
                return std::nullopt;
            }
            if (positions_.empty())
                for (size_t i = 0; i < members_.size(); ++i)
                    positions_.emplace(members_[i].first, i);
            const auto it = positions_.find(key);
            return it == positions_.end() ? std::nullopt : std::optional<size_t>(it->second);
        }

        // A reference to the ordered object's vector of name/value pairs; members are appended to
        // it directly.
        Json::object_t::Container &members_;
        std::unordered_map<std::string, size_t> positions_;
    };

    bool parseObject(Json &out, int depth)
    {
        // out is made an object before Members takes a reference into its container, and it must
        // stay that object while the lambda runs.
        out = Json::object();
        Members members(out);
        const char *unterminated = QT_TRANSLATE_NOOP("JsonErrors", "对象没有结束");
        const char *noSeparator = QT_TRANSLATE_NOOP("JsonErrors", "此处应为逗号或 }");
        return parseElements('}', unterminated, noSeparator, [&] {
            // Member names must be quoted; bare names are refused.
            if (peek() != '"')
                return fail(QT_TRANSLATE_NOOP("JsonErrors", "此处应为带引号的成员名"));
            std::string key;
            if (!parseString(key) || !skipSpace())
                return false;
            if (peek() != ':')
                return fail(QT_TRANSLATE_NOOP("JsonErrors", "成员名之后应为冒号"));
            ++pos_;
            Json value;
            if (!skipSpace() || !parseValue(value, depth + 1))
                return false;
            // Added only after its value has parsed, so a failing member never enters the object.
            members.add(std::move(key), std::move(value));
            return true;
        });
    }

    bool parseArray(Json &out, int depth)
    {
        out = Json::array();
        const char *unterminated = QT_TRANSLATE_NOOP("JsonErrors", "数组没有结束");
        const char *noSeparator = QT_TRANSLATE_NOOP("JsonErrors", "此处应为逗号或 ]");
        return parseElements(']', unterminated, noSeparator, [&] {
            Json value;
            if (!parseValue(value, depth + 1))
                return false;
            out.push_back(std::move(value));
            return true;
        });
    }

    // Encodes one code point as one to four UTF-8 bytes; for U+00E9 the bytes are 0xC3 and 0xA9.
    static void appendUtf8(std::string &out, char32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // The four hex digits after \u.
    std::optional<char32_t> hex4()
    {
        std::uint16_t value = 0;
        const char *first = s_.data() + pos_;
        if (pos_ + 4 > s_.size() || std::from_chars(first, first + 4, value, 16).ptr != first + 4) {
            fail(QT_TRANSLATE_NOOP("JsonErrors", "\\u 之后应为四个十六进制数字"));
            return std::nullopt;
        }
        pos_ += 4;
        return value;
    }

    // Raw control characters are kept as they stand: our own saving writes them so.
    bool parseString(std::string &out)
    {
        ++pos_; // opening quote
        for (;;) {
            // Plain bytes up to the next quote or backslash are copied in one run, raw control
            // characters and non-ASCII bytes included.
            const size_t run = pos_;
            while (!atEnd() && s_[pos_] != '"' && s_[pos_] != '\\')
                ++pos_;
            out.append(s_.substr(run, pos_ - run));
            if (atEnd())
                return fail(QT_TRANSLATE_NOOP("JsonErrors", "字符串没有结束"));
            if (s_[pos_] == '"') {
                ++pos_;
                return true;
            }
            ++pos_; // backslash
            if (atEnd())
                return fail(QT_TRANSLATE_NOOP("JsonErrors", "字符串没有结束"));
            const char e = s_[pos_++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                const auto first = hex4();
                if (!first)
                    return false;
                char32_t cp = *first;
                if (cp >= 0xD800 && cp <= 0xDBFF && s_.substr(pos_, 2) == "\\u") {
                    const size_t back = pos_;
                    pos_ += 2;
                    const auto second = hex4();
                    if (!second)
                        return false;
                    if (*second >= 0xDC00 && *second <= 0xDFFF)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*second - 0xDC00);
                    else
                        pos_ = back; // read the second escape on its own
                }
                if (cp >= 0xD800 && cp <= 0xDFFF)
                    cp = 0xFFFD; // a lone surrogate cannot be kept as text
                appendUtf8(out, cp);
                break;
            }
            default:
                // Stepping back puts the error column on the character after the backslash.
                --pos_;
                return fail(QT_TRANSLATE_NOOP("JsonErrors", "字符串中有非法的转义符"));
            }
        }
    }

    bool parseNumber(Json &out)
    {
        const size_t start = pos_;
        bool isFloat = false;
        if (peek() == '-')
            ++pos_;
        // A single 0 may start the integer part, so "01" stops after the 0 and the caller refuses
        // the 1.
        if (peek() == '0')
            ++pos_;
        else if (isDigit(peek()))
            skipDigits();
        else
            return fail(QT_TRANSLATE_NOOP("JsonErrors", "数字格式错误"));
        if (peek() == '.') {
            isFloat = true;
            ++pos_;
            if (!isDigit(peek()))
                return fail(QT_TRANSLATE_NOOP("JsonErrors", "数字格式错误"));
            skipDigits();
        }
        if (peek() == 'e' || peek() == 'E') {
            isFloat = true;
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (!isDigit(peek()))
                return fail(QT_TRANSLATE_NOOP("JsonErrors", "数字格式错误"));
            skipDigits();
        }
        const char *first = s_.data() + start;
        const char *last = s_.data() + pos_;
        // Integers without fraction or exponent are kept exactly, negative ones as int64 and
        // others as uint64; one that overflows its type falls through to double, as
        // 18446744073709551616 does.
        if (!isFloat) {
            if (*first == '-') {
                std::int64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            }
        }
        double d = 0;
        const auto result = std::from_chars(first, last, d);
        // An overflowing value such as 1e400 is stored as HUGE_VAL with the number's sign.
        if (result.ec == std::errc::result_out_of_range)
            d = (*first == '-') ? -HUGE_VAL : HUGE_VAL;
        out = d;
        return true;
    }

    std::string_view s_;
    JsonError *error_;
    size_t pos_ = 0;
    bool failed_ = false;
};

} // namespace

QString JsonError::text() const
{
    // Line, column and message fill %1, %2 and %3 in that order.
    return QCoreApplication::translate("JsonErrors", "第%1行，第%2列：%3")
        .arg(QString::number(line), QString::number(column), message);
}

std::optional<Json> ParseLenientJson(std::string_view utf8, JsonError *error)
{
    // A fresh Parser for each call, so no state carries over between calls.
    return Parser(utf8, error).parseDocument();
}

std::optional<Json> ParseLenientJson(const QString &text, JsonError *error)
{
    // Kept bytes (bytes of the file that are no GBK text) stay in the document's strings as the
    // surrogates they decoded to, so a save writes them back as they were.
    const QByteArray utf8 = toUtf8Keeping(text);
    // The QByteArray holds the bytes for the whole parse, which reads them through the
    // string_view.
    return ParseLenientJson(std::string_view(utf8.constData(), size_t(utf8.size())), error);
}

std::optional<Json> ParseLenientGbk(const QByteArray &gbk, JsonError *error)
{
    // DecodeConfigText turns the file's bytes into text first, so the parser always meets UTF-8.
    return ParseLenientJson(DecodeConfigText(gbk), error);
}

QString ToQString(const std::string &utf8)
{
    return fromUtf8Keeping(utf8);
}

std::string ToStd(const QString &text)
{
    // Plain Qt conversion rather than the keeping one, for output that must be valid UTF-8.
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

QString ValueText(const Json &value)
{
    if (value.is_string())
        return ToQString(value.get_ref<const std::string &>());
    // Every string in our documents is valid UTF-8 (they come from QStrings), so this
    // never meets the text that makes the writer throw; replace anything odd all the same.
    return ToQString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

const Json *Member(const Json &object, const char *name)
{
    // Null for a value that is not an object lets callers ask any value for a member without
    // checking its type.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    // The pointer refers into object and stays valid only while object is left unchanged.
    return it == object.end() ? nullptr : &*it;
}

QString MemberText(const Json &object, const char *name)
{
    const Json *member = Member(object, name);
    return member ? ValueText(*member) : QString();
}

int MemberInt(const Json &object, const char *name)
{
    const Json *member = Member(object, name);
    if (!member)
        return 0;
    // Booleans are not numbers in nlohmann, so true reads as 0.
    if (member->is_number()) {
        // Truncated toward zero; a number beyond int's range reads as 0 rather than wrapping
        // round to some small value.
        const double d = member->get<double>();
        // Both bounds are exclusive, so every value that truncates into int passes: 3.9 gives 3,
        // -3.9 gives -3, 3e9 gives 0.
        return (d > -2147483649.0 && d < 2147483648.0) ? int(d) : 0;
    }
    if (member->is_string()) {
        bool ok = false;
        // Blanks around the digits are allowed, so " 42 " gives 42; "4.2" fails toInt and gives 0.
        const int value = ToQString(member->get_ref<const std::string &>()).trimmed().toInt(&ok);
        return ok ? value : 0;
    }
    return 0;
}
