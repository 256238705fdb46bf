/*
 * Checks command-line bytes for UTF-8 and keeps a run's outputs off its inputs. LoadedInputs lists
 * each loaded file with the option that named it. OutputClash compares one output path against
 * that list, so an input added to LoadedInputs is covered by every output check.
 */
#include "cli/outputtargets.h"

#include "cli/clisession.h"
#include "core/wholefile.h"
#include "params/definitionfile.h"

#include <QStringDecoder>
#include <cstring>

int FirstNonUtf8Argument(int argc, const char *const argv[])
{
    // Index 0, the program name, is skipped. Each argument gets a fresh stateless decoder, so an
    // error in one cannot carry over into the next.
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(QByteArrayView(argv[i], qsizetype(std::strlen(argv[i]))));
        if (utf8.hasError())
            return i;
    }
    return 0;
}

QString NonUtf8ArgumentError(int index)
{
    return QStringLiteral("argument %1 is not valid UTF-8: name files (and give values) in UTF-8").arg(index);
}

QList<InputFile> LoadedInputs(const CliSession &s)
{
    QList<InputFile> inputs;
    if (!s.options.defs.isEmpty()) {
        inputs.append({s.options.defs, QStringLiteral("the --defs file")});
        // The extended file is listed only when --defs is given, because its path comes from the
        // loaded definition file and is resolved against that file's path.
        const QString ext = s.core.extendedFileMember();
        if (!ext.trimmed().isEmpty())
            inputs.append({ResolveExtendedPath(ext, s.options.defs),
                           QStringLiteral("the extended definition file (ExParamFile)")});
    }
    if (!s.scriptPath.isEmpty())
        inputs.append({s.scriptPath, QStringLiteral("the script")});
    if (!s.options.targets.isEmpty())
        inputs.append({s.options.targets, QStringLiteral("the --targets file")});
    return inputs;
}

QString OutputClash(const QString &output, const CliSession &s)
{
    for (const InputFile &input : LoadedInputs(s))
        if (IsSameFile(output, input.path))
            return QStringLiteral("%1 is %2 (%3): write to another file").arg(output, input.what, input.path);
    return QString();
}
