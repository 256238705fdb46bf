#pragma once

#include "app/commstab.h"
#include "app/mainwindow.h"
#include "session/session.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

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
    window.TabSheet1->Edit1->setEditText(devicePath);
    window.TabSheet1->Button3->click();
    return window.session().portOpen();
}
