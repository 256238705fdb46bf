#pragma once

#include "params/paramrow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct EditorFill;

// Why a text for a row is refused before anything is sent. The window's editor and dtuctl
// apply the same rules: the editor's own (its list, its key mask, its length), then the
// codec's (GBK, the typed encoder, the row's OnList or OnSet).
enum class RefusalReason {
    NoSuchRow,    // the id names no row of the current table
    Protected,    // the protected row, below access level 2
    NoEditor,     // the row is offered no editor (its value is too long for an edit box)
    NotListItem,  // a list row, and the text is none of its items
    BreaksMask,   // a character outside the edit box's allowed characters
    TooLong,      // more GBK bytes than the edit box's maximum length
    NotGbk,       // a character GBK cannot hold, in a text that is sent as GBK
    Invalid,      // a built-in row's typed encoder refuses the text
    NotConverted, // a file row's OnSet or list cannot convert it (a script error, no number)
};

// A refused text, with what its message names.
struct ValueRefusal {
    RefusalReason reason = RefusalReason::NoSuchRow;
    QString caption; // the row's caption; the id as given when no row has it
    QString name;
    QString text;         // the refused text
    QStringList items;    // NotListItem: the list's items
    QString allowedChars; // BreaksMask
    int maxLength = 0;    // TooLong: in GBK bytes
    QString error;        // NotConverted: the list's error, when it gave one
};

// The refusal as one line for a person. Quoted texts, item lists and masks are shortened (a
// value may be megabytes, a script's Mask too); the line stays readable.
QString RefusalMessage(const ValueRefusal &refusal);

// A text accepted for a row: the row's values once the text is applied, and the bytes the row
// is then written with (RowWriteBytes of those values).
struct AcceptedValue {
    int row = -1; // in the current table
    ParamRow values;
    QByteArray bytes;
};

// A check's outcome: refused with a reason, or accepted.
struct ValueCheck {
    std::optional<ValueRefusal> refusal;
    AcceptedValue accepted; // when not refused
    bool ok() const { return !refusal; }
};

// The editor's own rules for a whole text: a list takes one of its items; an edit box takes
// characters its key filter lets through, up to its maximum length in GBK bytes.
std::optional<RefusalReason> EditorRefusal(const EditorFill &fill, const QString &text);

// True when GBK holds every character of the text, so it reaches the device as it reads (a
// kept byte, a lone surrogate from a value that was no GBK text, goes back as that byte).
bool GbkHolds(const QString &text);
