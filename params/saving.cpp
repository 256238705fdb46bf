/*
 * Writes the main table's current hex values back into the loaded definition document and saves
 * that document to a file the user chooses. SaveDefinitionFile first updates the document, then
 * serialises it, then asks for a path, so the kept document carries the new values even when the
 * user cancels. A path naming the loaded extended file or any file in keep is refused; any other
 * is written whole by WriteWholeFile, and the outcome carries the status, the path and any error.
 */
#include "params/saving.h"

#include "core/wholefile.h"
#include "params/definitionfile.h"
#include "params/definitionwriter.h"
#include "params/paramtable.h"

#include <QCoreApplication>

void UpdateDefinitionValues(Json &document, int mainLineCount, const ParamTable &mainTable)
{
    if (!document.is_object())
        return;
    const auto params = document.find("Params");
    if (params == document.end())
        return;
    // The i-th entry is the one loading turned into row i, which is what the place check below
    // relies on.
    const std::vector<Json *> entries = DefinitionEntries(*params, mainLineCount);
    for (size_t i = 0; i < entries.size(); ++i) {
        Json *entry = entries[i];
        if (!entry->is_object())
            continue;
        const QString cmdid = MemberText(*entry, "CMDID");
        // Loading made each entry the row at its own place: found there, an entry that repeats
        // another's CMDID keeps its own value instead of taking the first one's.
        const int place = int(i);
        const bool ownRow = place < mainTable.size() && !mainTable.row(place).Builtin &&
                            !mainTable.row(place).isGroup() && mainTable.row(place).Caption == cmdid;
        // When the row at the entry's place is built-in, a group, past the table's end or has
        // another caption, the write lookup is used, which prefers matches from row 1 on.
        const int at = ownRow ? place : mainTable.findForWrite(cmdid);
        // An entry with no matching row keeps the PVALUE it had.
        if (at >= 0)
            (*entry)["PVALUE"] = ToStd(mainTable.row(at).HexValue);
    }
}

QString SaveTargetRefusal(const QString &target, const std::vector<LoadedFile> &loaded)
{
    for (const LoadedFile &file : loaded)
        if (IsSameFile(target, file.path))
            //: %1 names a loaded file, e.g. "the loaded extended parameter file"
            return QCoreApplication::translate("Saving", "这是%1，保存会把它覆盖").arg(file.what);
    return {};
}

SaveOutcome SaveDefinitionFile(DefinitionStore &store, const ParamTable &mainTable,
                               const std::function<QString()> &chooseFile,
                               const std::vector<LoadedFile> &keep)
{
    SaveOutcome outcome;
    // No document loaded: the outcome keeps its default NoDocument status.
    if (!store.mainDocument)
        return outcome;
    Json &document = *store.mainDocument;
    if (!Member(document, "Params")) {
        outcome.status = SaveOutcome::Status::NoParams;
        return outcome;
    }

    UpdateDefinitionValues(document, store.MainLineCount, mainTable);
    JsonError unsaveable;
    // A serialising failure is reported only once a path is chosen, so cancelling wins over it.
    const std::optional<QByteArray> text = SerializeDefinition(document, &unsaveable);

    outcome.path = chooseFile ? chooseFile() : QString();
    if (outcome.path.isEmpty()) {
        outcome.status = SaveOutcome::Status::Cancelled;
        return outcome;
    }
    if (!text) {
        outcome.error = unsaveable.text();
        outcome.status = SaveOutcome::Status::Failed;
        return outcome;
    }
    // The extended file is always added to the caller's list, with its own name for the message.
    std::vector<LoadedFile> loaded = keep;
    //: fills %1 of "this is %1, saving would overwrite it"
    loaded.push_back({store.extendedPath, QCoreApplication::translate("Saving", "已调入的扩展参数文件")});
    outcome.error = SaveTargetRefusal(outcome.path, loaded);
    if (!outcome.error.isEmpty()) {
        outcome.status = SaveOutcome::Status::Failed;
        return outcome;
    }
    const WholeFileWrite written = WriteWholeFile(outcome.path, *text);
    outcome.writtenTo = written.written;
    outcome.error = written.error;
    // writtenTo may differ from the chosen path when that path is a symbolic link.
    outcome.status = written.ok ? SaveOutcome::Status::Saved : SaveOutcome::Status::Failed;
    return outcome;
}

QString SaveFailureMessage(const SaveOutcome &outcome)
{
    //: %1 is the file's path, %2 the reason
    return QCoreApplication::translate("Saving", "参数文件没有保存：%1\n%2").arg(outcome.path, outcome.error);
}
