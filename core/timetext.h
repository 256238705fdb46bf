#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The device clock's text in frames, on the command line and in the simulator.
inline const QString ClockTextFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A time of day as the dialogue displays show it: the locale's long time format (with the
// seconds and the locale's own AM/PM marker), without the time zone, which says nothing here.
QString TimeOfDayText(const QTime &time, const QLocale &locale = QLocale::system());

// The current time of day in that form: the time of every sent and received dialogue line.
QString CurrentTimeOfDayText();
