#pragma once

#include <QByteArray>
#include <QString>

// Texts travel to the device and live in definition files as GBK bytes. GB18030 is a
// superset that agrees with GBK on every GBK character and loses nothing for the rest.
QString fromGbk(const QByteArray &bytes);
QByteArray toGbk(const QString &text);
