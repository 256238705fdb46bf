/*
 * Writes console lines, messages and traces as UTF-8 lines on stdout and stderr, flushing after
 * each line. Console lines are always kept and printed only when the output is not JSON, traces
 * only with trace on, and ask always says yes.
 */
#include "cli/clifrontend.h"

#include <cstdio>

CliFrontend::CliFrontend(bool json, bool trace) : json_(json), trace_(trace), stdout_(stdout), stderr_(stderr)
{
    stdout_.setEncoding(QStringConverter::Utf8);
    stderr_.setEncoding(QStringConverter::Utf8);
}

void CliFrontend::out(const QString &line)
{
    stdout_ << line << '\n';
    stdout_.flush();
}

void CliFrontend::err(const QString &line)
{
    stderr_ << line << '\n';
    stderr_.flush();
}

void CliFrontend::addTrace(const QString &line)
{
    if (trace_)
        err(line);
}

void CliFrontend::showMessage(const QString &text)
{
    err(text);
}

bool CliFrontend::ask(const QString &, const QString &)
{
    return true;
}

void CliFrontend::showScriptError(const QString &text)
{
    err(QStringLiteral("script error: ") + text);
}

void CliFrontend::addConsoleLine(Console, const QString &line)
{
    consoleLines_.append(line);
    if (!json_)
        out(line);
}
