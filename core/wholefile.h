#pragma once

#include <QByteArray>
#include <QString>

// How writing a whole file went.
struct WholeFileWrite {
    bool ok = false;
    QString error;        // why the file was not written, when it was not
    QString written;      // the file that got the bytes: the path, or the file a symbolic link there names
    bool inPlace = false; // no new file could be made in the folder: the old file was overwritten
};

// Replaces the file at path with bytes, whole or not at all. Definition files, lastfile.log and
// reports are written through here.
// - The bytes go into a new file beside the old one, every write checked and the file synced,
//   which then takes the name. The replaced file's mode, and its owner and group as far as we
//   may set them, carry over.
// - A symbolic link stays as it is and the file it names gets the bytes; a link that names no
//   file is refused, and so is a name that is no regular file (a device node, a FIFO, a folder).
// - When no new file can be made in the folder (the folder is not ours to write, the file is),
//   the old file is overwritten in place: should any write fail, its old bytes are put back.
// - A name whose bytes were not UTF-8 reached us with U+FFFD in their place; it is refused, as
//   writing it would make a file of another name.
// A write past the file-size limit fails with EFBIG only where SIGXFSZ is ignored, as each of
// our programs does at start; otherwise the signal ends the process.
WholeFileWrite WriteWholeFile(const QString &path, const QByteArray &bytes);

// Whether WriteWholeFile(path, …) would go ahead, by its own rules: the name, the file a link
// names, a regular file we may write, else a folder we may make a new file in. reason, when
// given, gets why not (the writer's words), else is emptied. A write that may go ahead can
// still fail (a full disk, a size limit); work whose result is written there checks first.
bool CanWriteWholeFile(const QString &path, QString *reason = nullptr);

// The text for a name refused because its bytes were not UTF-8.
QString NotUtf8NameText();

// True when both paths lead to the same existing file (the same device and inode), whatever
// names, links or relative paths lead there.
bool IsSameFile(const QString &a, const QString &b);
