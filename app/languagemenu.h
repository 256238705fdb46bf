#pragma once

#include "i18n/language.h"

#include <QMenu>

class QAction;

// The menu that chooses the interface's language. Each language is named in itself ("中文",
// "English"), so a person finds theirs whichever the window speaks; the one checked is the
// one chosen last, or the one spoken.
class LanguageMenu : public QMenu
{
    Q_OBJECT
public:
    explicit LanguageMenu(QWidget *parent = nullptr);

    void setChecked(Language language);

Q_SIGNALS:
    void languageChosen(Language language);

private:
    QAction *chinese_;
    QAction *english_;
};
