#include "app/actionrunner.h"

#include "core/frontend.h"
#include "script/scripterror.h"

ActionRunner::ActionRunner(Frontend &ui, QObject *parent) : QObject(parent), ui_(ui) {}

ActionRunner::Outcome ActionRunner::run(const std::function<void()> &action)
{
    if (busy_ || !accepting_)
        return Outcome::Refused;

    busy_ = true;
    Q_EMIT busyChanged(true);
    Outcome outcome = Outcome::Done;
    QString scriptError;
    try {
        action();
    } catch (const ActionError &error) { // a script error, or a frame too long to send
        outcome = Outcome::ScriptFailed;
        scriptError = error.text();
    }
    busy_ = false;
    Q_EMIT busyChanged(false);

    // Shown after the controls are live again: the box runs its own loop.
    // When the window is closing nobody is left to read it.
    if (outcome == Outcome::ScriptFailed && accepting_)
        ui_.showScriptError(scriptError);
    return outcome;
}
