/*
 * Decides which script a run loads. A --script path is taken as given, without checking that it
 * exists. Otherwise the default places are tried in order and the first regular file wins. The
 * list of places tried is kept so error() can name every one.
 */
#include "cli/scriptsearch.h"

#include <QDir>
#include <QFileInfo>

#ifndef DTU_EXAMPLES_DIR
#define DTU_EXAMPLES_DIR "/usr/share/dtuconf/examples"
#endif

QString ScriptChoice::error() const
{
    return QStringLiteral("no script found: give one with --script FILE (looked for %1)")
        .arg(looked.join(QStringLiteral(", ")));
}

QStringList DefaultScriptPlaces(const QString &home, const QString &examplesDir)
{
    QStringList places{QStringLiteral("script.js")};
    // Without a home directory, the home place is left out rather than resolved against an empty
    // path.
    if (!home.isEmpty())
        places << QDir(home).filePath(QStringLiteral("dtuconf/script.js"));
    places << QDir(examplesDir).filePath(QStringLiteral("script.js"));
    return places;
}

ScriptChoice FindScript(const QString &given, const QStringList &places)
{
    ScriptChoice choice;
    if (!given.isEmpty()) {
        choice.path = given;
        return choice;
    }
    choice.looked = places;
    for (const QString &place : places) {
        if (QFileInfo(place).isFile()) {
            choice.path = place;
            // Only a hit past the first place is announced. For example, finding
            // ~/dtuconf/script.js sets announced, while ./script.js does not.
            choice.announced = place != places.value(0);
            return choice;
        }
    }
    return choice;
}

ScriptChoice FindScript(const QString &given)
{
    return FindScript(given, DefaultScriptPlaces(QDir::homePath(), QString::fromLocal8Bit(DTU_EXAMPLES_DIR)));
}

QString ScriptAnnouncement(const QString &path)
{
    return QStringLiteral("using the script %1 (no ./script.js here; its command words may not be the "
                          "device's)")
        .arg(path);
}
