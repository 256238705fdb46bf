/*
 * Turns a JSON parameter definition file, and the extended file its ExParamFile names, into rows
 * of the main and extended tables. It also keeps the last opened path in lastfile.log and writes
 * link settings back into the main document. LoadDefinitionFile reads and parses the main file,
 * adds one row per Params entry through AddFileRow, then loads the extended file. RowChecks turns
 * each refused row and each repeated CMDID into a problem line with its line and column. If an
 * entry throws while being read or added, the loop stops there: the rows before it stay, and the
 * stop is reported as a cut.
 */
#include "params/definitionfile.h"

#include "core/actionerror.h"
#include "core/appstate.h"
#include "core/boundedtext.h"
#include "core/configfile.h"
#include "core/gbk.h"
#include "core/wholefile.h"
#include "params/definitionwriter.h"
#include "params/entrypositions.h"
#include "params/paramtable.h"
#include "params/scriptcodec.h"
#include "protocol/devicecommands.h"
#include "protocol/hex.h"
#include "script/scripthost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>

namespace
{

// lastfile.log holds one path; anything far longer is no lastfile.log of ours.
constexpr qint64 MaxLastFileBytes = 64 * 1024;

// On failure, *error gets a translated line naming the path and ReadConfigFile's reason; error
// must not be null, since it is written without a check.
std::optional<QByteArray> readWhole(const QString &path, QString *error)
{
    QString reason;
    std::optional<QByteArray> bytes = ReadConfigFile(path, &reason);
    if (!bytes)
        *error = QCoreApplication::translate("DefinitionFile", "无法读取参数文件 %1：%2").arg(path, reason);
    return bytes;
}

// Lenient parsing accepts what ParseLenientJson allows, but the top level must be an object; an
// array or scalar is refused with a fixed first-line, first-column position.
std::optional<Json> parseDocument(const QString &text, const QString &path, QString *error)
{
    JsonError jsonError;
    std::optional<Json> document = ParseLenientJson(text, &jsonError);
    if (!document) {
        //: %2 says where and why: "line 3, column 7: …"
        *error = QCoreApplication::translate("DefinitionFile", "参数文件 %1 格式错误，%2")
                     .arg(path, jsonError.text());
        return std::nullopt;
    }
    if (!document->is_object()) {
        *error = QCoreApplication::translate("DefinitionFile",
                                             "参数文件 %1 格式错误，第1行，第1列：文件内容应为一个JSON对象")
                     .arg(path);
        return std::nullopt;
    }
    return document;
}

// An empty folder means the process's current working directory.
QString folderOf(const QString &dir)
{
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

// The number a member name of Params stands for, when it is one below the bound.
std::optional<int> EntryNumber(const std::string &name, int bound)
{
    // Refuses empty names, names not starting with a digit, and leading zeros such as "07", so
    // each number has one spelling; "0" alone passes.
    if (name.empty() || name.front() < '0' || name.front() > '9' || (name.size() > 1 && name.front() == '0'))
        return std::nullopt;
    int number = 0;
    // from_chars must consume the whole name and stay below bound: "12a" stops at 'a', "12" fails
    // with bound 10, and an overflowing name fails with result_out_of_range.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number >= bound)
        return std::nullopt;
    return number;
}

// A refused row's text quotes at most this much of the field.
constexpr qsizetype MaxQuotedField = 40;

// Texts taken from the file are cut to MaxQuotedField characters; RowFault::None yields an empty
// string.
QString faultText(RowFault fault, const FileEntry &entry)
{
    switch (fault) {
    case RowFault::IdNotParamId:
        //: %1 the CMDID as the file gives it
        return QCoreApplication::translate("DefinitionFile",
                                           "参数号“%1”不是四位十六进制数，该行不会被读取或设置")
            .arg(BoundedText(entry.CMDID, MaxQuotedField));
    case RowFault::IdIsCommandWord:
        return QCoreApplication::translate("DefinitionFile",
                                           "参数号 %1 是设备命令字，设置它会执行该命令，该行不会被读取或设置")
            .arg(entry.CMDID);
    case RowFault::ValueNotHex:
        //: %1 the PVALUE as the file gives it
        return QCoreApplication::translate("DefinitionFile",
                                           "参数值“%1”含有非十六进制字符，该行不会被读取或设置")
            .arg(BoundedText(entry.PVALUE, MaxQuotedField));
    case RowFault::None:
        break;
    }
    return {};
}

// The load's lines about refused rows and repeated CMDIDs, with where the file has them. The
// positions are looked for only once there is something to name.
class RowChecks
{
public:
    // Holds references to path, text and commandWords, which must outlive the checker; in both
    // loaders they are locals of the same scope. A null problems list turns every check off.
    RowChecks(const QString &path, const QString &text, const QSet<quint16> &commandWords,
              QStringList *problems)
        : path_(path), text_(text), commandWords_(commandWords), problems_(problems)
    {
    }

    // key: the entry's member name in Params, or its index there.
    void check(const QString &key, const FileEntry &entry, RowFault fault)
    {
        if (!problems_)
            return;
        if (fault != RowFault::None) {
            // CheckFileEntry runs again here only to learn the offset of the offending character;
            // inValue picks the PVALUE field over CMDID.
            qsizetype badAt = 0;
            CheckFileEntry(entry, commandWords_, &badAt);
            const bool inValue = fault == RowFault::ValueNotHex;
            add(key, positionOf(key, inValue, badAt), faultText(fault, entry));
            return;
        }
        // Only accepted rows with a readable ParamId take part in the duplicate check.
        const std::optional<quint16> id = ReadParamId(entry.CMDID);
        if (!id)
            return;
        const auto first = firstWithId_.constFind(*id);
        // The first key seen for an id stays recorded, so three entries sharing an id give two
        // lines, each naming the first entry's line; a line number of 0 means its position was not
        // found.
        if (first == firstWithId_.constEnd()) {
            firstWithId_.insert(*id, key);
            return;
        }
        const std::optional<TextPosition> was = positionOf(*first, false, 0);
        const std::optional<TextPosition> is = positionOf(key, false, 0);
        //: %1 the file, %2 and %3 line numbers, %4 the CMDID
        problems_->append(QCoreApplication::translate("DefinitionFile",
                                                      "参数文件 %1 第%2行和第%3行的参数号都是 %4，参数号重复")
                              .arg(path_)
                              .arg(was ? was->line : 0)
                              .arg(is ? is->line : 0)
                              .arg(CaptionOf(*id)));
    }

private:
    // Where the entry's CMDID (or PVALUE) text has its character at; the entry's own place when
    // the field is no plain string.
    std::optional<TextPosition> positionOf(const QString &key, bool inValue, qsizetype at)
    {
        // The entry positions and the line index are built together, once, on the first problem,
        // so a clean file never scans its text for them.
        if (!positions_) {
            positions_ = FindEntryPositions(text_);
            lines_.emplace(text_);
        }
        const auto found = positions_->constFind(key);
        if (found == positions_->constEnd())
            return std::nullopt;
        const qsizetype field = inValue ? found->pvalueAt : found->cmdidAt;
        const bool plain = inValue ? found->pvaluePlain : found->cmdidPlain;
        // A field found as a plain string gets the bad character's offset added; otherwise the
        // field's start is used. A missing field falls back to where the entry itself begins.
        if (field >= 0)
            return lines_->at(field + (plain ? at : 0));
        return lines_->at(found->entryAt);
    }

    // With a position, the line reads as file, line and column; without one, the entry is named by
    // its key in Params.
    void add(const QString &key, const std::optional<TextPosition> &at, const QString &why)
    {
        if (at)
            //: %1 the file, %2 line, %3 column, %4 what is wrong there
            problems_->append(QCoreApplication::translate("DefinitionFile", "参数文件 %1 第%2行，第%3列：%4")
                                  .arg(path_)
                                  .arg(at->line)
                                  .arg(at->column)
                                  .arg(why));
        else
            //: %1 the file, %2 the entry's name in Params, %3 what is wrong there
            problems_->append(QCoreApplication::translate("DefinitionFile", "参数文件 %1 的参数“%2”：%3")
                                  .arg(path_, key, why));
    }

    const QString &path_;
    const QString &text_;
    const QSet<quint16> &commandWords_;
    QStringList *problems_;
    // Maps each ParamId to the key of the first accepted entry carrying it.
    QHash<quint16, QString> firstWithId_;
    std::optional<QHash<QString, EntryPositions>> positions_;
    std::optional<LineIndex> lines_;
};

// Each entry's key in Params: its member name, or its index as decimal text.
QHash<const Json *, QString> entryKeys(const Json &params)
{
    // Keyed by element address, so the keys stay valid only while params is not modified; the
    // loaders look each entry up by the address they iterate.
    QHash<const Json *, QString> keys;
    if (params.is_object()) {
        for (auto member = params.begin(); member != params.end(); ++member)
            keys.insert(&*member, ToQString(member.key()));
    } else if (params.is_array()) {
        for (size_t i = 0; i < params.size(); ++i)
            keys.insert(&params[i], QString::number(i));
    }
    return keys;
}

// The entry that could not be built, after rowsLoaded rows of the file.
DefinitionLoadCut CutAt(const QString &path, int rowsLoaded, const FileEntry &entry,
                        const std::exception &error)
{
    // The exception text is cut to MaxActionErrorLength so a long message cannot flood the report.
    return {path, rowsLoaded, entry.CMDID, entry.PNAME,
            BoundedText(QString::fromUtf8(error.what()), MaxActionErrorLength)};
}

} // namespace

// An array gives its first min(size, lineCount) elements, with a negative lineCount counting as 0.
std::vector<const Json *> DefinitionEntries(const Json &params, int lineCount)
{
    std::vector<const Json *> entries;
    if (params.is_array()) {
        const size_t count = std::min(params.size(), size_t(std::max(lineCount, 0)));
        for (size_t i = 0; i < count; ++i)
            entries.push_back(&params[i]);
        return entries;
    }
    if (!params.is_object())
        return entries;
    // For an object, only members whose names are decimal numbers below lineCount are taken,
    // ordered by number: with lineCount 12, members "10", "2", "x" and "02" give "2" then "10".
    std::vector<std::pair<int, const Json *>> numbered;
    for (auto member = params.begin(); member != params.end(); ++member)
        if (const std::optional<int> number = EntryNumber(member.key(), lineCount))
            numbered.emplace_back(*number, &*member);
    // Names are unique in a parsed object; should one repeat, the first stands, as a lookup finds it.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // After the stable sort, only the first entry of any run of equal numbers is kept.
    for (size_t i = 0; i < numbered.size(); ++i)
        if (i == 0 || numbered[i].first != numbered[i - 1].first)
            entries.push_back(numbered[i].second);
    return entries;
}

// The const_cast only gives back mutability that params itself has, since this overload receives
// it as non-const.
std::vector<Json *> DefinitionEntries(Json &params, int lineCount)
{
    std::vector<Json *> entries;
    for (const Json *entry : DefinitionEntries(std::as_const(params), lineCount))
        entries.push_back(const_cast<Json *>(entry));
    return entries;
}

// Any exception thrown by MemberText here is caught by the loaders and becomes the cut.
FileEntry ReadFileEntry(const Json &entry)
{
    return {MemberText(entry, "CMDID"), MemberText(entry, "PNAME"),  MemberText(entry, "PVALUE"),
            MemberText(entry, "PNOTE"), MemberText(entry, "ONLIST"), MemberText(entry, "ONGET"),
            MemberText(entry, "ONSET")};
}

// At most one fault per entry, checked in this order. An empty CMDID counts as no fault, and badAt
// stays 0 unless the fault is in the id or the value.
RowFault CheckFileEntry(const FileEntry &entry, const QSet<quint16> &commandWords, qsizetype *badAt)
{
    qsizetype at = 0;
    RowFault fault = RowFault::None;
    if (entry.CMDID.isEmpty()) {
        fault = RowFault::None;
    } else if (const std::optional<quint16> id = ReadParamId(entry.CMDID); !id) {
        // The first character that is no digit, else the one past the fourth digit.
        at = FirstNonHexDigit(entry.CMDID);
        if (at < 0)
            at = std::min<qsizetype>(entry.CMDID.size(), 4);
        fault = RowFault::IdNotParamId;
    } else if (IsDeviceCommandWord(*id, commandWords)) {
        fault = RowFault::IdIsCommandWord;
    } else if (const qsizetype bad = FirstNonHexDigit(QStringView(entry.PVALUE).mid(HexPrefix.size()));
               entry.PVALUE.size() > HexPrefix.size() && bad >= 0) {
        // The offset counts from the start of PVALUE: "HEX:0AZ1" gives bad 2, so at is 6.
        at = HexPrefix.size() + bad;
        fault = RowFault::ValueNotHex;
    }
    if (badAt)
        *badAt = at;
    return fault;
}

RowFault AddFileRow(ScriptHost &script, ParamTable &table, const FileEntry &entry,
                    const QSet<quint16> &commandWords)
{
    const RowFault fault = CheckFileEntry(entry, commandWords);
    // A refused row is still appended and marked Unusable, so the table keeps one row per file
    // entry.
    ParamRow row;
    row.Caption = entry.CMDID;
    row.Name = entry.PNAME;
    row.HexValue = entry.PVALUE;
    row.Unusable = fault != RowFault::None;
    // A refused row's value is not shown: the script would read its hex some way of its own.
    if (!row.Unusable && entry.PVALUE.size() > 4) {
        if (entry.ONLIST.contains(QLatin1Char('['))) {
            const OnListTable list = ReadOnList(entry.ONLIST);
            // A list ONLIST shows the name of the first matching item, or nothing when no item
            // matches.
            const int match = FirstListMatch(list, entry.PVALUE);
            row.DisplayValue = match >= 0 ? list.names.at(match) : QString();
        } else {
            // ONGET as written, markers included: the script defines GetStr() and GetFloat()
            // for files that use them. The first four characters of PVALUE stand for "HEX:".
            row.DisplayValue = EvaluateWithHexInput(script, entry.PVALUE.mid(4), entry.ONGET);
        }
    }
    row.OnList = entry.ONLIST;
    row.OnGet = entry.ONGET;
    row.OnSet = entry.ONSET;
    row.Description = entry.PNOTE;
    table.append(row);

    // Only usable rows with a nonzero ParamId enter the id list that reads and writes go by.
    if (const quint16 id = ParamIdOf(entry.CMDID); !row.Unusable && id > 0)
        table.appendId(id);
    return fault;
}

// CRLF, a lone CR and LF each count as one break, and a last line without a break still counts.
// "a\r\nb" gives 2, "a\n" gives 1, "" gives 0, and "\r\r\n" gives 2.
int CountTextLines(const QString &text)
{
    int breaks = 0;
    qsizetype lastBreakEnd = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c != u'\n') {
            continue;
        }
        ++breaks;
        lastBreakEnd = i + 1;
    }
    return breaks + (lastBreakEnd < text.size() ? 1 : 0);
}

