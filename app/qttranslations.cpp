#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QTranslator>

QLocale ChineseLocale()
{
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

bool InstallQtTranslations(QCoreApplication &app, const QString &folder)
{
    // Chinese whatever the system's locale: every other text of the window is.
    QLocale::setDefault(ChineseLocale());
    auto *translator = new QTranslator(&app);
    if (!translator->load(ChineseLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
