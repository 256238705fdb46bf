#pragma once

#include "params/lenientjson.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct AppState;
class ScriptHost;
class ParamTable;
struct ParamTables;

// What the definition files leave behind for later work (saving, storing the link keys).
struct DefinitionStore {
    std::optional<Json> mainDocument;     // the parsed main file; none before a load or after a failed parse
    std::optional<Json> extendedDocument; // the parsed extended file; never written
    QString extendedPath;                 // where the extended file was read from; no save replaces it
    int MainLineCount = 0;                // lines of the main file last loaded; bounds its entry numbers
    QString currentPath;                  // the main file last opened (the window's hidden `filename`)
};

// Everything a load reads and changes.
struct DefinitionContext {
    AppState &state;
    ScriptHost &script;
    ParamTables &tables;
    DefinitionStore &store;
};

// Where the entries of a file stopped before its end, and why; the rows before it stay.
struct DefinitionLoadCut {
    QString path;       // the main or the extended file
    int rowsLoaded = 0; // that file's rows loaded before the entry
    QString caption;    // the entry's CMDID and PNAME
    QString name;
    QString reason; // the error's text
};

// What the window does with a load: the core changes tables and state, the window its controls.
struct DefinitionLoadResult {
    bool ok = false;
    QString error; // why the main or the extended file could not be read or parsed

    QString windowTitle;                    // "参数配置程序 " + Title; empty: keep the caption
    QString comport;                        // for Edit1; empty: keep
    QString baudrate;                       // for ComboBox1's text; empty: keep
    QString comOption;                      // for ComboBox6's text; empty: keep
    std::optional<bool> extendedTabVisible; // TabSheet5; unset when the load stopped before it
    // Edit8's text, set once the load got that far. The TCP group "TCP连接设置" shows when it is
    // not empty, and the button "读取信号强度" exactly when the group is hidden.
    std::optional<QString> tcpConfigIP;
    bool tcpGroupVisible() const { return tcpConfigIP && !tcpConfigIP->isEmpty(); }
    bool signalButtonVisible() const { return tcpConfigIP && tcpConfigIP->isEmpty(); }

    int mainRows = 0;     // rows added to the main table
    int extendedRows = 0; // rows in the extended table after its load

    // One line for each row the load refused (RowFault, named by file, line and column) and
    // for each CMDID given a second time (both lines named). A refused row is shown but never
    // read into or written; a file with any such line is written by no batch of dtuctl's.
    QStringList rowProblems;
    // An entry that could not be built ended the main or the extended file's entries.
    std::optional<DefinitionLoadCut> cut;
    // Both files were read to their end.
    bool complete() const { return ok && !cut; }
};

// The main file's entries numbered 0 .. lineCount - 1, in number order. An entry's number is
// its member name when Params is an object (a name in plain decimal: "7", not "07" or "+7"),
// its position when Params is an array. Loading and saving visit the entries through this:
// one pass over Params, where looking each number up in the object would scan it every time.
std::vector<const Json *> DefinitionEntries(const Json &params, int lineCount);
std::vector<Json *> DefinitionEntries(Json &params, int lineCount);

// The seven fields of a parameter entry, read as text.
struct FileEntry {
    QString CMDID, PNAME, PVALUE, PNOTE, ONLIST, ONGET, ONSET;
};
FileEntry ReadFileEntry(const Json &entry);

// Why a file row can be neither read nor written.
enum class RowFault {
    None,
    IdNotParamId,    // CMDID is not exactly four hex digits
    IdIsCommandWord, // CMDID is the word of a device command: setting it would run the command
    ValueNotHex,     // PVALUE holds a character that is no hex digit after its "HEX:"
};

// The fault of an entry; a group row (no CMDID) has none. commandWords: the script's
// (ScriptCommandWords). badAt, when given, gets the index of the offending character in the
// field (CMDID's first; PVALUE's first that is no hex digit).
RowFault CheckFileEntry(const FileEntry &entry, const QSet<quint16> &commandWords,
                        qsizetype *badAt = nullptr);

// Builds one file row and appends it (and its ParamId, when above 0, to the table's id
// list). The display value comes from the row's list, or from ONGET evaluated in the script
// after hexinput has been set. A row with a fault (CheckFileEntry) is appended unusable: its
// value is not shown, its id not read. Throws OnListError or ScriptError; a row whose building
// failed is not appended, so no half-built row can be edited or written. Returns the fault.
RowFault AddFileRow(ScriptHost &script, ParamTable &table, const FileEntry &entry,
                    const QSet<quint16> &commandWords = {});

// Loads a main definition file. The caller empties the main table first (OpenDefinitionFile
// does). Entries are taken by number below the file's line count; an entry that cannot be
// built ends the entries, keeping the rows before it, and the result's cut says where and
// why. The extended file, when named, is looked for relative to the working directory first
// and then beside the main file.
DefinitionLoadResult LoadDefinitionFile(DefinitionContext &ctx, const QString &path);

// Reads and parses a definition file as loading does (size and file-kind checks, GBK or UTF-8
// after a byte-order mark, the lenient JSON reader). Nothing and a reason when it cannot.
std::optional<Json> ReadDefinitionDocument(const QString &path, QString *error);

// Loads an extended file into the extended table; returns the error text, empty on success.
// Its refused rows and repeated CMDIDs are added to rowProblems when given. An entry that cannot
// be built ends the entries, keeping the rows before it (cut says where).
QString LoadExtendedFile(DefinitionContext &ctx, const QString &path, int *rows = nullptr,
                         QStringList *rowProblems = nullptr, std::optional<DefinitionLoadCut> *cut = nullptr);

// Where an extended file named in a main file is read from.
QString ResolveExtendedPath(const QString &exParamFile, const QString &mainPath);

// Lines the text occupies, counting CR LF, LF and a lone CR as one break each.
int CountTextLines(const QString &text);

// The menu's open (after the dialog): remember the path, write lastfile.log, empty the main
// table and load.
DefinitionLoadResult OpenDefinitionFile(DefinitionContext &ctx, const QString &path,
                                        const QString &logDir = QString());
// The start-up reload from lastfile.log. Does nothing when a file is already open or there
// is no usable lastfile.log; returns the result of the load when one was made.
std::optional<DefinitionLoadResult> ReloadLastFile(DefinitionContext &ctx, const QString &logDir = QString());

// lastfile.log in the given folder (the working directory when empty). It is read as every
// configuration file is (a regular file of bounded size) and holds the path as GBK text, or as
// UTF-8 after a byte-order mark when GBK cannot hold the path.
QString LastFileLogPath(const QString &dir = QString());
std::optional<QString> ReadLastFile(const QString &dir = QString());
bool WriteLastFile(const QString &definitionPath, const QString &dir = QString());
// The bytes lastfile.log holds for a path.
QByteArray LastFileText(const QString &definitionPath);

// Puts the serial settings under "Comport", "Baudrate" and "ComOption".
void StoreLinkKeys(Json &document, const QString &comport, const QString &baudrate, const QString &comOption);
// Stores the link keys in the main document and writes it back to the current file, in the
// save format and atomically. Returns false (writing nothing) without a loaded document.
bool SaveLinkSettings(DefinitionStore &store, const QString &comport, const QString &baudrate,
                      const QString &comOption, QString *error = nullptr);
