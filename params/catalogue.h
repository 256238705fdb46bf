#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <span>
#include <string_view>

class ParamTable;
struct AppState;

// How a built-in parameter's value is converted between the device's bytes and its text.
enum class TypedClass {
    None,    // not a built-in parameter
    Text,    // any bytes as text
    TextOf8, // exactly 8 bytes when written
    TextOf6, // exactly 6 bytes when written
    NonEmptyText,
    Byte,  // 0..255
    Level, // any decimal number, written as its low 8 bits
    WordUpTo6500,
    Word, // 0..65535
    IPv4,
    Switch,   // 开 / 关
    Protocol, // TCP-HUX, UDP-HUX, TCP Client, UDP Master
    HeartbeatMode,
    CountedHex, // a count byte, then that many bytes shown as hex digits
};

// One value of an enumeration: its byte and its texts.
struct EnumChoice {
    quint8 value;
    std::u16string_view offered; // offered by the editor, and the text written as the byte
    std::u16string_view shown;   // shown for the byte read from the device
};

// The value editor of a built-in parameter: an edit box, or a drop-down list.
struct BuiltinEditorShape {
    bool isList = false;
    int maxLength = 0;                // edit box: the most bytes the text may take
    std::u16string_view allowedChars; // edit box: the characters typing may enter; empty for any
    // A list offers either texts written as they are, or an enumeration's choices.
    std::span<const std::u16string_view> items;
    std::span<const EnumChoice> choices;
};

// One typed parameter of the built-in catalogue: everything the catalogue, the typed codec and
// the editor know about it.
struct CatalogueEntry {
    quint16 id;
    const char *name;        // UTF-8
    const char *description; // UTF-8
    bool advanced;           // the starred rows, shown only in advanced mode
    TypedClass kind;
    BuiltinEditorShape editor;
};

// The 48 entries in table order: 24 ordinary ones, then 24 advanced ones.
std::span<const CatalogueEntry> Catalogue();
// The entry of a ParamId; null for an id outside the catalogue.
const CatalogueEntry *FindCatalogueEntry(quint16 id);
// What an entry's list offers, in order; empty for an edit box.
QStringList ListItems(const CatalogueEntry &entry);

// Replaces every row of the main table with the catalogue (the advanced rows only when
// AdvancedMode is set). The id list, the pending list and the other table stay as they are.
void BuildCatalogue(ParamTable &mainTable, const AppState &state);

// Appends one built-in row: caption from the id, empty value, no script codec.
void AddCatalogueRow(ParamTable &table, quint16 id, const QString &name, const QString &description);
