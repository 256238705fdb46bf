#pragma once

#include "protocol/hex.h"

#include <QByteArray>
#include <QList>
#include <utility>

// The data of a parameter-read reply, written out independently of the simulator: for each
// parameter its record length (2 bytes, counting the id and the value), id, value.
inline QByteArray records(const QList<std::pair<quint16, QByteArray>> &values)
{
    QByteArray data;
    for (const auto &[id, value] : values)
        data += WordToBytes(quint16(value.size() + 2)) + WordToBytes(id) + value;
    return data;
}
