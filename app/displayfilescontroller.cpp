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
}

void DisplayFilesController::saveDisplays()
{
    const QString path =
        dialogs_.saveFile(menu_.window(), QDir::currentPath(), QStringLiteral("文本文件 (*.txt)"));
    if (path.isEmpty())
        return;
    const WholeFileWrite saved = SaveDisplayText(path, frontend_.displayTexts());
    if (!saved.ok)
        frontend_.showError(DisplayNotSavedText(path, saved.error));
}
