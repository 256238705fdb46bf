/*
 * Runs device commands on the session's exchange and turns each result into a DeviceAnswer, while
 * the control tab's buttons go straight to a ControlConsole over the same exchange. Answers come
 * in three shapes: a command result that counts only when acknowledged, a number read where a
 * negative value is a failure, and a text read where empty text is a failure. The working-mode
 * switch borrows the progress link's write hook only for its own call, to count requests.
 */
#include "session/deviceactions.h"

#include "protocol/devicecommands.h"
#include "protocol/frame.h"

namespace
{
// ok only for an acknowledged frame; the code stays in result, the caller's line in text, and
// value stays empty.
DeviceAnswer resultAnswer(int result, const QString &text)
{
    return {result == FrameResult::Acknowledged, result, QString(), text};
}

DeviceAnswer textAnswer(const TextReply &read, const QString &label, const QString &failure)
{
    // Empty text counts as failed: a negative result is kept as the reason, any other result is
    // reported as NoReply.
    if (read.text.isEmpty())
        return {false, read.result < 0 ? read.result : FrameResult::NoReply, QString(), failure};
    // The text read is both the value and, after the label, the shown line; GetClock passes no
    // label, so its line is the clock alone.
    return {true, FrameResult::Acknowledged, read.text, label + read.text};
}
} // namespace

DeviceActions::DeviceActions(Exchange &ex, ProgressLink &link, QObject *parent)
    : QObject(parent), ex_(ex), link_(link), console_(ex)
{
}

DeviceAnswer DeviceActions::RestoreFactoryDefaults()
{
    const int result = FactoryDefaultsMenu(ex_);
    return resultAnswer(result, FactoryDefaultsText(result));
}

DeviceAnswer DeviceActions::Reset()
{
    const int result = ResetMenu(ex_);
    return resultAnswer(result, ResetText(result));
}

void DeviceActions::ReadStatus()
{
    console_.ReadStatus();
}

void DeviceActions::SetStatus(int stateItemIndex)
{
    console_.SetStatus(stateItemIndex);
}

void DeviceActions::ReadSignal()
{
    console_.ReadSignal();
}

void DeviceActions::ReadClock()
{
    console_.ReadClock();
}

void DeviceActions::SetClock(const QDateTime &localTime)
{
    console_.SetClock(localTime);
}

void DeviceActions::ReadVersion()
{
    console_.ReadVersion();
}

DeviceAnswer DeviceActions::GetStatus()
{
    const int state = ::GetStatus(ex_);
    // Negative values are read failures with their own line; anything else is a state.
    if (state < 0)
        return {false, state, QString(), StatusReadLine(state)};
    const QString text = StatusText(state);
    // A state with no StatusText line falls back to the bare "DTU状态=N" form.
    return {true, state, QString(), text.isEmpty() ? tr("DTU状态=%1").arg(state) : text};
}

DeviceAnswer DeviceActions::SetState(quint8 state)
{
    const int result = ::SetStatus(ex_, state);
    return resultAnswer(result, StateSetText(result));
}

DeviceAnswer DeviceActions::GetCsq()
{
    const int value = ::GetCsq(ex_);
    // Any non-negative value is a read; CsqLine supplies the line for failures too.
    return {value >= 0, value, QString(), CsqLine(value)};
}

DeviceAnswer DeviceActions::GetVersion()
{
    return textAnswer(ReadVersionText(ex_), VersionLabel(), VersionFailedText());
}

DeviceAnswer DeviceActions::GetImei()
{
    return textAnswer(ReadImeiText(ex_), ImeiLabel, ImeiFailedText());
}

DeviceAnswer DeviceActions::GetClock()
{
    return textAnswer(ReadClockText(ex_), QString(), ClockFailedText());
}

DeviceAnswer DeviceActions::SetClockTo(const QDateTime &localTime)
{
    const int result = ::SetClock(ex_, localTime);
    return resultAnswer(result, ClockSetText(result));
}

DeviceAnswer DeviceActions::SwitchWorkMode(quint8 mode)
{
    int attempt = 0;
    // attempt is captured by reference, so the hook must be cleared before this frame ends; each
    // write the link reports raises it by one.
    link_.onWrite = [this, &attempt](int) { Q_EMIT workModeAttempt(++attempt, WorkModeAttempts); };
    // The counter lives here: the link forgets it on every way out, a script error included.
    const struct Forget {
        ProgressLink &link;
        ~Forget() { link.onWrite = nullptr; }
    } forget{link_};
    const int result = ::SwitchWorkMode(ex_, mode);
    // forget clears the hook after this answer is built, on return and on a thrown script error
    // alike.
    return resultAnswer(result, WorkModeText(result));
}
