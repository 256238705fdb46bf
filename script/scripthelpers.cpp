#include "script/scripthelpers.h"

#include "core/gbk.h"

#include <QJSEngine>

namespace
{

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString ScriptHelpers::gbkText(const QString &hexDigits) const
{
    QByteArray bytes;
    bytes.reserve(hexDigits.size() / 2);
    for (qsizetype i = 0; i + 1 < hexDigits.size(); i += 2) {
        const int high = hexValue(hexDigits.at(i));
        const int low = hexValue(hexDigits.at(i + 1));
        if (high < 0 || low < 0)
            break;
        bytes += char(high << 4 | low);
    }
    return fromGbk(bytes);
}

void InstallScriptHelpers(QJSEngine &engine)
{
    // A plain function around the object, so that the script can call it as GbkText(hexinput).
    const QJSValue wrap = engine.evaluate(QStringLiteral(
        "(function (helpers) {\n"
        "    return function GbkText(hex) { return helpers.gbkText(hex == null ? \"\" : String(hex)); };\n"
        "})"));
    engine.globalObject().setProperty(QStringLiteral("GbkText"),
                                      wrap.call({engine.newQObject(new ScriptHelpers)}));
}
