#include "params/valuecheck.h"

#include "core/boundedtext.h"
#include "core/gbk.h"
#include "params/editorlogic.h"

namespace
{

// What a message quotes of a value or a mask, and of a list of items.
constexpr qsizetype MaxQuotedLength = 200;
constexpr qsizetype MaxItemsLength = 1000;

// The code points of a text, a pair of surrogates counting once.
qsizetype mostGbkBytes(const QString &text)
{
    qsizetype most = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        most += c.unicode() < 0x80 ? 1 : 2;
    }
    return most;
}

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
        for (const QChar c : text)
            if (!KeyAllowed(fill.allowedChars, c))
                return RefusalReason::BreaksMask;
        if (!FitsMaxLength(fill.maxLength, text))
            return RefusalReason::TooLong;
        return std::nullopt;
    }
    return RefusalReason::NoEditor;
}

bool GbkHolds(const QString &text)
{
    // A character GBK lacks does not come back from the bytes, or takes more than the two
    // bytes GBK gives any character.
    const QByteArray bytes = toGbk(text);
    return bytes.size() <= mostGbkBytes(text) && fromGbk(bytes) == text;
}

QString RefusalMessage(const ValueRefusal &r)
{
    const QString row =
        QStringLiteral("%1 (%2): \"%3\" ")
            .arg(r.caption, BoundedText(r.name, MaxQuotedLength), BoundedText(r.text, MaxQuotedLength));
    switch (r.reason) {
    case RefusalReason::NoSuchRow:
        return QStringLiteral("unknown ID %1: the current table has no such row")
            .arg(BoundedText(r.caption, MaxQuotedLength));
    case RefusalReason::Protected:
        return QStringLiteral("%1 is protected: writing it needs access level 2 (--builtin)").arg(r.caption);
    case RefusalReason::NoEditor:
        return QStringLiteral("%1 has no value editor").arg(r.caption);
    case RefusalReason::NotListItem:
        return row + QStringLiteral("is not one of: %1")
                         .arg(BoundedText(r.items.join(QStringLiteral(", ")), MaxItemsLength));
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
        return row + (r.error.isEmpty() ? QStringLiteral("does not convert (OnSet)")
                                        : BoundedText(r.error, MaxItemsLength));
    }
    return row;
}
