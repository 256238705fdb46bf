#pragma once

#include "params/lenientjson.h"

#include <QByteArray>

// The text of a definition document as we save it: indented JSON, GBK, every line ending
// with CR LF (the last one too). Inside strings only the quotation mark, the backslash, the
// solidus and the character 0 are escaped; everything else, line breaks and tabs included,
// is written as it stands (and reads back through the lenient reader). A character GBK lacks
// is written as its \u escape (two for one beyond the BMP), so the file stays GBK and loses
// nothing; bytes of the loaded file that were no GBK text are written back as they were.
QByteArray SerializeDefinition(const Json &document);
