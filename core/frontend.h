#pragma once

#include <QString>

// Which dialogue display a console line goes to.
enum class Console {
    Transparent, // the transparent transmission test
    Control,     // the control-mode tab
};

// How the core talks to the person: the window implements it with widgets, dtuctl with
// stdout/stderr, the tests with a recorder.
class Frontend
{
public:
    virtual ~Frontend();
    virtual void setResult(const QString &text) = 0; // the result panel of the status bar
    virtual QString result() const = 0;
    virtual void addLog(const QString &line) = 0;                // the log pane
    virtual void addTrace(const QString &line) { addLog(line); } // a frame trace line
    virtual void showMessage(const QString &text) = 0;
    virtual bool ask(const QString &title, const QString &text) = 0; // OK / Cancel
    virtual void showScriptError(const QString &text) = 0;
    virtual void addConsoleLine(Console console, const QString &line) = 0;

    // The result convention: set the panel, then log the panel's current text.
    void report(const QString &text);
    // Log what the panel holds now.
    void logResult() { addLog(result()); }
};
