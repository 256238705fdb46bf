#include "params/scriptcodec.h"

#include "core/gbk.h"
#include "params/lenientjson.h"
#include "params/paramtable.h"
#include "params/typedcodec.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <bit>
#include <cmath>

namespace
{

const QString GetStrMarker = QStringLiteral("GetStr()");
const QString GetFloatMarker = QStringLiteral("GetFloat()");
const QString SetStrMarker = QStringLiteral("SetStr()");
const QString SetFloatMarker = QStringLiteral("SetFloat()");

constexpr int BuiltinDecodePauseMs = 10;

QStringList textsOf(const Json &array)
{
    QStringList texts;
    texts.reserve(qsizetype(array.size()));
    for (const Json &element : array)
        texts << ValueText(element);
    return texts;
}

struct ListMatch {
    int index = -1;
    bool hexValuesRanOut = false; // the walk needed a hex value that is missing
};

enum class MatchRule { First, Last };

// Walks the names in order, comparing each one's "HEX:"+hex value with hexValue, and stops
// where the hex values run out. The first rule stops at the first match; the last rule
// visits every index, so the last match wins.
ListMatch matchHexValue(const OnListTable &table, const QString &hexValue, MatchRule rule)
{
    ListMatch match;
    for (int i = 0; i < table.names.size(); ++i) {
        if (i >= table.hexValues.size()) {
            match.hexValuesRanOut = true;
            break;
        }
        if (HexPrefix + table.hexValues.at(i) == hexValue) {
            match.index = i;
            if (rule == MatchRule::First)
                break;
        }
    }
    return match;
}

OnListError shortHexList()
{
    return OnListError(QCoreApplication::translate("ScriptCodec", "OnList中的参数值个数少于名称个数"));
}

std::optional<QString> floatDigits(const QString &text)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const float single = float(number);
    if (!std::isfinite(single))
        return std::nullopt;
    const quint32 bits = std::bit_cast<quint32>(single);
    return QStringLiteral("%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool IsListOnList(const QString &onList)
{
    return onList.startsWith(QLatin1String("[["));
}

OnListTable ReadOnList(const QString &onList)
{
    JsonError error;
    const std::optional<Json> json = ParseLenientJson(onList, &error);
    if (!json)
        throw OnListError(
            QCoreApplication::translate("ScriptCodec", "OnList不是有效的JSON：%1").arg(error.text()));
    if (!json->is_array() || json->size() < 2 || !(*json)[0].is_array() || !(*json)[1].is_array())
        //: %1 is the OnList text as the file has it
        throw OnListError(
            QCoreApplication::translate("ScriptCodec", "OnList应为名称数组和参数值数组：%1").arg(onList));
    return {textsOf((*json)[0]), textsOf((*json)[1])};
}

int FirstListMatch(const OnListTable &table, const QString &hexValue)
{
    const ListMatch match = matchHexValue(table, hexValue, MatchRule::First);
    if (match.hexValuesRanOut)
        throw shortHexList();
    return match.index;
}

int LastListMatch(const OnListTable &table, const QString &hexValue)
{
    const ListMatch match = matchHexValue(table, hexValue, MatchRule::Last);
    if (match.hexValuesRanOut)
        throw shortHexList();
    return match.index;
}

QString JsStringLiteral(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    literal += QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            literal += QLatin1Char('\\');
            literal += c;
        } else if (u < 0x20 || u == 0x2028 || u == 0x2029) {
            literal += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            literal += c;
        }
    }
    literal += QLatin1Char('"');
    return literal;
}

QString HexInputStatement(const QString &hexDigits)
{
    return QStringLiteral("hexinput=") + JsStringLiteral(hexDigits);
}

QString AscInputStatement(const QString &text)
{
    return QStringLiteral("ascinput=") + JsStringLiteral(text) + QLatin1Char(';');
}

QString GetStrText(const QByteArray &value)
{
    return fromGbk(value);
}

QString GetFloatText(const QByteArray &value)
{
    quint32 bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = bits << 8 | (i < value.size() ? quint8(value[i]) : 0u);
    return QString::asprintf("%.3f", double(std::bit_cast<float>(bits)));
}

