/*
 * Works out the interface language from the locale environment variables and from the --lang
 * option, and maps Language values to and from their two-letter names. LanguageOfEnvironment reads
 * each variable through the function it is given: SystemLanguage passes the process environment,
 * and any other lookup can be passed instead. Locale names and LANGUAGE entries are cut to their
 * lower-cased language part before they are compared.
 */
#include "i18n/language.h"

#include <QStringList>

namespace
{
// The language part of a locale name: "en" of "en_GB.UTF-8", "zh" of "zh_CN@pinyin".
QString languagePart(const QString &locale)
{
    // Stops at the first separator of territory, codeset or modifier, or at a hyphen: "en-US"
    // gives "en", and a name with none, such as "C", is kept whole.
    qsizetype end = 0;
    while (end < locale.size() && locale.at(end) != u'_' && locale.at(end) != u'.' &&
           locale.at(end) != u'@' && locale.at(end) != u'-')
        ++end;
    return locale.left(end).toLower();
}

bool isPlainC(const QString &locale)
{
    // An unset locale counts as C, and lower-casing lets "C" and "C.UTF-8" both match "c".
    return locale.isEmpty() || locale == u"POSIX" || languagePart(locale) == u"c";
}

std::optional<Language> knownLanguage(const QString &locale)
{
    const QString language = languagePart(locale);
    if (language == u"en")
        return Language::English;
    if (language == u"zh")
        return Language::Chinese;
    return std::nullopt;
}
} // namespace

Language LanguageOfEnvironment(const std::function<QString(const char *name)> &variable)
{
    QString locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    // This test comes before LANGUAGE is read, so LANG=C with LANGUAGE=en still gives Chinese.
    if (isPlainC(locale))
        return Language::Chinese;
    // Preferences are tried in order and unknown ones are skipped: LANGUAGE="fr:en_GB:zh" gives
    // English.
    for (const QString &preference : variable("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        if (const std::optional<Language> known = knownLanguage(preference))
            return *known;
    }
    return knownLanguage(locale).value_or(Language::Chinese);
}

Language SystemLanguage()
{
    return LanguageOfEnvironment([](const char *name) { return qEnvironmentVariable(name); });
}

std::optional<QString> LanguageArgument(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size() && arguments.at(i) != u"--"; ++i) {
        if (arguments.at(i) == u"--lang")
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (arguments.at(i).startsWith(u"--lang="))
            return arguments.at(i).mid(7);
    }
    return std::nullopt;
}

std::optional<Language> LanguageNamed(const QString &name)
{
    if (name == u"zh")
        return Language::Chinese;
    if (name == u"en")
        return Language::English;
    return std::nullopt;
}

QString LanguageName(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}
