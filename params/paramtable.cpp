/*
 * Implements the parameter table model and the free helpers around it: rows live in a list, and a
 * hash maps each upper-cased caption to the numbers of the rows that carry it. Rows enter only
 * through append, which fills that hash; the value setters change only value fields and signal
 * just those columns; clearRows empties rows and hash together but keeps the id list. Views get
 * text, colours, bold group headings and three custom roles from data(). The pending colour is
 * read from AppState at every paint, so after PendingWrites changes the caller must call
 * pendingChanged to repaint.
 */
#include "params/paramtable.h"

#include "core/appstate.h"
#include "core/boundedtext.h"
#include "protocol/hex.h"

#include <QColor>
#include <QFont>

namespace
{
const QColor PendingText(0, 0, 200);
const QColor GroupText(255, 255, 255);
const QColor GroupBackground(250, 140, 130);
// A script may hand back megabytes for a value. A view lays out the whole text at every paint
// (some 2 s for 4 MB), and a tooltip as long as a message box (some 20 s), so it is shown cut.
constexpr qsizetype MaxShownLength = 1000;

// Maps a column number to the ParamRow field of the same place; ColumnCount or any other number
// yields an empty text.
QString field(const ParamRow &row, int column)
{
    switch (column) {
    case ParamTable::CaptionColumn:
        return row.Caption;
    case ParamTable::NameColumn:
        return row.Name;
    case ParamTable::HexValueColumn:
        return row.HexValue;
    case ParamTable::DisplayValueColumn:
        return row.DisplayValue;
    case ParamTable::OnListColumn:
        return row.OnList;
    case ParamTable::OnGetColumn:
        return row.OnGet;
    case ParamTable::OnSetColumn:
        return row.OnSet;
    case ParamTable::DescriptionColumn:
        return row.Description;
    default:
        return {};
    }
}

// The key of index_: upper-casing makes lookups ignore case, so "00a1" and "00A1" reach the same
// rows.
QString lookupKey(const QString &caption)
{
    return caption.toUpper();
}
} // namespace

ParamTable::ParamTable(TableKind kind, const AppState *state, QObject *parent)
    : QAbstractTableModel(parent), kind_(kind), state_(state)
{
}

QStringList ParamTable::ColumnCaptions(TableKind kind)
{
    //: column header
    const QString id = tr("参数号");
    //: column header
    const QString name = tr("参数名称");
    //: column header
    const QString hex = tr("参数HEX值");
    //: column header
    const QString value = tr("参数值");
    //: column header of the main table
    const QString mainNotes = tr("参数说明");
    //: column header of the extended table
    const QString extendedNotes = tr("参数相关说明");
    return {id,
            name,
            hex,
            value,
            QStringLiteral("OnList"),
            QStringLiteral("OnGet"),
            QStringLiteral("OnSet"),
            kind == TableKind::Main ? mainNotes : extendedNotes};
}

std::array<int, ParamTable::ColumnCount> ParamTable::ColumnWidths(TableKind kind)
{
    // Only the name, shown value and description columns get a width; every other column starts
    // hidden at 0.
    if (kind == TableKind::Main)
        return {0, 210, 0, 180, 0, 0, 0, 300};
    return {0, 200, 0, 180, 0, 0, 0, 325};
}

int ParamTable::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent, which would be a cell, has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ParamTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ParamTable::data(const QModelIndex &index, int role) const
{
    // The row bound turns an index left over from before a reset into an empty value.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ParamRow &r = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Display and tooltip both pass through BoundedText with MaxShownLength, for the reason
        // given at that constant.
        return BoundedText(field(r, index.column()), MaxShownLength);
    case Qt::ForegroundRole:
        if (r.isGroup())
            return GroupText;
        // A group row keeps its white text even when its caption is pending.
        if (state_ && IsPending(*state_, r.Caption))
            return PendingText;
        return {};
    case Qt::BackgroundRole:
        return r.isGroup() ? QVariant(GroupBackground) : QVariant();
    case Qt::FontRole:
        if (r.isGroup()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case BuiltinRole:
        return r.Builtin;
    case GroupRole:
        return r.isGroup();
    case PendingRole:
        return state_ && IsPending(*state_, r.Caption);
    default:
        return {};
    }
}

QVariant ParamTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections outside 0..7 go to the base class, so row numbers
    // still show.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return ColumnCaptions(kind_).at(section);
}

void ParamTable::append(const ParamRow &row)
{
    // The new row's number, used both for the insert notice and for the index entry.
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(row);
    // An unusable row is found by no caption, so no read decodes into it and no write finds it.
    if (!row.Caption.isEmpty() && !row.Unusable)
        index_[lookupKey(row.Caption)].append(at);
    endInsertRows();
}

void ParamTable::setValues(int index, const QString &hexValue, const QString &displayValue)
{
    if (index < 0 || index >= rows_.size())
        return;
    rows_[index].HexValue = hexValue;
    rows_[index].DisplayValue = displayValue;
    // The hex and shown value columns sit side by side, so one range signals both.
    Q_EMIT dataChanged(this->index(index, HexValueColumn), this->index(index, DisplayValueColumn));
}