QString EvaluateWithHexInput(ScriptHost &script, const QString &hexDigits, const QString &expression)
{
    // Most rows name one function of the script ("GetStr()", "WordValue();"): calling it
    // directly spares compiling a text per row, and gives the same value and errors.
    if (const QString name = PlainCallName(expression); !name.isEmpty()) {
        if (std::optional<QString> value = script.callWithHexInput(hexDigits, name))
            return *value;
    }
    // "void 0;" makes the completion value undefined unless the expression gives one, so an
    // expression of blanks or comments reads as the empty text, as it would on its own.
    return script.evaluate(HexInputStatement(hexDigits) + QStringLiteral(";void 0;\n") + expression);
}

QString PlainCallName(const QString &expression)
{
    // name ( ) ; with blanks allowed around each part, the name a plain identifier
    static const QRegularExpression plainCall(
        QStringLiteral(R"(^\s*([A-Za-z_$][A-Za-z0-9_$]*)\s*\(\s*\)\s*;?\s*$)"));
    const QRegularExpressionMatch match = plainCall.match(expression);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool SetsGbkText(const QString &onSet)
{
    return onSet.contains(SetStrMarker);
}

QString DecodeOnGet(ScriptHost &script, const QString &onGet, const QByteArray &value)
{
    if (onGet.contains(GetStrMarker))
        return GetStrText(value);
    if (onGet.contains(GetFloatMarker))
        return GetFloatText(value);
    return EvaluateWithHexInput(script, BytesToHex(value), onGet);
}

void DecodeParam(Exchange &ex, ParamTables &tables, quint16 id, const QByteArray &value)
{
    const QString caption = CaptionOf(id);
    ParamTable *table = CurrentTable(tables, ex.state);
    int at = table ? table->findForDecode(caption) : -1;
    if (at < 0)
        return;

    if (table->row(at).Builtin) {
        table->setBuiltinValue(at, QString(), std::nullopt);
        ex.waiter.sleep(BuiltinDecodePauseMs);
        // The program stayed live during the pause: the tables may have changed meanwhile.
        table = CurrentTable(tables, ex.state);
        at = table ? table->findForDecode(caption) : -1;
        if (at >= 0 && table->row(at).Builtin)
            table->setBuiltinValue(at, DecodeTyped(id, value), value);
        return;
    }

    const ParamRow row = table->row(at);
    const QString digits = BytesToHex(value);
    const QString hexValue = HexPrefix + digits;
    table->setValues(at, hexValue, row.DisplayValue);

    if (IsListOnList(row.OnList)) {
        const OnListTable list = ReadOnList(row.OnList);
        const ListMatch match = matchHexValue(list, hexValue, MatchRule::Last);
        // A code none of the items has is shown as it came: the text of the item shown before
        // would dress an unknown value as a known one.
        table->setDisplayValue(at, match.index >= 0 ? list.names.at(match.index) : digits);
        if (match.hexValuesRanOut)
            throw shortHexList();
        return;
    }

    try {
        table->setDisplayValue(at, DecodeOnGet(ex.script, row.OnGet, value));
    } catch (const ScriptError &) {
        // A script that cannot show this value leaves the previous text.
    }
}

bool EncodeScriptList(ParamRow &row, const QString &chosen, QString *error)
{
    try {
        const OnListTable list = ReadOnList(row.OnList);
        for (int i = 0; i < list.names.size(); ++i) {
            if (list.names.at(i) != chosen)
                continue;
            if (i >= list.hexValues.size())
                throw shortHexList();
            row.HexValue = HexPrefix + list.hexValues.at(i);
            row.DisplayValue = chosen;
        }
        return true;
    } catch (const OnListError &e) {
        if (error)
            *error = e.text();
        return false;
    }
}

bool EncodeScriptEdit(ScriptHost &script, ParamRow &row, const QString &text)
{
    QString digits;
    if (row.OnSet.contains(SetStrMarker)) {
        const std::optional<QByteArray> bytes = toGbkExact(text);
        if (!bytes)
            return false; // a character GBK lacks: the device could not keep the text
        digits = BytesToHex(*bytes);
    } else if (row.OnSet.contains(SetFloatMarker)) {
        const std::optional<QString> converted = floatDigits(text);
        if (!converted)
            return false;
        digits = *converted;
    } else {
        try {
            script.evaluate(AscInputStatement(text));
            digits = script.evaluate(row.OnSet);
        } catch (const ScriptError &) {
            return false;
        }
    }
    digits.replace(QStringLiteral("NAN"), QStringLiteral("00"), Qt::CaseInsensitive);
    row.HexValue = HexPrefix + digits;
    row.DisplayValue = text;
    return true;
}
