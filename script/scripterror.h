#pragma once

#include "core/actionerror.h"

// An error raised by the script engine (or by a runaway script stopped by the watchdog).
// Thrown by ScriptHost::evaluate and caught once, at the user action that started the work.
class ScriptError : public ActionError
{
public:
    using ActionError::ActionError;
};
