#include "app/windowfrontend.h"

#include "app/controltab.h"
#include "app/dialogs.h"
#include "app/logpane.h"
#include "app/statusbarview.h"
#include "app/transparenttab.h"
#include "consoles/displaylog.h"

#include <QCoreApplication>

WindowFrontend::WindowFrontend(const FrontendViews &views, Dialogs &dialogs)
    : v_(views), dialogs_(dialogs), appendingLog_(std::make_unique<AppendingLog>())
{
    // A device that streams all day would otherwise grow the log without limit; the oldest
    // lines go first. The dialogue displays keep the same limit themselves.
    v_.log->setMaximumBlockCount(DisplayLineLimit);
}

WindowFrontend::~WindowFrontend() = default;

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
    appendingLog_->Append(line);
}

void WindowFrontend::showMessage(const QString &text)
{
    dialogs_.message(v_.window, Dialogs::Kind::Information, AppTitle(), text);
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
    dialogs_.message(v_.window, Dialogs::Kind::Error, AppTitle(), text);
}

void WindowFrontend::addConsoleLine(Console console, const QString &line)
{
    appendingLog_->Append(line);
    if (console == Console::Transparent)
        v_.transparent->appendDialogueLine(line);
    else
        v_.control->appendDialogueLine(line);
}

QString WindowFrontend::displayTexts() const
{
    //: The saved displays: the log pane, then the dialogue displays of two tabs, each under a heading.
    return QCoreApplication::translate(
               "WindowFrontend",
               "【日志】\n%1\n\n【透明传输测试 对话显示窗口】\n%2\n\n【控制模式测试 对话显示窗口】\n%3\n")
        .arg(v_.log->toPlainText(), v_.transparent->dialogueText(), v_.control->dialogueText());
}
