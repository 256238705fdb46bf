#include "app/displayfilescontroller.h"

#include "app/dialogs.h"
#include "app/mainmenu.h"
#include "app/windowfrontend.h"
#include "consoles/displaylog.h"

#include <QDir>

DisplayFilesController::DisplayFilesController(MainMenu &menu, WindowFrontend &frontend, Dialogs &dialogs,
                                               QObject *parent)
    : QObject(parent), menu_(menu), frontend_(frontend), dialogs_(dialogs)
{
    connect(&menu_, &MainMenu::saveDisplaysRequested, this, &DisplayFilesController::saveDisplays);
    connect(&menu_, &MainMenu::appendingLogToggled, this, &DisplayFilesController::setAppending);
    connect(&frontend_.appendingLog(), &AppendingLog::stopped, this,
            [this](const QString &path, const QString &reason) {
                menu_.showAppendingLog(false);
                frontend_.showError(DisplayNotSavedText(path, reason));
            });
}

void DisplayFilesController::saveDisplays()
{
    const QString path = dialogs_.saveFile(menu_.window(), QDir::currentPath(), tr("文本文件 (*.txt)"));
    if (path.isEmpty())
        return;
    const WholeFileWrite saved = SaveDisplayText(path, frontend_.displayTexts());
    if (!saved.ok)
        frontend_.showError(DisplayNotSavedText(path, saved.error));
}

void DisplayFilesController::setAppending(bool on)
{
    AppendingLog &log = frontend_.appendingLog();
    if (!on) {
        log.Stop();
        return;
    }
    const QString path =
        dialogs_.appendFile(menu_.window(), QDir::currentPath(), tr("日志文件 (*.log *.txt)"));
    QString reason;
    const bool started = !path.isEmpty() && log.Start(path, &reason);
    menu_.showAppendingLog(started);
    if (!path.isEmpty() && !started)
        frontend_.showError(DisplayNotSavedText(path, reason));
}
