#include "app/windowfrontend.h"

#include "app/controltab.h"
#include "app/dialogs.h"
#include "app/logpane.h"
#include "app/statusbarview.h"
#include "app/transparenttab.h"

WindowFrontend::WindowFrontend(const FrontendViews &views, Dialogs &dialogs) : v_(views), dialogs_(dialogs)
{
    // A device that streams all day would otherwise grow the log without limit; the oldest
    // lines go first. The dialogue displays keep the same limit themselves.
    v_.log->setMaximumBlockCount(DisplayLineLimit);
}

void WindowFrontend::setResult(const QString &text)
{
    v_.statusBar->setResult(text);
}

QString WindowFrontend::result() const
{
    return v_.statusBar->result();
}

void WindowFrontend::addLog(const QString &line)
{
    v_.log->appendPlainText(line);
}

void WindowFrontend::showMessage(const QString &text)
{
    dialogs_.message(v_.window, Dialogs::Kind::Information, AppTitle, text);
}

bool WindowFrontend::ask(const QString &title, const QString &text)
{
    return dialogs_.question(v_.window, title, text);
}

void WindowFrontend::showScriptError(const QString &text)
{
    showError(text);
}

void WindowFrontend::showError(const QString &text)
{
    dialogs_.message(v_.window, Dialogs::Kind::Error, AppTitle, text);
}

void WindowFrontend::addConsoleLine(Console console, const QString &line)
{
    if (console == Console::Transparent)
        v_.transparent->appendDialogueLine(line);
    else
        v_.control->appendDialogueLine(line);
}
