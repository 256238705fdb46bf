#include "params/editorlogic.h"

#include "core/gbk.h"
#include "params/paramtable.h"
#include "params/scriptcodec.h"
#include "params/writing.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"

#include <algorithm>
#include <initializer_list>

namespace
{

constexpr QChar Backspace(8);
// A file row without an OnList takes this many bytes of any kind.
constexpr int FreeTextMaxLength = 199;
constexpr qsizetype EditBoxCapacity = 32767; // characters a single-line edit box holds

const QString Digits = QStringLiteral("0123456789");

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

bool oneOf(quint8 id, std::initializer_list<quint8> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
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
    const quint8 low = quint8(id & 0xFF);
    if (low == 0x30)
        return editBox(8);
    if (low == 0x31)
        return editBox(6);
    if (oneOf(low, {0x32, 0x33, 0x34, 0x42}))
        return editBox(16);
    if (low == 0x41)
        return editBox(32);
    if (oneOf(low, {0x35, 0x36}))
        return editBox(15, QStringLiteral("0123456789."));
    if (oneOf(low, {0x38, 0x3D}))
        return editBox(16, Digits);
    if (oneOf(low, {0x44, 0x48}))
        return editBox(5, Digits);
    if (low >= 0x4A && low <= 0x4F)
        return editBox(30, QStringLiteral("0123456789ABCDEF"));
    if (oneOf(low, {0x01, 0x51, 0x53, 0x55, 0x57, 0x5A, 0x5B, 0x5D, 0x5F}))
        return editBox(3, Digits);
    if (oneOf(low, {0x02, 0x03, 0x04, 0x05, 0x08, 0x50, 0x52, 0x54, 0x56, 0x58, 0x59, 0x5C, 0x5E}))
        return editBox(4, Digits);
    if (low == 0x06)
        return list({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    if (oneOf(low, {0x07, 0x45}))
        return list({"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400",
                     "57600", "115200"});
    if (low == 0x46)
        return list({"8N1", "8E1", "8O1", "7N1", "7E1", "7O1", "8N2", "8E2", "8O2", "7N2", "7E2", "7O2"});
    if (low == 0x47)
        return list({QStringLiteral("开"), QStringLiteral("关")});
    if (low == 0x40)
        return list({"TCP-HUX", "UDP-HUX", "TCP Client", "UDP Master"});
    if (low == 0x49)
        return list({QStringLiteral("无心跳包"), QStringLiteral("有心跳包，中心不应答"),
                     QStringLiteral("有心跳包，中心应答")});
    return {};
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
    if (!table)
        return fill_;
    const ParamRow row = table->row(index);
    if (row.isGroup() || IsProtectedRow(row, ex_.state))
        return fill_;

    // A list that cannot be read is reported and the row gets an edit box instead.
    QString listError;
    fill_ = editorOf(row, &listError);
    if (!listError.isEmpty())
        ex_.ui.showMessage(listError);

    if (fill_.kind == EditorKind::List && !row.Builtin) {
        if (fill_.selectedItem >= 0)
            fill_.text = fill_.items.at(fill_.selectedItem);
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
    } else if (row.HexValue.size() > HexPrefix.size()) {
        try {
            fill_.text =
                DecodeOnGet(ex_.script, row.OnGet, HexPairsToBytes(row.HexValue.mid(HexPrefix.size())));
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

void ParamEditor::CommitEdit(int row, const QString &text)
{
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
