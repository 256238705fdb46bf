#include "params/editorlogic.h"

#include "core/gbk.h"
#include "core/serialchoices.h"
#include "params/catalogue.h"
#include "params/paramtable.h"
#include "params/scriptcodec.h"
#include "params/writing.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"

namespace
{

constexpr QChar Backspace(8);
// A file row without an OnList takes this many bytes of any kind.
constexpr int FreeTextMaxLength = 199;
constexpr qsizetype EditBoxCapacity = 32767; // characters a single-line edit box holds

EditorFill editBox(int maxLength, const QString &allowed = {})
{
    EditorFill fill;
    fill.kind = EditorKind::EditBox;
    fill.maxLength = maxLength;
    fill.allowedChars = allowed;
    return fill;
}

EditorFill list(const QStringList &items)
{
    EditorFill fill;
    fill.kind = EditorKind::List;
    fill.items = items;
    return fill;
}

// The script variable's value as a whole number; 0 when it is none (or negative).
int scriptInteger(ScriptHost &script, const QString &name)
{
    const int value = script.evaluate(name).toInt();
    return value > 0 ? value : 0;
}

} // namespace

EditorFill BuiltinEditor(quint16 id)
{
    const CatalogueEntry *entry = FindCatalogueEntry(id & 0xFF);
    if (!entry)
        return {};
    const BuiltinEditorShape &shape = entry->editor;
    return shape.isList ? list(ListItems(*entry)) : editBox(shape.maxLength, ChoiceText(shape.allowedChars));
}

EditorKind EditorKindOf(const ParamRow &row)
{
    if (row.isGroup())
        return EditorKind::None;
    if (IsListOnList(row.OnList)) {
        try {
            ReadOnList(row.OnList);
            return EditorKind::List;
        } catch (const OnListError &) {
            // The editor offers an edit box in its place.
        }
    }
    if (row.Builtin)
        return BuiltinEditor(ParamIdOf(row.Caption)).kind;
    return EditorKind::EditBox;
}

bool KeyAllowed(const QString &allowedChars, QChar typed)
{
    return typed == Backspace || allowedChars.isEmpty() || allowedChars.contains(typed, Qt::CaseSensitive);
}

bool FitsMaxLength(int maxLength, const QString &text)
{
    return maxLength <= 0 || toGbk(text).size() <= maxLength;
}

ParamEditor::ParamEditor(Exchange &ex, ParamTables &tables) : ex_(ex), tables_(tables) {}

std::optional<EditorFill> ParamEditor::FillEditor(int index)
{
    ParamTable *table = CurrentTable(tables_, ex_.state);
    if (table && (index < 0 || index >= table->size()))
        return std::nullopt;

    fill_ = EditorFill{};
    fillingEditor_ = false;
    start_.reset();
    if (!table)
        return fill_;
    const ParamRow row = table->row(index);
    if (row.isGroup() || IsProtectedRow(row, ex_.state))
        return fill_;
    start_ = EditStart{index, row, IsPending(ex_.state, row.Caption)};

    // A list that cannot be read is reported and the row gets an edit box instead.
    QString listError;
    fill_ = editorOf(row, &listError);
    if (!listError.isEmpty())
        ex_.ui.showMessage(listError);

    if (fill_.kind == EditorKind::List && !row.Builtin) {
        // A value none of the items has shows as the table shows it (its code after a read).
        fill_.text = fill_.selectedItem >= 0 ? fill_.items.at(fill_.selectedItem) : row.DisplayValue;
        try {
            const QString shown =
                EvaluateWithHexInput(ex_.script, row.HexValue.mid(HexPrefix.size()), row.OnGet);
            if (!shown.isEmpty())
                fill_.text = shown;
        } catch (const ScriptError &e) {
            // The list stays shown with its items.
            ex_.ui.showScriptError(e.text());
        }
        return fill_;
    }

    if (row.Builtin) {
        fill_.text = row.DisplayValue;
        // The list shows the value last read; when it is one of the items, that one is chosen.
        if (fill_.kind == EditorKind::List)
            fill_.selectedItem = int(fill_.items.indexOf(row.DisplayValue));
    } else if (row.HexValue.size() > HexPrefix.size()) {
        try {
            // A value that is no hex (a row refused when loaded) is never decoded: the box starts empty.
            if (const std::optional<QByteArray> value =
                    ReadHexPairs(QStringView(row.HexValue).mid(HexPrefix.size())))
                fill_.text = DecodeOnGet(ex_.script, row.OnGet, *value);
        } catch (const ScriptError &) {
            // The box starts empty.
        }
    }
    // An edit box holds at most 32,767 characters. A longer value (a script may show megabytes)
    // would be shown cut, and the first key released in the box would write the cut text back
    // as the value: such a value is shown in the table but offered no editor.
    if (fill_.kind == EditorKind::EditBox && fill_.text.size() > EditBoxCapacity)
        fill_ = EditorFill{};
    fillingEditor_ = fill_.kind == EditorKind::EditBox && fill_.text != editText_;
    return fill_;
}

