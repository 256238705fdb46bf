/*
 * Installs the English translation into the application and remembers which language it speaks.
 */
#include "i18n/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace
{
Language spoken = Language::Chinese;
} // namespace

bool InstallLanguage(QCoreApplication &app, Language language)
{
    if (language == Language::Chinese)
        return true;
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/i18n/dtuconf_en.qm"))) {
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator))
        return false;
    // Set only after the translator is in place, so a failed load leaves Chinese.
    spoken = language;
    return true;
}

Language SpokenLanguage()
{
    return spoken;
}
