#pragma once

#include "params/lenientjson.h"

#include <QString>
#include <functional>
#include <vector>

class ParamTable;
struct DefinitionStore;

// A file that a save must not replace, and what it is for the message ("已调入的脚本文件").
struct LoadedFile {
    QString path;
    QString what;
};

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
    QString path;      // the file chosen
    QString writtenTo; // the file that got the text: the one chosen, or the file a symbolic link there names
    QString error;     // why writing failed
    bool saved() const { return status == Status::Saved; }
};

// Sets the PVALUE of every parameter entry that became a row of the main table to that row's
// HexValue. Entries are visited as loading visits them (numbers below mainLineCount); each is
// matched to the row loading made of it (the row at its place, with its CMDID), else by the
// lookup that writing uses. Group entries and entries without a row keep their values.
void UpdateDefinitionValues(Json &document, int mainLineCount, const ParamTable &mainTable);

// Saves the main table's values into a new definition file: updates the kept document, then
// asks chooseFile for the target (an empty path cancels) and writes the document there in the
// saved file format, atomically (WriteWholeFile). The saved file does not become the current
// file. A target that is the loaded extended file, or one of keep, under whatever name, is
// refused: the save would destroy a file the values came with.
SaveOutcome SaveDefinitionFile(DefinitionStore &store, const ParamTable &mainTable,
                               const std::function<QString()> &chooseFile,
                               const std::vector<LoadedFile> &keep = {});

// Why a save may not replace target: the text naming the loaded file it is (the same file
// under any name: the same device and inode), empty when it may.
QString SaveTargetRefusal(const QString &target, const std::vector<LoadedFile> &loaded);

// The message for a save that failed: the file was not saved, and why.
QString SaveFailureMessage(const SaveOutcome &outcome);
