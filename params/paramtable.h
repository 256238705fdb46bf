#pragma once

#include "params/paramrow.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <array>

struct AppState;

enum class TableKind { Main, Extended };

// One parameter table: the rows, shown in eight columns, and the ids its read request asks
// for. The window shows it with a QTableView; the core reads and changes rows through it.
class ParamTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        CaptionColumn,
        NameColumn,
        HexValueColumn,
        DisplayValueColumn,
        OnListColumn,
        OnGetColumn,
        OnSetColumn,
        DescriptionColumn,
        ColumnCount
    };
    enum Role { BuiltinRole = Qt::UserRole + 1, GroupRole, PendingRole };

    // state (may be null) tells which captions are pending, for the pending colour.
    explicit ParamTable(TableKind kind, const AppState *state = nullptr, QObject *parent = nullptr);

    TableKind kind() const { return kind_; }
    static QStringList ColumnCaptions(TableKind kind);
    // Initial column widths in pixels; 0 is a hidden column.
    static std::array<int, ColumnCount> ColumnWidths(TableKind kind);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int size() const { return int(rows_.size()); }
    const ParamRow &row(int index) const { return rows_.at(index); }
    const QList<ParamRow> &rows() const { return rows_; }

    void append(const ParamRow &row);
    void setValues(int index, const QString &hexValue, const QString &displayValue);
    void setDisplayValue(int index, const QString &displayValue);
    // A built-in row's shown text and the bytes it stands for (none once the text is edited).
    void setBuiltinValue(int index, const QString &displayValue, const std::optional<QByteArray> &keptBytes);
    // Removes every row; the id list is left alone (it belongs to the loaded file).
    void clearRows();

    // Caption lookups, exact and case-insensitive; -1 when there is none (an empty caption
    // is never looked up). Decoding takes the first matching row; writing takes the first
    // match from the second row on, and the first row only when nothing later matches.
    int findForDecode(const QString &caption) const;
    int findForWrite(const QString &caption) const;

    // ParamIds of the file rows, two bytes each, high byte first (MainIdList / ExtIdList).
    const QByteArray &idList() const { return idList_; }
    void appendId(quint16 id);
    void clearIdList() { idList_.clear(); }

    // The pending list changed: repaint the rows.
    void pendingChanged();

private:
    const QList<int> *matches(const QString &caption) const;

    TableKind kind_;
    const AppState *state_;
    QList<ParamRow> rows_;
    QByteArray idList_;
    // Rows by upper-cased caption, kept as rows are added, so decoding a large reply stays
    // linear. Captions never change in place, so the index never goes stale.
    QHash<QString, QList<int>> index_;
};

// Both tables of the window.
struct ParamTables {
    explicit ParamTables(const AppState *state = nullptr)
        : main(TableKind::Main, state), ext(TableKind::Extended, state)
    {
    }
    ParamTable main;
    ParamTable ext;
    const QByteArray &MainIdList() const { return main.idList(); }
    const QByteArray &ExtIdList() const { return ext.idList(); }
};

// Which tables the device's channel makes current. Both are current when the main table's
// channel is 0 and the device is on channel 0.
bool MainIsCurrent(const AppState &state);
bool ExtIsCurrent(const AppState &state);
// The table that decoding, editing and lookups act on: the extended table whenever it is
// current (also when the main one is), else the main table when current, else none.
ParamTable *CurrentTable(ParamTables &tables, const AppState &state);
// Every current table, the main one first: what writing and comparing walk through.
QList<ParamTable *> CurrentTables(ParamTables &tables, const AppState &state);

// Appends the caption to PendingWrites unless it is there already (case-insensitive) or
// empty. Returns true when it was added.
bool AddPending(AppState &state, const QString &caption);
bool IsPending(const AppState &state, const QString &caption);
// Takes the caption out of PendingWrites (case-insensitive). Returns true when it was there.
bool RemovePending(AppState &state, const QString &caption);

// The caption of a ParamId: four upper-case hex digits; and the ParamId of a caption, which
// is exactly four hex digits (either case), nothing for any other text.
QString CaptionOf(quint16 id);
std::optional<quint16> ReadParamId(QStringView caption);
// ReadParamId, 0 for a caption that is no ParamId (no row with such a caption is written).
quint16 ParamIdOf(const QString &caption);

// Parameter 0091 is shown, edited and written only from access level 2 on. The caption's id
// is compared, so "0091" is found however the caption is written.
bool IsProtectedRow(const ParamRow &row, const AppState &state);
