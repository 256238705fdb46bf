#include "script/scripthost.h"

#include "core/gbk.h"
#include "core/systemerror.h"

#include <QFile>
#include <QStringList>

ScriptHost::ScriptHost(int timeLimitMs)
    : watchdog_([this] { engine_.setInterrupted(true); }), timeLimitMs_(timeLimitMs)
{
    engine_.installExtensions(QJSEngine::ConsoleExtension);
}

QString ScriptHost::evaluate(const QString &text)
{
    engine_.setInterrupted(false);
    QStringList stack;
    watchdog_.arm(timeLimitMs_);
    const QJSValue value = engine_.evaluate(text, QString(), 1, &stack);
    const bool timedOut = watchdog_.disarm();
    engine_.setInterrupted(false);

    if (timedOut)
        throw ScriptError(QStringLiteral("脚本运行超时，已被中止：%1").arg(text.left(80)));
    if (value.isError())
        throw ScriptError(value.toString());
    if (!stack.isEmpty())  // a thrown value that is not an Error object
        throw ScriptError(value.toString());
    if (value.isUndefined() || value.isNull())
        return QString();
    return value.toString();
}

bool ScriptHost::LoadScript(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = SystemErrorReason(file.errorString());
        return false;
    }
    scriptText_ = fromGbk(file.readAll());
    try {
        evaluate(scriptText_);
    } catch (const ScriptError &) {
        // A faulty script.js still leaves the program usable; commands report their own errors.
    }
    return true;
}
