#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One row of a parameter table, fields in column order. HexValue holds "HEX:" followed by
// the value's bytes as upper-case hex digits; an empty Caption marks a group (heading) row.
struct ParamRow {
    QString Caption; // ParamId as four hex digits; empty for a group row
    QString Name;
    QString HexValue;     // "HEX:0A0B"; empty for built-in rows
    QString DisplayValue; // the value as the user sees and edits it
    QString OnList;       // script codec entries of a file row; empty for built-in rows
    QString OnGet;
    QString OnSet;
    QString Description;
    bool Builtin = false; // a row of the built-in catalogue (typed codec)
    // Built-in rows: the bytes last read from or written to the device, kept while the shown
    // text is not edited. The shown text of some values does not encode back to their bytes
    // (bytes that are no GBK text, the heartbeat texts), so an unedited row is written from these.
    std::optional<QByteArray> KeptBytes;
    // A file row refused when loaded (its CMDID is no ParamId or a device command's word, or
    // its PVALUE is no hex): shown as the file has it, never read into or written.
    bool Unusable = false;

    bool isGroup() const { return Caption.isEmpty(); }
};

inline const QString HexPrefix = QStringLiteral("HEX:");
