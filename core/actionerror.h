#pragma once

#include <QString>
#include <stdexcept>

// An error that ends the person's action before anything more is sent: a script that fails,
// a frame that cannot be built. Caught once, at the action, which shows its text.
class ActionError : public std::runtime_error
{
public:
    explicit ActionError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};
