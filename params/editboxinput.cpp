#include "params/editboxinput.h"

#include "core/gbk.h"
#include "params/editorlogic.h"

namespace
{

constexpr QChar Backspace(8);

// How many GBK bytes the text takes, as FitsMaxLength counts them.
qsizetype gbkSize(QStringView text)
{
    return toGbk(text.toString()).size();
}

// The code points of text, in order, each as the UTF-16 units that make it.
template <typename Visit> void forEachCharacter(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (!visit(text.mid(i, units)))
            return;
        i += units;
    }
}

} // namespace

std::optional<EditBoxText> InsertIntoEditBox(const EditorFill &fill, const QString &before, int at,
                                             int removed, const QString &inserted)
{
    at = qBound(0, at, int(before.size()));
    removed = qBound(0, removed, int(before.size()) - at);
    const QString head = before.left(at);
    const QString tail = before.mid(at + removed);

    // Backspace is a key, never a character the text holds.
    QString taken;
    for (const QChar c : inserted)
        if (c != Backspace && KeyAllowed(fill.allowedChars, c))
            taken += c;

    if (fill.maxLength > 0) {
        qsizetype room = fill.maxLength - gbkSize(head) - gbkSize(tail);
        QString fitting;
        forEachCharacter(taken, [&](QStringView character) {
            room -= gbkSize(character);
            if (room < 0)
                return false;
            fitting += character;
            return true;
        });
        taken = fitting;
    }
    if (!inserted.isEmpty() && taken.isEmpty())
        return std::nullopt;
    return EditBoxText{head + taken + tail, int(head.size() + taken.size())};
}

std::optional<EditBoxText> TakeEditBoxChange(const EditorFill &fill, const QString &before,
                                             const QString &after, int cursor)
{
    if (before == after)
        return EditBoxText{after, cursor};
    // The stretch that changed: what lies between the longest common start and end.
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    // Never split a surrogate pair between the kept and the changed parts.
    if (start > 0 && before.at(start - 1).isHighSurrogate())
        --start;
    if (end > 0 && before.at(before.size() - end).isLowSurrogate())
        --end;
    const QString inserted = after.mid(start, after.size() - start - end);
    std::optional<EditBoxText> taken =
        InsertIntoEditBox(fill, before, int(start), int(before.size() - start - end), inserted);
    if (taken && taken->text == after)
        taken->cursor = cursor;
    return taken;
}
