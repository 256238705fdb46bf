#pragma once

#include "cli/exitcodes.h"
#include "protocol/exchange.h"

#include <QString>
#include <nlohmann/json.hpp>

// Stable, language-free words for how a run ended: the JSON "code". Scripts branch on them,
// never on the Chinese result texts.
namespace OutcomeCode
{
inline constexpr const char *Ok = "ok";
inline constexpr const char *NoReply = "no-reply";
inline constexpr const char *Refused = "refused";
inline constexpr const char *Checksum = "checksum";
inline constexpr const char *BadHeader = "bad-header";
inline constexpr const char *WrongWord = "wrong-word";
inline constexpr const char *Echo = "echo";
inline constexpr const char *Differs = "differs";       // a read back or diff found other values
inline constexpr const char *Incomplete = "incomplete"; // the reply lacked rows that were asked for
inline constexpr const char *InUse = "in-use"; // another run holds the unit (its serial port or TCP address)
inline constexpr const char *LinkLost = "link-lost";       // the link closed during the command
inline constexpr const char *UnitsFailed = "units-failed"; // batch: a unit did not pass
inline constexpr const char *Interrupted = "interrupted";  // stopped on request before the work was done
inline constexpr const char *TimedOut = "timed-out";       // a batch's unit ran past its time bound
inline constexpr const char *Crashed = "crashed";          // a batch's unit ended without a result
inline constexpr const char *InvalidValue = "invalid-value";
inline constexpr const char *NothingToWrite = "nothing-to-write";
inline constexpr const char *Usage = "usage";
inline constexpr const char *File = "file";
inline constexpr const char *Script = "script";
inline constexpr const char *Link = "link";
inline constexpr const char *OutputFailed = "output-failed";
} // namespace OutcomeCode

// The code of an outcome (Ok: "ok").
const char *OutcomeCodeOf(Outcome outcome);
// The code of an exchange's FrameResult.
const char *FrameResultCode(int frameResult);

// How a run ended: its exit status, the code scripts branch on and the result text.
struct RunOutcome {
    ExitCode exit = ExitOk;
    const char *code = OutcomeCode::Ok;
    QString text;
};

// How one dtuctl run ended. Every command reports through it; with --json it is printed once,
// at the end, as one object: ok, exit, result, code, then the command's own fields.
class RunResult
{
public:
    // A command's own field ("params", "status", …), in the order set; setting it again
    // replaces it.
    void set(const char *key, nlohmann::ordered_json value);
    // Records how the run ended and returns its exit status.
    int end(const RunOutcome &outcome);
    bool ended() const { return ended_; }
    int exit() const { return exit_; }
    QString result() const { return result_; }

    // The object for a run that ended with exit (the status main returns decides; a run that
    // never called end gets the code its exit status implies).
    nlohmann::ordered_json object(int exit) const;
    // object(exit) as one line of UTF-8 JSON.
    QString line(int exit) const;

private:
    bool ended_ = false;
    int exit_ = ExitOk;
    std::string code_;
    QString result_;
    nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
};

// A JSON string from a QString.
inline nlohmann::ordered_json JsonText(const QString &text)
{
    return text.toStdString();
}
