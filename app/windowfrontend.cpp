#include "app/windowfrontend.h"

#include "app/apptexts.h"
#include "app/dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>

WindowFrontend::WindowFrontend(const FrontendWidgets &widgets, Dialogs &dialogs)
    : w_(widgets), dialogs_(dialogs)
{
    // A device that streams all day would otherwise grow these without limit; the oldest lines
    // go first.
    for (QPlainTextEdit *display : {w_.log, w_.transparent, w_.control})
        display->setMaximumBlockCount(DisplayLineLimit);
}

void WindowFrontend::setResult(const QString &text)
{
    w_.resultPanel->setText(text);
}

QString WindowFrontend::result() const
{
    return w_.resultPanel->text();
}

void WindowFrontend::addLog(const QString &line)
{
    w_.log->appendPlainText(line);
}

void WindowFrontend::showMessage(const QString &text)
{
    dialogs_.message(w_.window, Dialogs::Kind::Information, AppTitle, text);
}

bool WindowFrontend::ask(const QString &title, const QString &text)
{
    return dialogs_.question(w_.window, title, text);
}

void WindowFrontend::showScriptError(const QString &text)
{
    showError(text);
}

void WindowFrontend::showError(const QString &text)
{
    dialogs_.message(w_.window, Dialogs::Kind::Error, AppTitle, text);
}

void WindowFrontend::addConsoleLine(Console console, const QString &line)
{
    (console == Console::Transparent ? w_.transparent : w_.control)->appendPlainText(line);
}
