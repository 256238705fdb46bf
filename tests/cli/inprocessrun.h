#pragma once

#include "capturedstream.h"
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/options.h"

#include <QtGlobal>
#include <functional>

// dtuctl's checks run in the test's process: a port that does not exist, so a run that got as
// far as opening the link ends with exit 3.
inline const QString NoPort = QStringLiteral("/dev/no-such-tty");

inline QString examplesFolder()
{
    return qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples";
}

// The example script and definition files, by their full paths.
inline QStringList exampleFiles(const QString &defs = QStringLiteral("main.txt"))
{
    return {"--script", examplesFolder() + "/script.js", "-d", examplesFolder() + "/" + defs};
}

// How a run of dtuctl's command in this process ended: its exit status and its JSON object.
struct InProcessRun {
    int rc = -1;
    nlohmann::ordered_json object;
    QString result() const { return QString::fromStdString(object.value("result", std::string())); }
    QString code() const { return QString::fromStdString(object.value("code", std::string())); }
    QString field(const char *key) const
    {
        return QString::fromStdString(object.value(key, nlohmann::ordered_json()).dump());
    }
};

inline InProcessRun Ended(const CliSession &session, int rc)
{
    return {rc, session.result.object(rc)};
}

// The command line's command as dtuctl runs it, its messages kept from the test's stderr.
// prepare, when given, sets the session up first (shorter script limits, say).
inline InProcessRun RunInProcess(const QStringList &arguments,
                                 const std::function<void(CliSession &)> &prepare = {})
{
    const CliParse parse = ParseCommandLine(arguments);
    if (!parse.options)
        qFatal("%s", qPrintable(parse.error));
    CliSession session(*parse.options);
    if (prepare)
        prepare(session);
    const CapturedStream err(stderr);
    const int rc = RunCommand(session);
    session.closeLink();
    return Ended(session, rc);
}
