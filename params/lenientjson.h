#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

using Json = nlohmann::ordered_json;

// Where and why a text failed to parse. Line and column count from 1; the column counts
// characters, not bytes.
struct JsonError {
    int line = 0;
    int column = 0;
    QString message;
    QString text() const; // "第3行，第7列：..." style text for a message box
};

// Reads every strict JSON text, and also what people and our own saving write by hand:
// raw control characters inside strings, // and /* */ comments, and trailing commas.
// The whole text must be one value with nothing but blanks and comments around it.
// Nesting deeper than a few hundred levels is refused rather than risking the stack.
std::optional<Json> ParseLenientJson(std::string_view utf8, JsonError *error = nullptr);
std::optional<Json> ParseLenientJson(const QString &text, JsonError *error = nullptr);

// Reads a definition file's text: decode first (GBK, or UTF-8 after a byte-order mark), then parse.
std::optional<Json> ParseLenientGbk(const QByteArray &gbk, JsonError *error = nullptr);

// A member of an object; null when it is missing or the value is not an object.
const Json *Member(const Json &object, const char *name);
// Members read as text: a string as its characters, any other value as its compact JSON
// text, a missing member (or a value that is not an object) as the empty text.
QString MemberText(const Json &object, const char *name);
// A member read as an integer: a number (truncated toward zero) or a text of decimal digits;
// 0 for anything else, a number outside int's range included.
int MemberInt(const Json &object, const char *name);
// A value as text, by the same rule.
QString ValueText(const Json &value);

// Strings of the document as QStrings and back. A document read from a file keeps the file's
// bytes that are no GBK text (core/gbk.h) as lone surrogates; ToQString keeps them, ToStd
// gives plain UTF-8 (Qt makes a lone surrogate "?"), as output that must be UTF-8 needs.
QString ToQString(const std::string &utf8);
std::string ToStd(const QString &text);
