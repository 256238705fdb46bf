#include "core/timetext.h"

#include <QRegularExpression>

QString TimeOfDayText(const QTime &time, const QLocale &locale)
{
    // The zone, with the brackets some locales put around it ("ah:mm:ss [t]").
    static const QRegularExpression zone(QStringLiteral("\\s*[\\[(]?\\bt+\\b[\\])]?\\s*"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return locale.toString(time, format.trimmed());
}

QString CurrentTimeOfDayText()
{
    return TimeOfDayText(QTime::currentTime());
}
