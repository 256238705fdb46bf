/*
 * Derives each unit's IMEI from a base by counting the unit's index onto the base's trailing
 * digits.
 */
#include "sim/unitidentity.h"

QByteArray UnitImei(const QByteArray &base, int index)
{
    if (index == 0)
        return base;
    qsizetype digitsFrom = base.size();
    while (digitsFrom > 0 && base.at(digitsFrom - 1) >= '0' && base.at(digitsFrom - 1) <= '9')
        --digitsFrom;
    // At most nine digits are counted on: enough for MaxSimUnits, and no overflow.
    digitsFrom = qMax(digitsFrom, base.size() - 9);
    const QByteArray digits = base.mid(digitsFrom);
    if (digits.isEmpty())
        return base + '-' + QByteArray::number(index);
    qint64 modulus = 1;
    for (qsizetype i = 0; i < digits.size(); ++i)
        modulus *= 10;
    // Example: base "IMEI99", index 3. The digits are "99" and the modulus is 100, so (99+3)%100
    // is 2, padded to "02", giving "IMEI02".
    const qint64 value = (digits.toLongLong() + index) % modulus;
    return base.left(digitsFrom) + QByteArray::number(value).rightJustified(digits.size(), '0');
}
