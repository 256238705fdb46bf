#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

// Texts travel to the device and live in definition files as GBK bytes: CP936 exactly as
// glibc's iconv "GBK" reads and writes it, the single byte 0x80 being the euro sign. (GB18030
// is not the same: it rejects 0x80 and writes characters GBK lacks as four bytes no GBK reader
// takes.)
//
// A byte that begins no GBK character (0xFF, a lead byte without a trail byte, a two-byte code
// that stands for no character) is kept: it decodes to the lone surrogate U+DC00 + byte, which
// no text holds otherwise, and encodes back to that byte. Bytes that are no GBK text thus
// survive being shown and written back, and are never replaced unnoticed.

QString fromGbk(const QByteArray &bytes);

// The GBK bytes of a text, or nothing when the text holds a character GBK lacks.
std::optional<QByteArray> toGbkExact(const QString &text);

// The GBK bytes of a text with "?" for each character GBK lacks: for texts that are counted or
// shown, never for a value the device or a file keeps.
QByteArray toGbk(const QString &text);

// The GBK bytes of one character (a kept byte included) into out, which has room for two;
// returns how many, 0 when GBK lacks the character.
int EncodeGbkCharacter(char32_t character, char *out);

// The kept byte a UTF-16 unit stands for, or -1 when it stands for none.
int KeptGbkByte(char16_t unit);

// UTF-8 that carries lone surrogates too (as the three bytes UTF-8 gives any code point), so
// kept bytes survive a trip through a UTF-8 document. Qt's conversions make them U+FFFD.
QByteArray toUtf8Keeping(const QString &text);
QString fromUtf8Keeping(std::string_view utf8);
