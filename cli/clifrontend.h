#pragma once

#include "core/frontend.h"

#include <QStringList>
#include <QTextStream>

// The person behind dtuctl is a terminal or a script: console lines go to stdout (unless the
// output is JSON), traces and messages to stderr, questions are answered yes (the command
// line already said what to do).
class CliFrontend : public Frontend
{
public:
    CliFrontend(bool json, bool trace);

    void setResult(const QString &text) override { panel_ = text; }
    QString result() const override { return panel_; }
    void addLog(const QString &line) override { log_.append(line); }
    void addTrace(const QString &line) override;
    void showMessage(const QString &text) override;
    bool ask(const QString &title, const QString &text) override;
    void showScriptError(const QString &text) override;
    void addConsoleLine(Console console, const QString &line) override;

    const QStringList &log() const { return log_; }
    const QStringList &consoleLines() const { return consoleLines_; }
    void out(const QString &line);
    bool json() const { return json_; }
    void err(const QString &line);

private:
    bool json_;
    bool trace_;
    QString panel_;
    QStringList log_;
    QStringList consoleLines_;
    QTextStream stdout_;
    QTextStream stderr_;
};
