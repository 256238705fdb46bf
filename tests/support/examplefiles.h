#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// The bundled example definition files and script, in the source tree.
inline QString ExamplesFolder()
{
    return qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples";
}

// Copies the bundled example definition files and script into a test's folder.
inline bool CopyExamples(const QDir &into)
{
    const QDir examples(ExamplesFolder());
    for (const char *name : {"main.txt", "ext.txt", "script.js"})
        if (!QFile::copy(examples.filePath(name), into.filePath(name)))
            return false;
    return true;
}
