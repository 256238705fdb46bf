#include "app/menucontroller.h"

#include "app/apptexts.h"
#include "app/dialogs.h"
#include "app/mainmenu.h"
#include "app/windowfrontend.h"
#include "session/session.h"

#include <QCoreApplication>

namespace
{
const QString DefinitionFilter = QStringLiteral("参数文件 (*.txt)");
} // namespace

MenuController::MenuController(MainMenu &menu, Session &session, Dialogs &dialogs, WindowFrontend &frontend,
                               QObject *parent)
    : QObject(parent), menu_(menu), session_(session), dialogs_(dialogs), frontend_(frontend)
{
    auto bind = [this](void (MainMenu::*request)(), std::function<void()> work) {
        connect(&menu_, request, this, [this, work = std::move(work)] { session_.run(work); });
    };
    bind(&MainMenu::factoryDefaultsRequested, [this] { session_.device().RestoreFactoryDefaults(); });
    bind(&MainMenu::resetRequested, [this] { session_.device().Reset(); });
    bind(&MainMenu::openFileRequested, [this] { openFile(); });
    bind(&MainMenu::saveFileRequested, [this] { saveFile(); });
    bind(&MainMenu::writeAllRequested, [this] { session_.VerifyIfAsked(session_.WriteAllParams()); });
    bind(&MainMenu::compareRequested, [this] { session_.DiffWithDevice(); });
    bind(&MainMenu::autoReadRequested, [this] { session_.AutoRead(); });
    connect(&session_, &Session::busyChanged, &menu_, &MainMenu::setLinkBusy);
    menu_.setLinkBusy(session_.busy());
}

void MenuController::openFile()
{
    const QString path =
        dialogs_.openFile(menu_.window(), QCoreApplication::applicationDirPath(), DefinitionFilter);
    if (path.isEmpty())
        return;
    const DefinitionLoadResult result = session_.OpenDefinitionFile(path);
    if (!result.ok)
        frontend_.showError(QStringLiteral("参数文件调入失败：%1\n%2").arg(path, result.error));
}

void MenuController::saveFile()
{
    // Saving the values back into the loaded main file is ordinary use, and the core refuses
    // the loaded extended file; the script is the one loaded file only the window knows.
    SaveOutcome refused;
    const SaveOutcome outcome = session_.SaveDefinitionFile([this, &refused] {
        refused.path =
            dialogs_.saveFile(menu_.window(), QCoreApplication::applicationDirPath(), DefinitionFilter);
        refused.error = SaveTargetRefusal(refused.path, {{ScriptPath, QStringLiteral("已调入的脚本文件")}});
        return refused.error.isEmpty() ? refused.path : QString();
    });
    if (!refused.error.isEmpty())
        frontend_.showError(SaveFailureMessage(refused));
    else if (outcome.status == SaveOutcome::Status::Failed)
        frontend_.showError(SaveFailureMessage(outcome));
}
