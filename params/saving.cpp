#include "params/saving.h"

#include "params/definitionfile.h"
#include "params/definitionwriter.h"
#include "params/paramtable.h"

void UpdateDefinitionValues(Json &document, int mainLineCount, const ParamTable &mainTable)
{
    if (!document.is_object())
        return;
    const auto params = document.find("Params");
    if (params == document.end())
        return;
    for (Json *entry : DefinitionEntries(*params, mainLineCount)) {
        if (!entry->is_object())
            continue;
        const int at = mainTable.findForWrite(MemberText(*entry, "CMDID"));
        if (at >= 0)
            (*entry)["PVALUE"] = ToStd(mainTable.row(at).HexValue);
    }
}

SaveOutcome SaveDefinitionFile(DefinitionStore &store, const ParamTable &mainTable,
                               const std::function<QString()> &chooseFile)
{
    SaveOutcome outcome;
    if (!store.mainDocument)
        return outcome;
    Json &document = *store.mainDocument;
    if (!Member(document, "Params")) {
        outcome.status = SaveOutcome::Status::NoParams;
        return outcome;
    }

    UpdateDefinitionValues(document, store.MainLineCount, mainTable);
    const QByteArray text = SerializeDefinition(document);

    outcome.path = chooseFile ? chooseFile() : QString();
    if (outcome.path.isEmpty()) {
        outcome.status = SaveOutcome::Status::Cancelled;
        return outcome;
    }
    outcome.status = WriteFileAtomically(outcome.path, text, &outcome.error) ? SaveOutcome::Status::Saved
                                                                             : SaveOutcome::Status::Failed;
    return outcome;
}

QString SaveFailureMessage(const SaveOutcome &outcome)
{
    return QStringLiteral("参数文件没有保存：%1\n%2").arg(outcome.path, outcome.error);
}
