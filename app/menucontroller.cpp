#include "app/menucontroller.h"

#include "app/apptexts.h"
#include "app/dialogs.h"
#include "app/mainmenu.h"
#include "app/readfailure.h"
#include "core/frontend.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
QString definitionFilter()
{
    return QCoreApplication::translate("MenuController", "参数文件 (*.txt)");
}

// Where the file dialogs open: the loaded file's folder, else the working folder. Never the
// program's folder, which an installed program's user may not write.
QString dialogFolder(const Session &session)
{
    const QString loaded = session.definitionFilePath();
    if (!loaded.isEmpty()) {
        const QFileInfo file(loaded);
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    return QDir::currentPath();
}
} // namespace

MenuController::MenuController(MainMenu &menu, Session &session, Frontend &ui, Dialogs &dialogs,
                               QObject *parent)
    : QObject(parent), menu_(menu), session_(session), ui_(ui), dialogs_(dialogs)
{
    auto bind = [this](void (MainMenu::*request)(), std::function<void()> work) {
        connect(&menu_, request, this, [this, work = std::move(work)] { session_.run(work); });
    };
    bind(&MainMenu::factoryDefaultsRequested, [this] { session_.device().RestoreFactoryDefaults(); });
    bind(&MainMenu::resetRequested, [this] { session_.device().Reset(); });
    bind(&MainMenu::openFileRequested, [this] { openFile(); });
    bind(&MainMenu::saveFileRequested, [this] { saveFile(); });
    bind(&MainMenu::writeAllRequested, [this] { session_.WriteAllParams(); });
    bind(&MainMenu::compareRequested, [this] { session_.DiffWithDevice(); });
    bind(&MainMenu::autoReadRequested, [this] { ShowReadFailure(ui_, session_.AutoRead()); });
    connect(&session_, &Session::busyChanged, &menu_, &MainMenu::setLinkBusy);
    menu_.setLinkBusy(session_.busy());
}

void MenuController::openFile()
{
    const QString path = dialogs_.openFile(menu_.window(), dialogFolder(session_), definitionFilter());
    if (path.isEmpty())
        return;
    const DefinitionLoadResult result = session_.OpenDefinitionFile(path);
    if (!result.ok)
        //: %1 the file's path, %2 the reason.
        showError(tr("参数文件调入失败：%1\n%2").arg(path, result.error));
}

void MenuController::saveFile()
{
    // Saving the values back into the loaded main file is ordinary use, and the core refuses
    // the loaded extended file; the script is the one loaded file only the window knows.
    SaveOutcome refused;
    const SaveOutcome outcome = session_.SaveDefinitionFile([this, &refused] {
        refused.path = dialogs_.saveFile(menu_.window(), dialogFolder(session_), definitionFilter());
        refused.error = SaveTargetRefusal(refused.path, {{ScriptPath, tr("已调入的脚本文件")}});
        return refused.error.isEmpty() ? refused.path : QString();
    });
    if (!refused.error.isEmpty())
        showError(SaveFailureMessage(refused));
    else if (outcome.status == SaveOutcome::Status::Failed)
        showError(SaveFailureMessage(outcome));
}

void MenuController::showError(const QString &text)
{
    dialogs_.message(menu_.window(), Dialogs::Kind::Error, AppTitle(), text);
}