EditorFill ParamEditor::editorOf(const ParamRow &row, QString *listError)
{
    if (IsListOnList(row.OnList)) {
        try {
            const OnListTable table = ReadOnList(row.OnList);
            EditorFill fill = list(table.names);
            fill.selectedItem = LastListMatch(table, row.HexValue);
            return fill;
        } catch (const OnListError &e) {
            *listError = e.text();
        }
    }
    if (row.Builtin)
        return BuiltinEditor(ParamIdOf(row.Caption));
    if (row.OnList.isEmpty())
        return editBox(FreeTextMaxLength);
    // OnList sets the script variables Length and Mask; each one that fails is left out.
    EditorFill fill = editBox(0);
    try {
        EvaluateWithHexInput(ex_.script, row.HexValue.mid(HexPrefix.size()), row.OnList);
        if (row.OnList.contains(QLatin1String("Length")))
            fill.maxLength = scriptInteger(ex_.script, QStringLiteral("Length"));
        if (row.OnList.contains(QLatin1String("Mask")))
            fill.allowedChars = ex_.script.evaluate(QStringLiteral("Mask"));
    } catch (const ScriptError &) {
        // The box shows with what was obtained.
    }
    return fill;
}

void ParamEditor::EditTextChanged(int row, const QString &text)
{
    editText_ = text;
    if (fillingEditor_) {
        fillingEditor_ = false;
        return;
    }
    if (!text.isEmpty())
        CommitEdit(row, text);
}

void ParamEditor::EditKeyReleased(int row, const QString &text)
{
    CommitEdit(row, text);
}

ParamTable *ParamEditor::pendingSelectedRow(int row, ParamRow *selected)
{
    ParamTable *table = CurrentTable(tables_, ex_.state);
    if (!table || row < 0 || row >= table->size())
        return nullptr;
    *selected = table->row(row);
    if (selected->isGroup() || IsProtectedRow(*selected, ex_.state))
        return nullptr;
    // Before the conversion, so a row stays pending even when its text does not convert.
    if (AddPending(ex_.state, selected->Caption))
        table->pendingChanged();
    return table;
}

EditorKind ParamEditor::editorKindAt(int index) const
{
    const ParamTable *table = CurrentTable(tables_, ex_.state);
    if (!table || index < 0 || index >= table->size())
        return EditorKind::None;
    return EditorKindOf(table->row(index));
}

void ParamEditor::CommitEdit(int row, const QString &text)
{
    // A text is a value only for a row that an edit box edits: a list row's value is one of its
    // items, and an edit box left over from another row holds nothing chosen for this one.
    if (editorKindAt(row) != EditorKind::EditBox)
        return;
    ParamRow edited;
    ParamTable *table = pendingSelectedRow(row, &edited);
    if (!table || text == edited.DisplayValue)
        return;
    if (edited.Builtin) {
        table->setBuiltinValue(row, text, std::nullopt);
        return;
    }
    if (EncodeScriptEdit(ex_.script, edited, text))
        table->setValues(row, edited.HexValue, edited.DisplayValue);
}

void ParamEditor::CommitListChoice(int row, const QString &text)
{
    if (editorKindAt(row) != EditorKind::List)
        return;
    ParamRow edited;
    ParamTable *table = pendingSelectedRow(row, &edited);
    if (!table)
        return;
    if (edited.Builtin) {
        if (text != edited.DisplayValue)
            table->setBuiltinValue(row, text, std::nullopt);
        return;
    }
    QString error;
    const bool converted = EncodeScriptList(edited, text, &error);
    // Matches found before a problem in the list stay applied.
    table->setValues(row, edited.HexValue, edited.DisplayValue);
    if (!converted)
        ex_.ui.showMessage(error);
}

