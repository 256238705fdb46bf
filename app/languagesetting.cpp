/*
 * Stores and reads the menu's language choice under the key "language" in dtuconf's user-scope
 * settings. It picks the window's language from the option, else the stored choice, else the
 * system's.
 */
#include "app/languagesetting.h"

#include <QSettings>

namespace
{
QSettings windowSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("dtuconf"), QStringLiteral("dtuconf"));
}

const QString LanguageKey = QStringLiteral("language");
} // namespace

std::optional<Language> RememberedLanguage()
{
    return LanguageNamed(windowSettings().value(LanguageKey).toString());
}

bool RememberLanguage(Language language)
{
    QSettings settings = windowSettings();
    settings.setValue(LanguageKey, LanguageName(language));
    // Calling sync writes the settings now, so status() reports whether that write succeeded.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

Language WindowLanguage(std::optional<Language> option)
{
    if (option)
        return *option;
    return RememberedLanguage().value_or(SystemLanguage());
}
