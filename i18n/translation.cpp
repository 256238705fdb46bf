#include "i18n/translation.h"

#include <QCoreApplication>
#include <QTranslator>

bool InstallLanguage(QCoreApplication &app, Language language)
{
    if (language == Language::Chinese)
        return true;
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/i18n/dtuconf_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
