/*
 * Carries out the menu's two display-file commands: saving the display texts in one write, and
 * appending shown lines to a log file while the menu item stays ticked. Both take a path from the
 * dialogs, starting in the current folder, and refuse any path that loadedFileRefusal matches
 * against the script or a loaded definition file. The appending tick follows the outcome, and is
 * cleared again when the appending log stops on its own, with its reason shown as an error.
 */
#include "app/displayfilescontroller.h"

#include "app/apptexts.h"
#include "app/dialogs.h"
#include "app/mainmenu.h"
#include "app/windowfrontend.h"
#include "consoles/displaylog.h"
#include "params/definitionfile.h"
#include "params/saving.h"
#include "session/session.h"

#include <QDir>

DisplayFilesController::DisplayFilesController(MainMenu &menu, WindowFrontend &frontend,
                                               const Session &session, Dialogs &dialogs, QObject *parent)
    : QObject(parent), menu_(menu), frontend_(frontend), session_(session), dialogs_(dialogs)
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
    if (const QString refusal = loadedFileRefusal(path); !refusal.isEmpty()) {
        frontend_.showError(DisplayNotSavedText(path, refusal));
        return;
    }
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
    // Reason holds the refusal, or whatever Start writes into it on failure. A cancelled dialog
    // leaves the path empty, so nothing starts, the tick is cleared and no error shows.
    QString reason = path.isEmpty() ? QString() : loadedFileRefusal(path);
    const bool started = !path.isEmpty() && reason.isEmpty() && log.Start(path, &reason);
    menu_.showAppendingLog(started);
    if (!path.isEmpty() && !started)
        frontend_.showError(DisplayNotSavedText(path, reason));
}

QString DisplayFilesController::loadedFileRefusal(const QString &path) const
{
    // ScriptPath is always listed. The extended file, resolved against the main file, is listed
    // only when a main definition file is loaded and its extended member is not blank.
    std::vector<LoadedFile> loaded{{ScriptPath, tr("已调入的脚本文件")}};
    const QString mainFile = session_.definitionFilePath();
    if (!mainFile.isEmpty()) {
        loaded.push_back({mainFile, tr("已调入的参数文件")});
        const QString extended = session_.extendedFileMember();
        if (!extended.trimmed().isEmpty())
            loaded.push_back({ResolveExtendedPath(extended, mainFile), tr("已调入的扩展参数文件")});
    }
    return SaveTargetRefusal(path, loaded);
}
