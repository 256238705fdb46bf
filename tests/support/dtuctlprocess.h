#pragma once

#include "support/examplefiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// dtuctl as the tests run it: the built program, in a folder, with an environment; every run
// is bounded (a run that hangs is killed and reads "timed out" with exit -1).
struct DtuctlRun {
    int rc = -1;
    QString out, err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

inline QString BuiltProgram(const char *relative)
{
    return qEnvironmentVariable("DTU_BINARY_DIR") + "/" + relative;
}

// dtuctl in FOLDER (the examples' by default, so ./script.js is the example script); runAs is a
// command that runs it (setpriv with its options), empty to run it directly.
inline DtuctlRun RunDtuctl(const QStringList &arguments,
                           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                           const QString &folder = ExamplesFolder(), const QStringList &runAs = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(environment);
    if (runAs.isEmpty())
        p.start(BuiltProgram("cli/dtuctl"), arguments);
    else
        p.start(runAs.first(), runAs.mid(1) + QStringList{BuiltProgram("cli/dtuctl")} + arguments);
    DtuctlRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.err = "timed out";
        return run;
    }
    run.rc = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}
