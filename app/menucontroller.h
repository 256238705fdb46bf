#pragma once

#include <QObject>

class Dialogs;
class Frontend;
class MainMenu;
class Session;

// Binds the menu's device commands and "文件操作" to the session: factory defaults, reset, the
// definition file (open and save, through the file dialogs), the batch write, the comparison
// and the automatic read.
class MenuController : public QObject
{
    Q_OBJECT
public:
    MenuController(MainMenu &menu, Session &session, Frontend &ui, Dialogs &dialogs,
                   QObject *parent = nullptr);

private:
    void openFile();
    void saveFile();
    void showError(const QString &text);

    MainMenu &menu_;
    Session &session_;
    Frontend &ui_;
    Dialogs &dialogs_;
};
