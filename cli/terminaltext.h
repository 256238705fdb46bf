#pragma once

#include <QString>

// A device value as a terminal may show it: control characters (ESC, BEL, CR, DEL, the C1
// range …) would retitle, clear or move the terminal, so each is written as \xHH (\t and \n
// as \t and \n). Text without them is returned unchanged.
QString TerminalSafe(const QString &text);
// For lines made of tab-separated fields: the tabs between fields stay, each field is made safe.
QString TerminalSafeFields(const QStringList &fields);

// A refusal message that repeats a value or a mask keeps at most this many characters of it.
inline constexpr qsizetype MessageValueLimit = 200;
