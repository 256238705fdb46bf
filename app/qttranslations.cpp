/*
 * Sets Qt's default locale and, for Chinese, installs Qt's own translations from a folder; the
 * language overload picks Chinese or an English locale.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QTranslator>

QLocale ChineseLocale()
{
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

bool InstallQtTranslations(QCoreApplication &app, const QString &folder)
{
    // Chinese whatever the system's locale, like the window's own texts in Chinese.
    QLocale::setDefault(ChineseLocale());
    auto *translator = new QTranslator(&app);
    // The default locale is already Chinese even when no translation file is found.
    if (!translator->load(ChineseLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool InstallQtTranslations(QCoreApplication &app, Language language)
{
    if (language == Language::Chinese)
        return InstallQtTranslations(app);
    const QLocale system = QLocale::system();
    // An English system locale such as en_GB is kept; any other becomes en_US.
    QLocale::setDefault(
        system.language() == QLocale::English ? system : QLocale(QLocale::English, QLocale::UnitedStates));
    return true;
}
