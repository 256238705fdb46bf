#pragma once

#include "app/mainwindow.h"
#include "session/session.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtGlobal>

// The widget, action or timer of that objectName under root (the window's control names).
// A name that is missing ends the test at once, naming it.
template <class T> T *find(QObject &root, const QString &name)
{
    T *found = root.findChild<T *>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// A script that answers every command name with E000 and gives no prefix.
inline const QByteArray PlainScript = "function PrevCmd(){ return \"\"; }\n"
                                      "function GetCmd(n){ return \"E000\"; }\n";

// Writes script.js into the folder, replacing what was there; false when it cannot.
inline bool writeScript(const QString &dir, const QByteArray &text)
{
    QFile file(dir + QStringLiteral("/script.js"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Names the device in the serial field and clicks "打开串口", as a person would; true when the
// port is open afterwards.
inline bool openPort(MainWindow &window, const QString &devicePath)
{
    find<QComboBox>(window, "Edit1")->setEditText(devicePath);
    find<QPushButton>(window, "Button3")->click();
    return window.session().portOpen();
}