QString ResolveExtendedPath(const QString &exParamFile, const QString &mainPath)
{
    // A name that is absolute, or that exists relative to the working directory, is used as given;
    // next comes the main file's folder. Otherwise the name is returned unchanged, and the later
    // read reports it.
    const QFileInfo named(exParamFile);
    if (named.isAbsolute() || named.exists())
        return exParamFile;
    const QFileInfo besideMain(QFileInfo(mainPath).absoluteDir(), exParamFile);
    if (besideMain.exists())
        return besideMain.filePath();
    return exParamFile;
}

// Returns an error text, which is empty on success. A failed read leaves the extended table and
// document as they were. After that point the table is cleared first, so a parse failure leaves it
// empty and the extended document unset. When cut is null, a broken entry goes unreported.
QString LoadExtendedFile(DefinitionContext &ctx, const QString &path, int *rows, QStringList *rowProblems,
                         std::optional<DefinitionLoadCut> *cut)
{
    QString error;
    const std::optional<QByteArray> bytes = readWhole(path, &error);
    if (!bytes)
        return error;
    ctx.tables.ext.clearIdList();
    ctx.tables.ext.clearRows();

    const QString text = DecodeConfigText(*bytes);
    ctx.store.extendedDocument = parseDocument(text, path, &error);
    if (!ctx.store.extendedDocument)
        return error;
    // The path is recorded only once the document has parsed.
    ctx.store.extendedPath = path;

    if (const Json *params = Member(*ctx.store.extendedDocument, "Params");
        params && params->is_structured()) {
        const QSet<quint16> commandWords = ScriptCommandWords(ctx.script);
        const QHash<const Json *, QString> keys = entryKeys(*params);
        RowChecks checks(path, text, commandWords, rowProblems);
        FileEntry current;
        try {
            for (const Json &entry : *params) { // file order
                current = ReadFileEntry(entry);
                checks.check(keys.value(&entry), current,
                             AddFileRow(ctx.script, ctx.tables.ext, current, commandWords));
            }
        } catch (const std::exception &failure) {
            // A broken entry ends the entries; the rows before it stay.
            if (cut)
                *cut = CutAt(path, ctx.tables.ext.size(), current, failure);
        }
    }
    if (rows)
        *rows = ctx.tables.ext.size();
    return {};
}

