#pragma once

#include <QObject>
#include <QString>

class QJSEngine;

// What the host offers every script beside the engine's own functions. A script that defines
// a function of the same name replaces it for itself.
//
// GbkText(hex): the text of GBK bytes given as hex digits (the form of hexinput), decoded as
// the program decodes a value it reads, so a script's GetStr() shows what a read shows.
void InstallScriptHelpers(QJSEngine &engine);

// The object behind the helpers; the engine owns it.
class ScriptHelpers : public QObject
{
    Q_OBJECT
public:
    // Two hex digits per byte, a last lone digit dropped; hex that holds any other character
    // gives the empty text, as the program's own reader refuses it.
    Q_INVOKABLE QString gbkText(const QString &hexDigits) const;
};
