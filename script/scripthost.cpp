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

namespace
{

// What a piece of script code gave: its value, or the value it threw.
struct Outcome {
    QJSValue value;
    bool thrown = false;
};

// A helper compiled once: it assigns hexinput in the global scope (as the statement
// `hexinput="…"` would, whether the script declared it or not) and calls the function,
// catching what it throws, since a call hands a thrown non-Error value back like a result.
const char *HexInputCallSource = R"JS(
(function (hex, f) {
    try { hexinput = hex; return [false, f()]; }
    catch (e) { return [true, e]; }
})
)JS";

} // namespace

template <typename Work> QString ScriptHost::runGuarded(const QString &what, Work work)
{
    engine_.setInterrupted(false);
    watchdog_.arm(timeLimitMs_);
    const Outcome outcome = work();
    // Turning the value into text runs script code of its own (an object's toString, also of
    // a thrown object), so the watchdog stays armed until the text is there.
    const bool failed = outcome.thrown || outcome.value.isError();
    const bool empty = !failed && (outcome.value.isUndefined() || outcome.value.isNull());
    const QString result = empty ? QString() : outcome.value.toString();
    const bool timedOut = watchdog_.disarm();
    engine_.setInterrupted(false);

    if (timedOut)
        throw ScriptError(QStringLiteral("脚本运行超时，已被中止：%1").arg(what.left(80)));
    if (failed)
        throw ScriptError(result);
    return result;
}

QString ScriptHost::evaluate(const QString &text)
{
    return runGuarded(text, [&] {
        QStringList stack;
        const QJSValue value = engine_.evaluate(text, QString(), 1, &stack);
        return Outcome{value, !stack.isEmpty()}; // a non-empty stack: a thrown value
    });
}

std::optional<QString> ScriptHost::callWithHexInput(const QString &hexDigits, const QString &name)
{
    QJSValue function = engine_.globalObject().property(name);
    if (!function.isCallable())
        return std::nullopt;
    if (hexInputCall_.isUndefined())
        hexInputCall_ = engine_.evaluate(QString::fromUtf8(HexInputCallSource));
    const QString what = QStringLiteral("hexinput=\"%1\";%2()").arg(hexDigits, name);
    return runGuarded(what, [&] {
        const QJSValue pair = hexInputCall_.call({QJSValue(hexDigits), function});
        if (pair.isError()) // the call itself was cut short (the time limit)
            return Outcome{pair, true};
        return Outcome{pair.property(1), pair.property(0).toBool()};
    });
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
