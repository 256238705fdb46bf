#pragma once

#include <QString>

// --baud and --format on the command line take what the window's lists offer (and the custom
// rates); anything else is a typo that would open the port at 9600 8N1 without a word.
// Each returns a usage error that lists the choices, or nothing when the text is one of them.
QString CheckBaudOption(const QString &text);
QString CheckFormatOption(const QString &text);

// A Baudrate or ComOption read from a definition file keeps the window's rule (a rate it does
// not know opens at 9600; format characters it does not know keep 8N1's). Returns the warning
// that names the text, or nothing when the text is one of the choices.
QString FileBaudWarning(const QString &text);
QString FileFormatWarning(const QString &text);
