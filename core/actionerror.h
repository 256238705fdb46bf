#pragma once

#include "core/boundedtext.h"

#include <QString>
#include <stdexcept>

// The most characters of an error's text that are kept. The text ends up in a message box, and
// a script may throw megabytes: laying out 4 MB of text takes a box some 20 seconds, during
// which the window is frozen.
constexpr qsizetype MaxActionErrorLength = 1000;

// An error that ends the person's action before anything more is sent: a script that fails,
// a frame that cannot be built. Caught once, at the action, which shows its text.
class ActionError : public std::runtime_error
{
public:
    explicit ActionError(const QString &text)
        : std::runtime_error(BoundedText(text, MaxActionErrorLength).toStdString()),
          text_(BoundedText(text, MaxActionErrorLength))
    {
    }
    QString text() const { return text_; }

private:
    QString text_;
};
