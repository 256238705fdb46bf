#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Copies the bundled example definition files and script into a test's folder.
inline bool CopyExamples(const QDir &into)
{
    const QString examples = qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples/";
    for (const char *name : {"main.txt", "ext.txt", "script.js"})
        if (!QFile::copy(examples + name, into.filePath(name)))
            return false;
    return true;
}
