#include "cli/passwordsource.h"

#include "cli/commands.h"

#include <QFile>
#include <QStringDecoder>

PasswordChoice PasswordFromFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {QString(), QStringLiteral("--password-file: %1: %2").arg(file, f.errorString())};
    // One line is all a password is; a file that goes on is not read further.
    QByteArray line = f.readLine(4096);
    if (f.error() != QFileDevice::NoError)
        return {QString(), QStringLiteral("--password-file: %1: %2").arg(file, f.errorString())};
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString password = utf8(line);
    if (utf8.hasError())
        return {QString(), QStringLiteral("--password-file: %1: the password is not UTF-8 text").arg(file)};
    return {password, QString()};
}

PasswordChoice ChoosePassword(const CliOptions &options, const std::optional<QString> &environment)
{
    if (options.passwordGiven)
        return {options.password, QString()};
    if (!options.passwordFile.isEmpty())
        return PasswordFromFile(options.passwordFile);
    if (environment)
        return {*environment, QString()};
    return {options.password, QString()};
}

PasswordChoice RunPassword(const CliOptions &options)
{
    // An empty DTUCTL_PASSWORD counts as none, as a script that exports an unset variable
    // means; a batch's unit takes it as its batch set it, an empty --password included.
    const QString variable = qEnvironmentVariable(PasswordVariable);
    const bool fromBatch =
        options.command == QLatin1String(BatchUnitCommand) && qEnvironmentVariableIsSet(PasswordVariable);
    return ChoosePassword(options,
                          variable.isEmpty() && !fromBatch ? std::nullopt : std::optional<QString>(variable));
}
