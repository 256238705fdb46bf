/*
 * Scans a definition file's text with a light tokenizer that follows only nesting, member names,
 * element counts and colons, and never parses values. A stack of Frames mirrors the open objects
 * and arrays. FindEntryPositions uses it to record where each entry of the top-level "Params"
 * member opens and where its CMDID and PVALUE strings begin. LineIndex then turns those offsets
 * into lines and columns counted from 1.
 */
#include "params/entrypositions.h"

#include <algorithm>

namespace
{

// One open object or array; key or index names the child being read, so entryKey(stack[1]) names
// the Params entry.
struct Frame {
    bool object = false;
    QString key;        // objects: the member being read
    int index = 0;      // arrays: the element being read
    bool value = false; // objects: past the member's colon
};

// The characters of a string from its opening quote; returns the offset after the closing one.
qsizetype skipString(const QString &text, qsizetype at, QString *content, bool *plain)
{
    *plain = true;
    // A backslash also skips the character after it, so an escaped quote does not end the string;
    // the content is kept raw, with its escapes undecoded.
    qsizetype i = at + 1;
    for (; i < text.size() && text[i] != u'"'; ++i) {
        if (text[i] == u'\\') {
            *plain = false;
            ++i;
        }
    }
    if (content)
        *content = text.mid(at + 1, i - at - 1);
    // The offset past the closing quote: for "ab" starting at 0 this is 4.
    return i + 1;
}

// Blanks and comments from at; returns the first offset after them.
qsizetype skipComment(const QString &text, qsizetype at)
{
    // A line comment stops before its LF, which the main loop then steps over as an ordinary
    // character.
    if (text.mid(at, 2) == u"//") {
        const qsizetype end = text.indexOf(u'\n', at);
        return end < 0 ? text.size() : end;
    }
    if (text.mid(at, 2) == u"/*") {
        const qsizetype end = text.indexOf(u"*/", at + 2);
        return end < 0 ? text.size() : end + 2;
    }
    return at;
}

QString entryKey(const Frame &frame)
{
    return frame.object ? frame.key : QString::number(frame.index);
}

bool inParams(const QList<Frame> &stack)
{
    // The outermost frame is an object reading its member "Params", and at least one more level is
    // open inside it.
    return stack.size() >= 2 && stack[0].object && stack[0].key == u"Params";
}

} // namespace

QHash<QString, EntryPositions> FindEntryPositions(const QString &text)
{
    QHash<QString, EntryPositions> found;
    QList<Frame> stack;
    qsizetype i = 0;
    while (i < text.size()) {
        // Comments are tested first, so brackets, quotes or commas inside them count for nothing.
        if (const qsizetype after = skipComment(text, i); after != i) {
            i = after;
            continue;
        }
        const QChar c = text[i];
        if (c == u'{' || c == u'[') {
            // An entry begins: Params' member or element, an object two levels down.
            if (stack.size() == 2 && inParams(stack) && c == u'{')
                found[entryKey(stack[1])] = {i, -1, -1, false, false};
            // A new frame starts with an empty key and element 0; the assignment to found on an
            // entry's opening brace resets its positions, so a repeated key keeps the later
            // entry's.
            stack.append({c == u'{', {}, 0, false});
            ++i;
        } else if (c == u'}' || c == u']') {
            if (!stack.isEmpty())
                stack.removeLast();
            ++i;
        } else if (c == u',') {
            if (!stack.isEmpty()) {
                Frame &top = stack.last();
                // A comma moves an array to its next element and sends an object back to reading a
                // member name.
                ++top.index;
                top.value = false;
            }
            ++i;
        } else if (c == u':') {
            if (!stack.isEmpty())
                stack.last().value = true;
            ++i;
        } else if (c == u'"') {
            QString content;
            bool plain = true;
            const qsizetype end = skipString(text, i, &content, &plain);
            // A string in an object before the colon is the member name; any other string is a
            // value.
            if (!stack.isEmpty() && stack.last().object && !stack.last().value) {
                stack.last().key = content;
            } else if (stack.size() == 3 && inParams(stack) && stack[2].object) {
                EntryPositions &entry = found[entryKey(stack[1])];
                if (stack[2].key == u"CMDID") {
                    // The recorded offset is the first character inside the quotes, one past the
                    // opening quote at i.
                    entry.cmdidAt = i + 1;
                    entry.cmdidPlain = plain;
                } else if (stack[2].key == u"PVALUE") {
                    entry.pvalueAt = i + 1;
                    entry.pvaluePlain = plain;
                }
            }
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

LineIndex::LineIndex(const QString &text)
{
    lineStarts_.append(0);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            lineStarts_.append(i + 1);
}

TextPosition LineIndex::at(qsizetype offset) const
{
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const qsizetype line = next - lineStarts_.begin(); // at least 1: the first start is 0
    return {int(line), int(offset - lineStarts_.at(line - 1) + 1)};
}
