#pragma once

#include "params/lenientjson.h"

#include <QString>
#include <functional>

class ParamTable;
struct DefinitionStore;

// What "保存参数文件" did.
struct SaveOutcome {
    enum class Status {
        Saved,
        NoDocument, // no main definition file loaded (or its last load failed): nothing happened
        NoParams,   // the loaded document has no Params: not saved, no file chosen
        Cancelled,  // no file chosen: nothing written, the document keeps its new values
        Failed,     // the file could not be written; any previous file stays as it was
    };
    Status status = Status::NoDocument;
    QString path;  // the file chosen
    QString error; // why writing failed
    bool saved() const { return status == Status::Saved; }
};

// Sets the PVALUE of every parameter entry that became a row of the main table to that row's
// HexValue. Entries are visited as loading visits them (numbers below mainLineCount); each is
// matched to its row by the lookup that writing uses. Group entries and entries without a row
// keep their values.
void UpdateDefinitionValues(Json &document, int mainLineCount, const ParamTable &mainTable);

// Saves the main table's values into a new definition file: updates the kept document, then
// asks chooseFile for the target (an empty path cancels) and writes the document there in the
// saved file format, atomically. The saved file does not become the current file.
SaveOutcome SaveDefinitionFile(DefinitionStore &store, const ParamTable &mainTable,
                               const std::function<QString()> &chooseFile);

// The message for a save that failed: the file was not saved, and why.
QString SaveFailureMessage(const SaveOutcome &outcome);
