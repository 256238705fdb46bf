#pragma once

#include "params/lenientjson.h"

#include <QByteArray>
#include <optional>

// The text of a definition document as we save it: indented JSON, GBK, every line ending
// with CR LF (the last one too). Inside strings only the quotation mark, the backslash, the
// solidus and the character 0 are escaped; everything else, line breaks and tabs included,
// is written as it stands (and reads back through the lenient reader). A character GBK lacks
// is written as its \u escape (two for one beyond the BMP), so the file stays GBK and loses
// nothing; bytes of the loaded file that were no GBK text are written back as they were.
// Such a byte is never joined to what follows it: where an escape's backslash after it would
// read back as its second byte, that string is written with the solidus and the character 0
// as they stand (the reader takes both); where only an escape could follow it (a quotation
// mark, a backslash), the save is refused, with the place of the byte in error.
std::optional<QByteArray> SerializeDefinition(const Json &document, JsonError *error = nullptr);
