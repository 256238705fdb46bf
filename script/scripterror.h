#pragma once

#include <QString>
#include <stdexcept>

// An error raised by the script engine (or by a runaway script stopped by the watchdog).
// Thrown by ScriptHost::evaluate and caught once, at the user action that started the work.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};