void ParamTable::setDisplayValue(int index, const QString &displayValue)
{
    if (index < 0 || index >= rows_.size())
        return;
    rows_[index].DisplayValue = displayValue;
    Q_EMIT dataChanged(this->index(index, DisplayValueColumn), this->index(index, DisplayValueColumn));
}

void ParamTable::setBuiltinValue(int index, const QString &displayValue,
                                 const std::optional<QByteArray> &keptBytes)
{
    if (index < 0 || index >= rows_.size())
        return;
    // KeptBytes has no column of its own; it is set first so that views told by setDisplayValue's
    // signal see the whole row already changed.
    rows_[index].KeptBytes = keptBytes;
    setDisplayValue(index, displayValue);
}

void ParamTable::clearRows()
{
    beginResetModel();
    rows_.clear();
    // index_ holds row numbers into rows_, so it must be emptied with it.
    index_.clear();
    endResetModel();
}

const QList<int> *ParamTable::matches(const QString &caption) const
{
    if (caption.isEmpty())
        return nullptr;
    const auto it = index_.constFind(lookupKey(caption));
    // The pointer is into index_; both callers use it at once, before any append or clearRows can
    // change the hash.
    return it == index_.constEnd() ? nullptr : &it.value();
}

int ParamTable::findForDecode(const QString &caption) const
{
    const QList<int> *found = matches(caption);
    // Decoding takes the earliest row with the caption, row 0 included.
    return found ? found->first() : -1;
}

int ParamTable::findForWrite(const QString &caption) const
{
    const QList<int> *found = matches(caption);
    if (!found)
        return -1;
    // Row 0 is passed over first: matches {0, 5, 9} give 5, while {0} alone gives 0.
    for (int i : *found)
        if (i > 0)
            return i;
    return found->first();
}

void ParamTable::appendId(quint16 id)
{
    // Two bytes per id, high byte first: 0x0091 appends 00 then 91.
    idList_.append(WordToBytes(id));
}

void ParamTable::pendingChanged()
{
    // An empty table has no valid cell to name; the roles limit the repaint to colours and the
    // pending flag.
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(rows_.size()) - 1, ColumnCount - 1),
                           {Qt::ForegroundRole, PendingRole});
}

bool MainIsCurrent(const AppState &state)
{
    return state.ActiveChannel == state.MainChannel;
}

bool ExtIsCurrent(const AppState &state)
{
    // Channel 0 is the extended table's channel, so with MainChannel also 0 both tables are
    // current.
    return state.ActiveChannel == 0;
}

ParamTable *CurrentTable(ParamTables &tables, const AppState &state)
{
    // Checked before the main table, so the extended one wins when both are current.
    if (ExtIsCurrent(state))
        return &tables.ext;
    if (MainIsCurrent(state))
        return &tables.main;
    return nullptr;
}

QList<ParamTable *> CurrentTables(ParamTables &tables, const AppState &state)
{
    QList<ParamTable *> current;
    // Main is appended first, so writes and comparisons walk it before the extended table.
    if (MainIsCurrent(state))
        current << &tables.main;
    if (ExtIsCurrent(state))
        current << &tables.ext;
    return current;
}

bool IsPending(const AppState &state, const QString &caption)
{
    return !caption.isEmpty() && state.PendingWrites.contains(caption, Qt::CaseInsensitive);
}

bool AddPending(AppState &state, const QString &caption)
{
    // The duplicate check keeps each caption in the list once, whatever its case.
    if (caption.isEmpty() || IsPending(state, caption))
        return false;
    state.PendingWrites.append(caption);
    return true;
}

bool RemovePending(AppState &state, const QString &caption)
{
    // Every entry equal to the caption ignoring case is removed, so a case variant added elsewhere
    // also goes.
    return !caption.isEmpty() && state.PendingWrites.removeIf([&](const QString &pending) {
        return pending.compare(caption, Qt::CaseInsensitive) == 0;
    }) > 0;
}

QString CaptionOf(quint16 id)
{
    // High byte then low byte, each as two hex digits: 0x0091 gives "00" + "91".
    return ByteToHex(quint8(id >> 8)) + ByteToHex(quint8(id & 0xFF));
}

std::optional<quint16> ReadParamId(QStringView caption)
{
    // The length check rejects "091" or "00091" before any parsing; four hex digits always fit the
    // 16 bits kept.
    if (caption.size() != 4)
        return std::nullopt;
    const std::optional<quint32> id = ReadHexNumber(caption);
    return id ? std::optional(quint16(*id)) : std::nullopt;
}

quint16 ParamIdOf(const QString &caption)
{
    return ReadParamId(caption).value_or(0);
}

bool IsProtectedRow(const ParamRow &row, const AppState &state)
{
    constexpr quint16 ProtectedId = 0x0091;
    // A caption that is no ParamId gives nullopt, which never equals 0x0091, so such a row is
    // never protected.
    return ReadParamId(row.Caption) == ProtectedId && state.AccessLevel < AccessLevel::Advanced;
}
