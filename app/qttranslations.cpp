#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication &app, const QString &folder)
{
    // Chinese whatever the system's locale: every other text of the window is.
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    auto *translator = new QTranslator(&app);
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