// The main table's rows are not cleared here, which is why the callers clear them; rowsBefore
// makes mainRows and the cut count only this file's rows.
DefinitionLoadResult LoadDefinitionFile(DefinitionContext &ctx, const QString &path)
{
    DefinitionLoadResult result;
    const std::optional<QByteArray> bytes = readWhole(path, &result.error);
    if (!bytes) {
        // A failed read drops the previously parsed main document.
        ctx.store.mainDocument.reset();
        return result;
    }
    const QString text = DecodeConfigText(*bytes);
    // The line count is taken before parsing because it bounds which Params entries
    // DefinitionEntries takes.
    ctx.store.MainLineCount = CountTextLines(text);
    ctx.tables.main.clearIdList();

    ctx.store.mainDocument = parseDocument(text, path, &result.error);
    if (!ctx.store.mainDocument)
        return result;
    const Json &document = *ctx.store.mainDocument;

    const QString title = MemberText(document, "Title");
    const QString exParamFile = MemberText(document, "ExParamFile");
    const QString tcpConfigIP = MemberText(document, "TcpConfigIP");

    // Without ExParamFile, the main channel is 1; otherwise ExParamChannel decides.
    ctx.state.MainChannel = exParamFile.isEmpty() ? 1 : MemberInt(document, "ExParamChannel");

    if (!title.isEmpty())
        //: the window's caption: the program's name, then the definition file's Title
        result.windowTitle = QCoreApplication::translate("DefinitionFile", "参数配置程序 %1").arg(title);
    result.comport = MemberText(document, "Comport");
    result.baudrate = MemberText(document, "Baudrate");
    result.comOption = MemberText(document, "ComOption");

    const int rowsBefore = ctx.tables.main.size();
    if (const Json *params = Member(document, "Params")) {
        const QSet<quint16> commandWords = ScriptCommandWords(ctx.script);
        const QHash<const Json *, QString> keys = entryKeys(*params);
        RowChecks checks(path, text, commandWords, &result.rowProblems);
        FileEntry current;
        try {
            for (const Json *entry : DefinitionEntries(*params, ctx.store.MainLineCount)) {
                current = ReadFileEntry(*entry);
                checks.check(keys.value(entry), current,
                             AddFileRow(ctx.script, ctx.tables.main, current, commandWords));
            }
        } catch (const std::exception &error) {
            // A broken entry ends the entries; the rows before it stay.
            result.cut = CutAt(path, ctx.tables.main.size() - rowsBefore, current, error);
        }
    }
    result.mainRows = ctx.tables.main.size() - rowsBefore;

    const bool hasExtended = !exParamFile.trimmed().isEmpty();
    ctx.state.ExtendedTabVisible = hasExtended;
    result.extendedTabVisible = hasExtended;
    if (hasExtended) {
        // The active channel is set to the main channel before the extended file loads.
        ctx.state.ActiveChannel = ctx.state.MainChannel;
        result.error = LoadExtendedFile(ctx, ResolveExtendedPath(exParamFile, path), &result.extendedRows,
                                        &result.rowProblems, result.cut ? nullptr : &result.cut);
        if (!result.error.isEmpty())
            return result;
    }

    // TcpConfigIP and ok are set only when everything above succeeded.
    result.tcpConfigIP = tcpConfigIP;
    result.ok = true;
    return result;
}

