#pragma once

#include "core/translatabletext.h"

#include <QString>

// A technician reads why something failed in the tool's own words ("文件不存在", "没有权限",
// translated), not the C library's text.
// A serial device that is not there, and one another program holds open.
extern const TranslatableText DeviceMissingText;
extern const TranslatableText DeviceBusyText;

// The reason for a system error code (errno); a code without one reads
// "系统错误（错误码 N）".
QString SystemErrorText(int code);

// The error code behind a text Qt made from one (QFile, QSaveFile and QSerialPort report the
// system's text, not the code); 0 when the text is not such a text.
int SystemErrorCode(const QString &qtErrorText);

// A reason Qt gave, in the tool's language when it is a system error's text, otherwise unchanged.
QString SystemErrorReason(const QString &qtErrorText);
