/*
 * Maps exchange outcomes to the stable JSON codes and collects one run's result. Commands add
 * fields through set and finish with end, which records the exit status, code and text. object and
 * line are built afterwards for the status main actually returns. When that status differs from
 * the recorded one, the code falls back to the one the status implies.
 */
#include "cli/runresult.h"

#include "protocol/exchange.h"

const char *OutcomeCodeOf(Outcome outcome)
{
    // No default: a new outcome is a compile error here until it has its code.
    switch (outcome) {
    case Outcome::Ok:
        return OutcomeCode::Ok;
    case Outcome::Refused:
        return OutcomeCode::Refused;
    case Outcome::NoReply:
        return OutcomeCode::NoReply;
    case Outcome::BadHeader:
        return OutcomeCode::BadHeader;
    case Outcome::BadChecksum:
        return OutcomeCode::Checksum;
    case Outcome::LinkLost:
        return OutcomeCode::LinkLost;
    case Outcome::WrongWord:
        return OutcomeCode::WrongWord;
    case Outcome::Echo:
        return OutcomeCode::Echo;
    case Outcome::InvalidValue:
        return OutcomeCode::InvalidValue;
    // NoSuchRow has no code of its own and reports with the usage code.
    case Outcome::NoSuchRow:
        return OutcomeCode::Usage;
    }
    return OutcomeCode::NoReply; // not reached: outcome holds one of the values above
}

const char *FrameResultCode(int frameResult)
{
    return OutcomeCodeOf(OutcomeOfFrame(frameResult));
}

void RunResult::set(const char *key, nlohmann::ordered_json value)
{
    fields_[key] = std::move(value);
}

int RunResult::end(const RunOutcome &outcome)
{
    ended_ = true;
    exit_ = outcome.exit;
    code_ = outcome.code;
    result_ = outcome.text;
    return outcome.exit;
}

namespace
{
const char *impliedCode(int exit)
{
    switch (exit) {
    case ExitOk:
        return OutcomeCode::Ok;
    case ExitUsage:
        return OutcomeCode::Usage;
    case ExitLink:
        return OutcomeCode::Link;
    case ExitOutput:
        return OutcomeCode::OutputFailed;
    // Any other status, such as ExitDevice, has no single implied cause and falls back to
    // no-reply.
    default:
        return OutcomeCode::NoReply;
    }
}
} // namespace

nlohmann::ordered_json RunResult::object(int exit) const
{
    // The recorded code is used only when end was called with this same exit status. For example,
    // end with ExitOk while main returns ExitOutput gives the code output-failed.
    const bool same = ended_ && exit_ == exit;
    nlohmann::ordered_json object{{"ok", exit == ExitOk},
                                  {"exit", exit},
                                  {"result", result_.toStdString()},
                                  {"code", same ? code_ : std::string(impliedCode(exit))}};
    // Command fields follow the four fixed keys in set order. A field named ok, exit, result or
    // code would overwrite that key.
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        object[it.key()] = it.value();
    return object;
}

QString RunResult::line(int exit) const
{
    // Invalid UTF-16 (a lone surrogate from a script) is replaced, never a reason to throw.
    return QString::fromStdString(
        object(exit).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
