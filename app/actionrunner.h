#pragma once

#include <QObject>
#include <functional>

class Frontend;

// Runs the person's actions one at a time. An action that sends waits for replies on a local
// event loop, so the window stays live and could start a second action meanwhile; the runner
// refuses that and tells the window to disable its sending controls for the duration.
// Script errors raised by the core end the action here, once, in a message box.
class ActionRunner : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Done, Refused, ScriptFailed };

    explicit ActionRunner(Frontend &ui, QObject *parent = nullptr);

    Outcome run(const std::function<void()> &action);
    bool busy() const { return busy_; }

    // Once set, no further action starts (the window is closing).
    void stopAccepting() { accepting_ = false; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    Frontend &ui_;
    bool busy_ = false;
    bool accepting_ = true;
};
