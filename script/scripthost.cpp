#include "script/scripthost.h"

#include "core/configfile.h"
#include "script/interruptiblesort.h"
#include "script/scripthelpers.h"

#include <QStringList>

ScriptHost::ScriptHost(int timeLimitMs)
    : watchdog_([this] { engine_.setInterrupted(true); }), timeLimitMs_(timeLimitMs)
{
    engine_.installExtensions(QJSEngine::ConsoleExtension);
    InstallInterruptibleSort(engine_);
    InstallScriptHelpers(engine_);
}

namespace
{

// What a piece of script code gave: its value, or the value it threw.
struct Outcome {
    QJSValue value;
    bool thrown = false;
};

// A helper compiled once, before or after the script: it looks the name up on the global object
// it was made with (a script may reassign globalThis), assigns hexinput in the global scope (as
// the statement `hexinput="…"` would, whether the script declared it or not) and calls the
// function, catching what it throws, since a call hands a thrown non-Error value back like a
// result. The lookup runs inside, under the time limit: a global may be a getter of the script's.
const char *HexInputCallSource = R"JS(
(function (global) {
    return function (hex, name) {
        try {
            var f = global[name];
            if (typeof f !== "function")
                return [2];
            hexinput = hex;
            return [0, f()];
        } catch (e) {
            return [1, e];
        }
    };
})(this)
)JS";
enum CallReply { Returned = 0, Threw = 1, NotAFunction = 2 };

} // namespace

template <typename Describe, typename Work> QString ScriptHost::runGuarded(Describe what, Work work)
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
        throw ScriptError(QStringLiteral("脚本运行超时，已被中止：%1").arg(what().left(80)));
    if (failed)
        throw ScriptError(result);
    return result;
}

QString ScriptHost::evaluate(const QString &text)
{
    return runGuarded([&] { return text; },
                      [&] {
                          QStringList stack;
                          const QJSValue value = engine_.evaluate(text, QString(), 1, &stack);
                          return Outcome{value, !stack.isEmpty()}; // a non-empty stack: a thrown value
                      });
}

std::optional<QString> ScriptHost::callWithHexInput(const QString &hexDigits, const QString &name)
{
    if (hexInputCall_.isUndefined())
        hexInputCall_ = engine_.evaluate(QString::fromUtf8(HexInputCallSource));
    bool called = true;
    const auto what = [&] { return QStringLiteral("hexinput=\"%1\";%2()").arg(hexDigits, name); };
    const QString text = runGuarded(what, [&] {
        const QJSValue reply = hexInputCall_.call({QJSValue(hexDigits), QJSValue(name)});
        if (reply.isError()) // the call itself was cut short (the time limit)
            return Outcome{reply, true};
        const int kind = reply.property(0).toInt();
        called = kind != NotAFunction;
        return called ? Outcome{reply.property(1), kind == Threw} : Outcome{};
    });
    if (!called)
        return std::nullopt;
    return text;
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
