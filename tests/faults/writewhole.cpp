// Writes a whole file as our programs do, for tests that run it as another user or under
// limits: writewhole PATH TEXT. Prints "ok", "ok in place" or why not; exits 0 when written.

#include "core/wholefile.h"

#include <QFile>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // As dtuconf, dtuctl and dtusim do: past the file-size limit a write fails, it does not kill.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc != 3) {
        std::fputs("usage: writewhole PATH TEXT\n", stderr);
        return 2;
    }
    const WholeFileWrite result = WriteWholeFile(QFile::decodeName(argv[1]), QByteArray(argv[2]));
    const QString said =
        result.ok ? QString::fromLatin1(result.inPlace ? "ok in place" : "ok") : result.error;
    std::fputs(said.toUtf8().append('\n').constData(), stdout);
    return result.ok ? 0 : 1;
}
