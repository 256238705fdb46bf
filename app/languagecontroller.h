#pragma once

#include "i18n/language.h"

#include <QObject>

class Dialogs;
class LanguageMenu;
class QWidget;

// Binds the language menu to the window's settings: a choice is remembered for the next start
// (the texts on screen stay as they are until then) and the person is told so.
class LanguageController : public QObject
{
    Q_OBJECT
public:
    LanguageController(LanguageMenu &menu, Language spoken, Dialogs &dialogs, QWidget *window,
                       QObject *parent = nullptr);

private:
    void choose(Language language);

    LanguageMenu &menu_;
    const Language spoken_;
    Dialogs &dialogs_;
    QWidget *window_;
};
