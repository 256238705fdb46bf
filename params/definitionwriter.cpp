#include "params/definitionwriter.h"

#include "core/gbk.h"
#include "core/systemerror.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr const char *LineEnd = "\r\n";
constexpr int IndentStep = 2;

void writeString(std::string &out, const std::string &text)
{
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\0':
            out += "\\u0000";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

void writeValue(std::string &out, const Json &value, int indent)
{
    if (value.is_string()) {
        writeString(out, value.get_ref<const std::string &>());
        return;
    }
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    // Objects and arrays: one member or element per line, indented one step further; an
    // empty one stays on its line.
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    if (!value.empty()) {
        const std::string inner(size_t(indent + IndentStep), ' ');
        const char *separator = "";
        for (const auto &item : value.items()) {
            out += separator;
            out += LineEnd;
            out += inner;
            if (isObject) {
                writeString(out, item.key());
                out += ": ";
            }
            writeValue(out, item.value(), indent + IndentStep);
            separator = ",";
        }
        out += LineEnd;
        out += std::string(size_t(indent), ' ');
    }
    out += isObject ? '}' : ']';
}

} // namespace

QByteArray SerializeDefinition(const Json &document)
{
    std::string text;
    writeValue(text, document, 0);
    text += LineEnd;
    return toGbk(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // The new file takes the old one's name by a rename, which replaces whatever has the name:
    // as root even a device node (a save chosen onto the serial port's path). Only a regular
    // file, or a name not taken yet, is written. QSaveFile would refuse a file the user may
    // not write with a text of its own, in English; the system's reason reads in Chinese.
    const QByteArray name = QFile::encodeName(path);
    struct stat existing {
    };
    if (::stat(name.constData(), &existing) == 0) {
        const bool regular = S_ISREG(existing.st_mode);
        if (!regular || ::access(name.constData(), W_OK) != 0) {
            if (error)
                *error = regular ? SystemErrorText(errno) : QStringLiteral("不是普通文件");
            return false;
        }
    }
    // Unbuffered, so every failing write shows here: a buffered QSaveFile flushes in commit()
    // and replaces the old file even when that flush wrote only part of the text (a full disk,
    // a file size limit).
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // A short write is followed by another one, which fails with the reason.
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        written = n > 0;
        done += n;
    }
    if (!written || !file.commit()) {
        if (error)
            *error = SystemErrorReason(file.errorString());
        return false;
    }
    return true;
}
