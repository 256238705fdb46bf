#pragma once

#include <QString>

// A text as it is when it has at most maxLength characters, otherwise its beginning followed by
// "…". Scripts may hand back megabytes, and laying those out freezes a widget for seconds.
inline QString BoundedText(const QString &text, qsizetype maxLength)
{
    return text.size() <= maxLength ? text : text.left(maxLength) + QChar(0x2026);
}
