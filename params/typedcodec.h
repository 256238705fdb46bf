#pragma once

#include "params/catalogue.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The fixed conversions of the built-in parameters, chosen by ParamId from the catalogue's
// table. Pure functions.
TypedClass TypedClassOf(quint16 id);

// The text shown for a value read from the device. Texts are GBK. A value shorter than its
// class expects shows what is there (one byte of a word is its number, three bytes of an
// address show three parts); nothing is read past its end, and an empty value shows empty.
QString DecodeTyped(quint16 id, const QByteArray &value);

// The bytes written for the text the user entered, or nothing when the text is invalid.
// Numbers are unsigned decimal digits only: a sign, blanks or another base make them invalid.
// Texts are written as GBK; a text holding a character GBK lacks is invalid, and its
// length counts GBK bytes, as the device sees them. Counted hex takes hex digits only
// (either case) and at most 255 bytes, since the count must fit its byte.
std::optional<QByteArray> EncodeTyped(quint16 id, const QString &text);
