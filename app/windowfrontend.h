#pragma once

#include "app/apptexts.h"
#include "core/frontend.h"

#include <memory>

class AppendingLog;
class ControlTab;
class Dialogs;
class LogPane;
class StatusBarView;
class TransparentTab;
class QWidget;

// The views through which the core reaches the person.
struct FrontendViews {
    QWidget *window = nullptr; // parent of the message boxes
    StatusBarView *statusBar = nullptr;
    LogPane *log = nullptr;
    TransparentTab *transparent = nullptr;
    ControlTab *control = nullptr;
};

class WindowFrontend : public Frontend
{
public:
    WindowFrontend(const FrontendViews &views, Dialogs &dialogs);
    ~WindowFrontend() override;

    void setResult(const QString &text) override;
    QString result() const override;
    void addLog(const QString &line) override;
    void showMessage(const QString &text) override;
    bool ask(const QString &title, const QString &text) override;
    void showScriptError(const QString &text) override;
    void addConsoleLine(Console console, const QString &line) override;

    // An error the person must read, titled with the program's name.
    void showError(const QString &text);
    // The log pane and both dialogue displays, one after the other under their captions: what
    // "保存显示内容" writes.
    QString displayTexts() const;
    // Every line shown in the log pane and the dialogue displays is also appended here while
    // it runs (AppendingLog::Start).
    AppendingLog &appendingLog() { return *appendingLog_; }

private:
    FrontendViews v_;
    Dialogs &dialogs_;
    std::unique_ptr<AppendingLog> appendingLog_;
};
