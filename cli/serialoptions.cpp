/*
 * Validates baud and format text against the window's entries. Command-line options get a usage
 * error that lists the choices. Definition-file values get only a warning, and the window's
 * fallback applies. Empty text always passes.
 */
#include "cli/serialoptions.h"

#include "link/serialsettings.h"

namespace
{
// The window's rates, then the custom rates it does not list.
QStringList rateChoices()
{
    QStringList rates = BaudRateEntries;
    // The custom rates are added only when BaudRateEntries lacks them, so the listed choices hold
    // no duplicates.
    for (const char *custom : {"33600", "76800"})
        if (!rates.contains(QLatin1String(custom)))
            rates << QLatin1String(custom);
    return rates;
}

bool knownRate(const QString &text)
{
    // ChooseRate decides acceptance, not membership in rateChoices. rateChoices only serves the
    // message.
    return ChooseRate(text).kind != RateKind::Unknown;
}
} // namespace

QString CheckBaudOption(const QString &text)
{
    if (text.isEmpty() || knownRate(text))
        return QString();
    return QStringLiteral("--baud: \"%1\" is not a rate; choose one of %2")
        .arg(text, rateChoices().join(QStringLiteral(", ")));
}

QString CheckFormatOption(const QString &text)
{
    if (text.isEmpty() || FormatEntries.contains(text))
        return QString();
    return QStringLiteral("--format: \"%1\" is not a format; choose one of %2")
        .arg(text, FormatEntries.join(QStringLiteral(", ")));
}

QString FileBaudWarning(const QString &text)
{
    if (text.isEmpty() || knownRate(text))
        return QString();
    return QStringLiteral("the definition file's Baudrate \"%1\" is not a rate: the port opens at 9600, as "
                          "the window does")
        .arg(text);
}

QString FileFormatWarning(const QString &text)
{
    if (text.isEmpty() || FormatEntries.contains(text))
        return QString();
    return QStringLiteral("the definition file's ComOption \"%1\" is not one of %2: characters it does not "
                          "know keep 8N1's, as the window does")
        .arg(text, FormatEntries.join(QStringLiteral(", ")));
}
