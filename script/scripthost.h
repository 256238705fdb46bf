#pragma once

#include "script/scripterror.h"
#include "script/watchdog.h"

#include <QJSEngine>
#include <QString>

// The one JavaScript engine of a run. Globals persist between evaluations.
class ScriptHost
{
public:
    static constexpr int DefaultTimeLimitMs = 3000;

    explicit ScriptHost(int timeLimitMs = DefaultTimeLimitMs);

    // Evaluates the text and returns its value as text: a number as its decimal text,
    // undefined and null as the empty text. Throws ScriptError on any engine error,
    // a thrown value, or a script that runs past the time limit.
    QString evaluate(const QString &text);

    // Reads the script file (GBK text) and evaluates it once. Returns false with the reason
    // when the file cannot be read; errors of the evaluation itself are ignored.
    bool LoadScript(const QString &path, QString *error = nullptr);
    QString scriptText() const { return scriptText_; }

    // Evaluates a command name's word: GetCmd("NAME"); and returns the text.
    QString GetCmd(const QString &name) { return evaluate(QStringLiteral("GetCmd(\"%1\");").arg(name)); }

private:
    QJSEngine engine_;
    Watchdog watchdog_;
    int timeLimitMs_;
    QString scriptText_;
};
