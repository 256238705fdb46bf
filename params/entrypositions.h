#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Where things stand in a definition file's text, so that a row the load refuses can be named
// by line and column. Lines and columns count from 1, as the parser's errors do.
struct TextPosition {
    int line = 0; // 0: not found
    int column = 0;
};

// Where one entry of Params stands: the entry itself, and the texts of its CMDID and PVALUE
// members (the first character inside the quotes). A member written as no string is not found.
struct EntryPositions {
    qsizetype entryAt = -1; // offsets into the text
    qsizetype cmdidAt = -1;
    qsizetype pvalueAt = -1;
    bool cmdidPlain = false; // no escape inside the quotes: each character stands for itself
    bool pvaluePlain = false;
};

// The positions of Params' entries in a text the lenient reader has parsed, by the entry's
// key: its member name, or its index as decimal text when Params is an array. A name given
// twice keeps the later entry's positions, as the parsed document keeps its value.
QHash<QString, EntryPositions> FindEntryPositions(const QString &text);

// Lines and columns of offsets into one text; a line ends at LF.
class LineIndex
{
public:
    explicit LineIndex(const QString &text);
    TextPosition at(qsizetype offset) const;

private:
    QList<qsizetype> lineStarts_;
};