DefinitionLoadResult OpenDefinitionFile(DefinitionContext &ctx, const QString &path, const QString &logDir)
{
    // The path and lastfile.log are recorded before loading, so they change even if the load
    // fails; a failed lastfile.log write is ignored.
    ctx.store.currentPath = path;
    WriteLastFile(path, logDir);
    ctx.tables.main.clearRows();
    return LoadDefinitionFile(ctx, path);
}

std::optional<DefinitionLoadResult> ReloadLastFile(DefinitionContext &ctx, const QString &logDir)
{
    // Only reloads when no file has been opened yet; nullopt means nothing was attempted.
    if (!ctx.store.currentPath.isEmpty())
        return std::nullopt;
    const std::optional<QString> path = ReadLastFile(logDir);
    if (!path || path->isEmpty())
        return std::nullopt;
    ctx.store.currentPath = *path;
    ctx.tables.main.clearRows();
    return LoadDefinitionFile(ctx, *path);
}

QString LastFileLogPath(const QString &dir)
{
    return QDir(folderOf(dir)).filePath(QStringLiteral("lastfile.log"));
}

std::optional<QString> ReadLastFile(const QString &dir)
{
    QString reason;
    // At most MaxLastFileBytes are read. Only the first line is used, with its CRs removed; with
    // no LF, left(-1) keeps the whole text.
    const std::optional<QByteArray> bytes = ReadConfigFile(LastFileLogPath(dir), &reason, MaxLastFileBytes);
    if (!bytes)
        return std::nullopt;
    const QString text = DecodeConfigText(*bytes);
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return text.left(lineEnd).remove(QLatin1Char('\r'));
}

