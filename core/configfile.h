#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Definition files and script.js are a few kilobytes. Anything far larger is a mistake (or a
// device such as /dev/zero) and would only eat memory until the program dies.
constexpr qint64 MaxConfigFileBytes = 64 * 1024 * 1024;

// Reads a whole configuration file. Only regular files are read: a FIFO would block the
// program in open() for ever and a device may never end. A file larger than maxBytes is
// refused without reading past the bound. On failure returns nothing and sets the reason.
std::optional<QByteArray> ReadConfigFile(const QString &path, QString *error,
                                         qint64 maxBytes = MaxConfigFileBytes);

// A configuration file's text: UTF-8 when it begins with the UTF-8 byte-order mark (editors
// on a technician's PC write it, and GBK text never begins with EF BB BF), GBK otherwise.
QString DecodeConfigText(const QByteArray &bytes);
