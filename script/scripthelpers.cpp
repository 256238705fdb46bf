#include "script/scripthelpers.h"

#include "core/gbk.h"
#include "core/hexreader.h"

#include <QJSEngine>

QString ScriptHelpers::gbkText(const QString &hexDigits) const
{
    return fromGbk(ReadHexPairs(hexDigits).value_or(QByteArray()));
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
