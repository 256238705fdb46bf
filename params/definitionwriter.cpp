#include "params/definitionwriter.h"

#include "core/gbk.h"

#include <QSaveFile>

namespace {

constexpr const char *LineEnd = "\r\n";
constexpr int IndentStep = 2;

void writeString(std::string &out, const std::string &text)
{
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\0': out += "\\u0000"; break;
        default: out += c;
        }
    }
    out += '"';
}

void writeValue(std::string &out, const Json &value, int indent)
{
    const std::string inner(size_t(indent + IndentStep), ' ');
    const std::string outer(size_t(indent), ' ');
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        out += LineEnd;
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) {
                out += ',';
                out += LineEnd;
            }
            first = false;
            out += inner;
            writeString(out, it.key());
            out += ": ";
            writeValue(out, it.value(), indent + IndentStep);
        }
        out += LineEnd;
        out += outer;
        out += '}';
    } else if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        out += LineEnd;
        bool first = true;
        for (const Json &element : value) {
            if (!first) {
                out += ',';
                out += LineEnd;
            }
            first = false;
            out += inner;
            writeValue(out, element, indent + IndentStep);
        }
        out += LineEnd;
        out += outer;
        out += ']';
    } else if (value.is_string()) {
        writeString(out, value.get_ref<const std::string &>());
    } else {
        out += value.dump();
    }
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
