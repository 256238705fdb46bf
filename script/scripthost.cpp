#include "script/scripthost.h"

#include "core/configfile.h"
#include "script/interruptiblesort.h"

#include <QStringList>

ScriptHost::ScriptHost(int timeLimitMs)
    : watchdog_([this] { engine_.setInterrupted(true); }), timeLimitMs_(timeLimitMs)
{
    engine_.installExtensions(QJSEngine::ConsoleExtension);
    InstallInterruptibleSort(engine_);
}

QString ScriptHost::evaluate(const QString &text)
{
    engine_.setInterrupted(false);
    QStringList stack;
    watchdog_.arm(timeLimitMs_);
    const QJSValue value = engine_.evaluate(text, QString(), 1, &stack);
    // Turning the value into text runs script code of its own (an object's toString, also of
    // a thrown object), so the watchdog stays armed until the text is there.
    const bool failed = value.isError() || !stack.isEmpty(); // a non-empty stack: a thrown value
    const bool empty = !failed && (value.isUndefined() || value.isNull());
    const QString result = empty ? QString() : value.toString();
    const bool timedOut = watchdog_.disarm();
    engine_.setInterrupted(false);

    if (timedOut)
        throw ScriptError(QStringLiteral("脚本运行超时，已被中止：%1").arg(text.left(80)));
    if (failed)
        throw ScriptError(result);
    return result;
}

bool ScriptHost::LoadScript(const QString &path, QString *error)
{
    QString reason;
    const std::optional<QByteArray> bytes = ReadConfigFile(path, &reason);
    if (!bytes) {
        if (error)
            *error = reason;
        return false;
    }
    scriptText_ = DecodeConfigText(*bytes);
    try {
        evaluate(scriptText_);
    } catch (const ScriptError &) {
        // A faulty script.js still leaves the program usable; commands report their own errors.
    }
    return true;
}