QByteArray LastFileText(const QString &definitionPath)
{
    const QString line = definitionPath + QStringLiteral("\r\n");
    // The path is stored as GBK when it converts exactly; otherwise it is stored as UTF-8 behind a
    // byte order mark. The trailing CRLF is dropped again by ReadLastFile.
    if (const std::optional<QByteArray> gbk = toGbkExact(line))
        return *gbk;
    return QByteArrayLiteral("\xEF\xBB\xBF") + line.toUtf8();
}

bool WriteLastFile(const QString &definitionPath, const QString &dir)
{
    return WriteWholeFile(LastFileLogPath(dir), LastFileText(definitionPath)).ok;
}

void StoreLinkKeys(Json &document, const QString &comport, const QString &baudrate, const QString &comOption)
{
    // A document that is not an object is left unchanged; otherwise the three keys are added or
    // overwritten.
    if (!document.is_object())
        return;
    document["Comport"] = ToStd(comport);
    document["Baudrate"] = ToStd(baudrate);
    document["ComOption"] = ToStd(comOption);
}

bool SaveLinkSettings(DefinitionStore &store, const QString &comport, const QString &baudrate,
                      const QString &comOption, QString *error)
{
    if (!store.mainDocument || store.currentPath.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("DefinitionFile", "没有已调入的参数文件");
        return false;
    }
    // The keys go into the in-memory document before serializing, so they stay there even when the
    // save then fails.
    StoreLinkKeys(*store.mainDocument, comport, baudrate, comOption);
    JsonError unsaveable;
    const std::optional<QByteArray> text = SerializeDefinition(*store.mainDocument, &unsaveable);
    if (!text) {
        if (error)
            *error = unsaveable.text();
        return false;
    }
    // The whole file at currentPath is rewritten from the document, in whatever form
    // SerializeDefinition produces.
    const WholeFileWrite written = WriteWholeFile(store.currentPath, *text);
    if (!written.ok && error)
        *error = written.error;
    return written.ok;
}

// Reads and parses without touching the tables or the store; error must not be null, since
// readWhole and parseDocument write to it unchecked.
std::optional<Json> ReadDefinitionDocument(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes = readWhole(path, error);
    if (!bytes)
        return std::nullopt;
    return parseDocument(DecodeConfigText(*bytes), path, error);
}
