#pragma once

#include <QObject>

class Dialogs;
class MainMenu;
class WindowFrontend;

// "保存显示内容": the log pane and the dialogue displays, as the window shows them, into a text
// file the person chooses (whole and atomically, like every file the tool saves). "追加日志到文件":
// while ticked, every line they show is appended, with the date and time, to a chosen file.
class DisplayFilesController : public QObject
{
    Q_OBJECT
public:
    DisplayFilesController(MainMenu &menu, WindowFrontend &frontend, Dialogs &dialogs,
                           QObject *parent = nullptr);

private:
    void saveDisplays();
    void setAppending(bool on);

    MainMenu &menu_;
    WindowFrontend &frontend_;
    Dialogs &dialogs_;
};
