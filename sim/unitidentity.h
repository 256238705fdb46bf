#pragma once

#include <QByteArray>

// The IMEI of unit index (from 0) of a dtusim run, so that each unit of --units N is told apart
// as real units are: the first keeps base; each further one adds its index to base's trailing
// digits, keeping their width (wrapping past the last value), or, where base ends in no digit,
// has "-index" appended.
QByteArray UnitImei(const QByteArray &base, int index);
