/*
 * Checks a text against a row's editor and turns a refusal into a one-line message. EditorRefusal
 * applies the list, key mask and length rules of an EditorFill; GbkHolds tests GBK conversion;
 * RefusalMessage phrases each RefusalReason, bounding every quoted text to MaxQuotedLength.
 */
#include "params/valuecheck.h"

#include "core/boundedtext.h"
#include "core/gbk.h"
#include "params/editorlogic.h"

namespace
{

// What a message quotes of a value, a mask, a list of items or an error.
constexpr qsizetype MaxQuotedLength = 200;

} // namespace

std::optional<RefusalReason> EditorRefusal(const EditorFill &fill, const QString &text)
{
    switch (fill.kind) {
    case EditorKind::None:
        return RefusalReason::NoEditor;
    case EditorKind::List:
        if (!fill.items.contains(text))
            return RefusalReason::NotListItem;
        return std::nullopt;
    case EditorKind::EditBox:
        // The mask is checked before the length, so a text breaking both is reported as
        // BreaksMask.
        for (const QChar c : text)
            if (!KeyAllowed(fill.allowedChars, c))
                return RefusalReason::BreaksMask;
        if (!FitsMaxLength(fill.maxLength, text))
            return RefusalReason::TooLong;
        return std::nullopt;
    }
    // Reached only for a kind value outside the listed enumerators.
    return RefusalReason::NoEditor;
}

bool GbkHolds(const QString &text)
{
    return toGbkExact(text).has_value();
}

QString RefusalMessage(const ValueRefusal &r)
{
    // The prefix naming the row and its text is shared by the reasons that quote the refused text;
    // the others build their own line.
    const QString row =
        QStringLiteral("%1 (%2): \"%3\" ")
            .arg(r.caption, BoundedText(r.name, MaxQuotedLength), BoundedText(r.text, MaxQuotedLength));
    switch (r.reason) {
    case RefusalReason::NoSuchRow:
        // With no row, caption holds the id as given by the user, so it is bounded too.
        return QStringLiteral("unknown ID %1: the current table has no such row")
            .arg(BoundedText(r.caption, MaxQuotedLength));
    case RefusalReason::Protected:
        return QStringLiteral("%1 is protected: writing it needs access level 2 (--builtin)").arg(r.caption);
    case RefusalReason::NoEditor:
        return QStringLiteral("%1 has no value editor").arg(r.caption);
    case RefusalReason::NotListItem:
        return row + QStringLiteral("is not one of: %1")
                         .arg(BoundedText(r.items.join(QStringLiteral(", ")), MaxQuotedLength));
    case RefusalReason::BreaksMask:
        return row + QStringLiteral("holds a character outside \"%1\"")
                         .arg(BoundedText(r.allowedChars, MaxQuotedLength));
    case RefusalReason::TooLong:
        return row + QStringLiteral("is longer than %1 bytes").arg(r.maxLength);
    case RefusalReason::NotGbk:
        return row + QStringLiteral("holds a character that GBK cannot hold");
    case RefusalReason::Invalid:
        return row + QStringLiteral("is not a valid value");
    case RefusalReason::NotConverted:
        // The error from the list or OnSet replaces the generic wording when one was recorded.
        return row + (r.error.isEmpty() ? QStringLiteral("does not convert (OnSet)")
                                        : BoundedText(r.error, MaxQuotedLength));
    }
    return row;
}
