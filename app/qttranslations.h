#pragma once

#include "i18n/language.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QString>

class QCoreApplication;

// The window's locale: Simplified Chinese, China, whatever the system's.
QLocale ChineseLocale();

// Qt's own texts (the message boxes' buttons, the file dialogs, the text boxes' context menus)
// in Simplified Chinese, like the rest of the window, and the Chinese locale as the default
// (dates and file types in the file dialogs). Debian ships the texts in qt6-translations-l10n;
// without it they stay English and the window works as before. Returns whether they were found.
bool InstallQtTranslations(QCoreApplication &app,
                           const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// Qt's own texts and the default locale for LANGUAGE: in Chinese as above; in English Qt's own
// texts (English already) and the system's locale when it is an English one, else American
// English's. Returns whether Qt's texts are in LANGUAGE.
bool InstallQtTranslations(QCoreApplication &app, Language language);
