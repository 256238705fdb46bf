#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

// Qt's own texts (the message boxes' buttons, the file dialogs, the text boxes' context menus)
// in Simplified Chinese, like the rest of the window. Debian ships them in
// qt6-translations-l10n; without it they stay English and the window works as before.
// Returns whether they were found.
bool InstallQtTranslations(QCoreApplication &app,
                           const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
