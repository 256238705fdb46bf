#include "script/scripthost.h"

#include "core/configfile.h"
#include "script/interruptiblesort.h"
#include "script/scripthelpers.h"
#include "script/threadcpuclock.h"

#include <QCoreApplication>
#include <QStringList>

namespace
{

// Turns a result into text as String(value) does (an object's toString or valueOf runs), but
// reports a throw instead of handing back the thrown value's text as if it were the result.
// Made before any script runs: it keeps the engine's own String however a script redefines it.
const char *ToTextSource = R"JS(
(function (toText) {
    return function (value) {
        try {
            return [0, toText(value)];
        } catch (e) {
            return [1, e];
        }
    };
})(String)
)JS";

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

constexpr qint64 NsPerMs = 1000000;

QString actionTimeUsedText(int budgetMs)
{
    return QCoreApplication::translate("ScriptHost", "本次操作的脚本运行时间已超过%1秒，已被中止")
        .arg(budgetMs / 1000.0);
}

} // namespace

ScriptHost::ActionScope::ActionScope(ScriptHost &host, std::optional<int> budgetMs)
    : host_(host), outermost_(!host.inAction_)
{
    if (!outermost_)
        return;
    host_.inAction_ = true;
    host_.actionBudgetMs_ = budgetMs.value_or(host.defaultActionBudgetMs_);
    host_.actionTimeLeftNs_ = qint64(host_.actionBudgetMs_) * NsPerMs;
}

ScriptHost::ActionScope::~ActionScope()
{
    if (outermost_)
        host_.inAction_ = false;
}

ScriptHost::ScriptHost(int timeLimitMs, int actionBudgetMs)
    : watchdog_([this] { engine_.setInterrupted(true); }), timeLimitMs_(timeLimitMs),
      defaultActionBudgetMs_(actionBudgetMs)
{
    engine_.installExtensions(QJSEngine::ConsoleExtension);
    InstallInterruptibleSort(engine_);
    InstallScriptHelpers(engine_);
    toText_ = engine_.evaluate(QString::fromUtf8(ToTextSource));
}

void ScriptHost::setLimits(int timeLimitMs, int actionBudgetMs)
{
    timeLimitMs_ = timeLimitMs;
    defaultActionBudgetMs_ = actionBudgetMs;
}

ScriptHost::Text ScriptHost::asText(const QJSValue &value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isObject()) // a primitive's text runs no script code
        return {value.toString(), false};
    const QJSValue reply = toText_.call({value});
    if (reply.isError()) // the conversion was cut short (the time limit)
        return {reply.toString(), true};
    return {reply.property(1).toString(), reply.property(0).toInt() == Threw};
}

template <typename Describe, typename Work> QString ScriptHost::runGuarded(Describe what, Work work)
{
    // Inside an action a call may run for what is left of the action's time, at most its limit.
    int limitMs = timeLimitMs_;
    bool limitedByAction = false;
    if (inAction_) {
        if (actionTimeLeftNs_ <= 0)
            throw ScriptError(actionTimeUsedText(actionBudgetMs_));
        const qint64 leftMs = (actionTimeLeftNs_ + NsPerMs - 1) / NsPerMs;
        if (leftMs < limitMs) {
            limitMs = int(leftMs);
            limitedByAction = true;
        }
    }
    // The evaluation runs on this thread; the watchdog counts the same clock.
    const ThreadCpuClock cpu = ThreadCpuClock::ofThisThread();
    const qint64 cpuBeforeNs = cpu.nowNs();

    engine_.setInterrupted(false);
    watchdog_.arm(limitMs);
    const Outcome outcome = work();
    // Turning the value into text runs script code of its own (an object's toString, also of
    // a thrown object), so the watchdog stays armed until the text is there. A result whose
    // conversion throws is a failure like any other: the value is known only once it is text.
    Text result;
    if (outcome.thrown || outcome.value.isError())
        result = {outcome.value.toString(), true};
    else
        result = asText(outcome.value);
    const bool timedOut = watchdog_.disarm();
    engine_.setInterrupted(false);
    if (inAction_)
        actionTimeLeftNs_ -= cpu.nowNs() - cpuBeforeNs;

    if (timedOut && limitedByAction)
        throw ScriptError(actionTimeUsedText(actionBudgetMs_));
    if (timedOut)
        throw ScriptError(
            QCoreApplication::translate("ScriptHost", "脚本运行超时，已被中止：%1").arg(what().left(80)));
    if (result.failed)
        throw ScriptError(result.text);
    return result.text;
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
