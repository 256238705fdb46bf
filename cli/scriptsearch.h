#pragma once

#include <QString>
#include <QStringList>

// The script a run uses: the one --script names, else the first that exists of ./script.js,
// ~/dtuconf/script.js and the installed examples' script.js.
struct ScriptChoice {
    QString path;           // empty when none was found
    bool announced = false; // not the one given nor ./script.js: its command words may not be the device's
    QStringList looked;     // the places tried, for the error when none was found
    QString error() const;
};

// The places tried when --script is not given, in order.
QStringList DefaultScriptPlaces(const QString &home, const QString &examplesDir);

// given: the --script file, empty when the option was not given.
ScriptChoice FindScript(const QString &given, const QStringList &places);
ScriptChoice FindScript(const QString &given);

// The line on stderr that names an announced script.
QString ScriptAnnouncement(const QString &path);
