#pragma once

#include "core/frontend.h"

class Dialogs;
class QLabel;
class QPlainTextEdit;
class QWidget;

// The log pane and the two dialogue displays keep this many of the most recent lines.
constexpr int DisplayLineLimit = 10000;

// The widgets through which the core reaches the person.
struct FrontendWidgets {
    QWidget *window = nullptr;             // parent of the message boxes
    QLabel *resultPanel = nullptr;         // fourth panel of the main status bar
    QPlainTextEdit *log = nullptr;         // Memo1
    QPlainTextEdit *transparent = nullptr; // Memo2
    QPlainTextEdit *control = nullptr;     // Memo4
};

class WindowFrontend : public Frontend
{
public:
    WindowFrontend(const FrontendWidgets &widgets, Dialogs &dialogs);

    void setResult(const QString &text) override;
    QString result() const override;
    void addLog(const QString &line) override;
    void showMessage(const QString &text) override;
    bool ask(const QString &title, const QString &text) override;
    void showScriptError(const QString &text) override;
    void addConsoleLine(Console console, const QString &line) override;

    // An error the person must read, titled with the program's name.
    void showError(const QString &text);

private:
    FrontendWidgets w_;
    Dialogs &dialogs_;
};
