#pragma once

#include <QObject>

class Dialogs;
class MainMenu;
class Session;
class WindowFrontend;

// "保存显示内容": the log pane and the dialogue displays, as the window shows them, into a text
// file the person chooses (whole and atomically, like every file the tool saves). "追加日志到文件":
// while ticked, every line they show is appended, with the date and time, to a chosen file.
// Neither goes into a file the window has loaded (the definition files, the script): the next
// start would find it spoilt.
class DisplayFilesController : public QObject
{
    Q_OBJECT
public:
    DisplayFilesController(MainMenu &menu, WindowFrontend &frontend, const Session &session, Dialogs &dialogs,
                           QObject *parent = nullptr);

private:
    void saveDisplays();
    void setAppending(bool on);
    // Why the displays may not go into path: it is a loaded file; empty when they may.
    QString loadedFileRefusal(const QString &path) const;

    MainMenu &menu_;
    WindowFrontend &frontend_;
    const Session &session_;
    Dialogs &dialogs_;
};
