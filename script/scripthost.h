#pragma once

#include "script/scripterror.h"
#include "script/watchdog.h"

#include <QJSEngine>
#include <QString>
#include <optional>

// The one JavaScript engine of a run. Globals persist between evaluations.
class ScriptHost
{
public:
    // Script time is the CPU time of the thread that evaluates: a machine busy with other work
    // slows a script down but never makes it fail where an idle machine lets it finish.
    static constexpr int DefaultTimeLimitMs = 3000;
    // The script time one action (a read, a write run, a load, a save) may take in all.
    static constexpr int ActionBudgetMs = 10000;

    // While one lives, every evaluation draws on one budget of script time: each still runs
    // under its own time limit, at most for what is left, and once the budget is used every
    // further evaluation fails at once with a ScriptError, so that an action whose rows all
    // loop ends after the budget instead of after the time limit once per row. Scopes nest:
    // an inner one joins the outermost's budget.
    class ActionScope
    {
    public:
        // The host's action budget, or the one given.
        explicit ActionScope(ScriptHost &host, std::optional<int> budgetMs = std::nullopt);
        ~ActionScope();
        ActionScope(const ActionScope &) = delete;
        ActionScope &operator=(const ActionScope &) = delete;

    private:
        ScriptHost &host_;
        bool outermost_;
    };

    explicit ScriptHost(int timeLimitMs = DefaultTimeLimitMs, int actionBudgetMs = ActionBudgetMs);
    // Both limits for what runs from now on (tests use short ones).
    void setLimits(int timeLimitMs, int actionBudgetMs);

    // Evaluates the text and returns its value as text: a number as its decimal text,
    // undefined and null as the empty text. Throws ScriptError on any engine error,
    // a thrown value, or a script that runs past the time limit.
    QString evaluate(const QString &text);

    // Sets hexinput to the digits and calls the global function `name` without arguments:
    // the value, the errors and the time limit of evaluating `hexinput="digits";name()`, but
    // without compiling a text on every call (rows are shown thousands at a time). Returns
    // nothing, and runs nothing, when `name` is not a global function; the caller then
    // evaluates the text.
    std::optional<QString> callWithHexInput(const QString &hexDigits, const QString &name);

    // Reads the script file (GBK text) and evaluates it once. Returns false with the reason
    // when the file cannot be read; errors of the evaluation itself are ignored.
    bool LoadScript(const QString &path, QString *error = nullptr);
    QString scriptText() const { return scriptText_; }

    // Evaluates a command name's word: GetCmd("NAME"); and returns the text.
    QString GetCmd(const QString &name) { return evaluate(QStringLiteral("GetCmd(\"%1\");").arg(name)); }

private:
    // Runs work() under the time limit and turns its value into text (itself script code).
    // Throws ScriptError as evaluate() does; what() names the work in the timeout's text (made
    // only then: rows are shown thousands at a time).
    template <typename Describe, typename Work> QString runGuarded(Describe what, Work work);

    // A value as text, or what its conversion threw (failed).
    struct Text {
        QString text;
        bool failed = false;
    };
    Text asText(const QJSValue &value);

    QJSEngine engine_;
    QJSValue toText_;       // value => [0, text] or [1, what the conversion threw]
    QJSValue hexInputCall_; // (hex, f) => sets hexinput, calls f; reports a throw
    Watchdog watchdog_;
    int timeLimitMs_;
    int defaultActionBudgetMs_;
    // The action running now: its budget and what is left of it (nanoseconds, may go below 0).
    bool inAction_ = false;
    int actionBudgetMs_ = 0;
    qint64 actionTimeLeftNs_ = 0;
    QString scriptText_;
};