bool ParamEditor::CancelEdit(int index)
{
    ParamTable *table = CurrentTable(tables_, ex_.state);
    if (!start_ || !table || index != start_->index || index >= table->size() ||
        table->row(index).Caption != start_->row.Caption)
        return false;
    const ParamRow &was = start_->row;
    if (was.Builtin)
        table->setBuiltinValue(index, was.DisplayValue, was.KeptBytes);
    else
        table->setValues(index, was.HexValue, was.DisplayValue);
    if (!start_->pending && RemovePending(ex_.state, was.Caption))
        table->pendingChanged();
    return true;
}

ValueCheck ParamEditor::CheckValue(const QString &caption, const QString &text)
{
    ValueCheck check;
    auto refuse = [&](RefusalReason reason, const ParamRow &row) {
        check.refusal = ValueRefusal{reason, row.Caption, row.Name, text, {}, {}, 0, {}};
        return check;
    };
    ParamTable *table = CurrentTable(tables_, ex_.state);
    const int at = table && !caption.isEmpty() ? table->findForWrite(caption) : -1;
    if (at < 0) {
        ParamRow unknown;
        unknown.Caption = caption;
        return refuse(RefusalReason::NoSuchRow, unknown);
    }
    const ParamRow row = table->row(at);
    if (IsProtectedRow(row, ex_.state))
        return refuse(RefusalReason::Protected, row);

    QString listError;
    const EditorFill fill = editorOf(row, &listError);
    // The editor would show the list's error and offer an edit box the list was not meant to
    // have: what it took would not be one of the list's values.
    if (!listError.isEmpty()) {
        refuse(RefusalReason::NotConverted, row);
        check.refusal->error = listError;
        return check;
    }
    // The row's present value decides whether the editor can show it (see FillEditor).
    if (fill.kind == EditorKind::EditBox && row.DisplayValue.size() > EditBoxCapacity)
        return refuse(RefusalReason::NoEditor, row);
    if (const std::optional<RefusalReason> reason = EditorRefusal(fill, text)) {
        refuse(*reason, row);
        check.refusal->items = fill.items;
        check.refusal->allowedChars = fill.allowedChars;
        check.refusal->maxLength = fill.maxLength;
        return check;
    }
    const bool sentAsGbk = row.Builtin || SetsGbkText(row.OnSet);
    if (fill.kind == EditorKind::EditBox && sentAsGbk && !GbkHolds(text))
        return refuse(RefusalReason::NotGbk, row);

    ParamRow values = row;
    if (row.Builtin) {
        if (text != row.DisplayValue) {
            values.DisplayValue = text;
            values.KeptBytes = std::nullopt;
        }
    } else if (fill.kind == EditorKind::List) {
        QString error;
        if (!EncodeScriptList(values, text, &error)) {
            refuse(RefusalReason::NotConverted, row);
            check.refusal->error = error;
            return check;
        }
    } else if (text != row.DisplayValue && !EncodeScriptEdit(ex_.script, values, text)) {
        return refuse(RefusalReason::NotConverted, row);
    }
    const std::optional<QByteArray> bytes = RowWriteBytes(values);
    if (!bytes)
        return refuse(RefusalReason::Invalid, row);
    check.accepted = {at, values, *bytes};
    return check;
}

void ParamEditor::ApplyValue(const AcceptedValue &value)
{
    ParamTable *table = CurrentTable(tables_, ex_.state);
    if (!table || value.row < 0 || value.row >= table->size() ||
        table->row(value.row).Caption != value.values.Caption)
        return;
    if (AddPending(ex_.state, value.values.Caption))
        table->pendingChanged();
    const ParamRow &row = table->row(value.row);
    if (row.Builtin) {
        if (value.values.DisplayValue != row.DisplayValue || value.values.KeptBytes != row.KeptBytes)
            table->setBuiltinValue(value.row, value.values.DisplayValue, value.values.KeptBytes);
    } else {
        table->setValues(value.row, value.values.HexValue, value.values.DisplayValue);
    }
}
