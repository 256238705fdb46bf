#pragma once

#include <QString>
#include <QStringList>

class CliSession;

// The arguments as the program received them: the first whose bytes are not valid UTF-8, as
// its index from 1, or 0 when all are. Such a name cannot be shown or kept as given (it would
// become U+FFFD and name another file).
int FirstNonUtf8Argument(int argc, const char *const argv[]);
QString NonUtf8ArgumentError(int index);

// A file the run writes whole (save OUT, the batch report) never replaces one of its inputs:
// the loaded main or extended definition file or the script, also under another name or a link
// (IsSameFile: the same device and inode). Returns the usage error naming the input, or nothing.
QString OutputClash(const QString &output, const CliSession &session);

// The files a session has loaded, each with the option that named it.
struct InputFile {
    QString path;
    QString what; // "the --defs file", …
};
QList<InputFile> LoadedInputs(const CliSession &session);
