#pragma once

#include <QString>

// A technician reads why something failed in Chinese: "文件不存在", "没有权限", not the C
// library's English text.
// A serial device that is not there, and one another program holds open.
inline const QString DeviceMissingText = QStringLiteral("设备不存在");
inline const QString DeviceBusyText = QStringLiteral("设备已被占用");

// The Chinese reason for a system error code (errno); a code without one reads
// "系统错误（错误码 N）".
QString SystemErrorText(int code);

// The error code behind a text Qt made from one (QFile, QSaveFile and QSerialPort report the
// system's text, not the code); 0 when the text is not such a text.
int SystemErrorCode(const QString &qtErrorText);

// A reason Qt gave, in Chinese when it is a system error's text, otherwise unchanged.
QString SystemErrorReason(const QString &qtErrorText);
