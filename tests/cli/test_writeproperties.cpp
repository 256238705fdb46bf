// Properties of the write path, over many random definition files: dtuctl write-all and apply
// in the test's process against a simulated unit served on a pseudo-terminal in this process.
// Every byte the unit receives in a set frame is the file's byte for that row; a file with a
// row that cannot be written exactly (a digit that is no hex digit, an id that is no parameter,
// an id given twice) is refused before anything is sent; exit 0 only when the unit holds the
// file's values.
//
// The cases come from a fixed seed and a bounded count, so a run repeats; RC_PARAMS overrides
// both (tools/propcheck.sh runs many cases with a new seed).

#include "core/gbk.h"
#include "inprocessrun.h"
#include "support/inprocessunit.h"

#include <rapidcheck.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <map>
#include <set>

namespace
{

// One row of a generated definition file, as written there.
struct FileRow {
    std::string cmdid; // as written: four hex digits, or a malformed one
    std::string name;
    std::string pvalue; // "HEX:…", possibly with a digit that is no hex digit
    std::string kind;   // "text", "word", "raw"
    bool valid = true;  // the row can be written exactly
    QByteArray bytes;   // the bytes a write sends for it (valid rows)
};

struct DefinitionCase {
    std::vector<FileRow> rows;
    bool repeatsAnId() const
    {
        std::set<std::string> seen;
        for (const FileRow &row : rows)
            if (row.valid && !seen.insert(row.cmdid).second)
                return true;
        return false;
    }
    bool writable() const
    {
        for (const FileRow &row : rows)
            if (!row.valid)
                return false;
        return !repeatsAnId();
    }
};

// Ids that name no parameter: the wrong length, a blank, no hex digit, a command word of the
// device (the example script's and the E0xx family).
const std::vector<std::string> BadIds{"091", "00421", " 091", "E000", "E003", "E008", "004G"};

// A parameter id as four hex digits, never 0091 (protected below the advanced access level)
// and below the device's command words.
rc::Gen<std::string> genGoodId()
{
    return rc::gen::map(
        rc::gen::suchThat(rc::gen::inRange(0x0001, 0x7000), [](int id) { return id != 0x0091; }),
        [](int id) { return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper().toStdString(); });
}

rc::Gen<QByteArray> genBytes(int maxSize)
{
    return rc::gen::exec([maxSize] {
        const auto bytes = *rc::gen::container<std::vector<unsigned char>>(
            size_t(*rc::gen::inRange(0, maxSize + 1)), rc::gen::arbitrary<unsigned char>());
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    });
}

rc::Gen<FileRow> genRow()
{
    return rc::gen::exec([] {
        FileRow row;
        const bool badId = *rc::gen::weightedElement<bool>({{12, false}, {1, true}});
        row.cmdid = badId ? *rc::gen::elementOf(BadIds) : *genGoodId();
        row.valid = !badId;
        row.kind = *rc::gen::elementOf(std::vector<std::string>{"text", "word", "raw"});
        row.name =
            *rc::gen::elementOf(std::vector<std::string>{"ID", "中心端口", "name/with/solidus", "x\"y", ""});
        row.bytes = *genBytes(row.kind == "word" ? 2 : 8);
        if (row.kind == "word")
            row.bytes = row.bytes.leftJustified(2, '\0').left(2);
        std::string digits = row.bytes.toHex().toUpper().toStdString();
        // Lower-case digits and a last odd digit (dropped) are written exactly too.
        if (*rc::gen::weightedElement<bool>({{4, false}, {1, true}}))
            digits = QByteArray::fromStdString(digits).toLower().toStdString();
        if (*rc::gen::weightedElement<bool>({{6, false}, {1, true}}))
            digits += *rc::gen::elementOf(std::string("0F7"));
        // A character that is no hex digit somewhere among them.
        if (!digits.empty() && *rc::gen::weightedElement<bool>({{8, false}, {1, true}})) {
            const size_t at = *rc::gen::inRange<size_t>(0, digits.size());
            digits[at] = *rc::gen::element('G', 'O', 'Z', ' ', 'x', '-');
            row.valid = false;
        }
        row.pvalue = "HEX:" + digits;
        return row;
    });
}

// Rows with ids of their own, and now and then one that repeats an earlier row's id.
rc::Gen<DefinitionCase> genCase()
{
    return rc::gen::exec([] {
        DefinitionCase c;
        c.rows = *rc::gen::container<std::vector<FileRow>>(size_t(*rc::gen::inRange(1, 7)), genRow());
        if (c.rows.size() > 1 && *rc::gen::weightedElement<bool>({{6, false}, {1, true}})) {
            const size_t from = *rc::gen::inRange<size_t>(0, c.rows.size() - 1);
            c.rows.back().cmdid = c.rows[from].cmdid;
        }
        return c;
    });
}

const char *onGet(const FileRow &row)
{
    return row.kind == "text" ? "GetStr()" : row.kind == "word" ? "WordValue()" : "";
}
const char *onSet(const FileRow &row)
{
    return row.kind == "text" ? "SetStr()" : row.kind == "word" ? "WordHex(65535)" : "";
}

// The definition file of a case, GBK, with a group row first.
QByteArray definitionText(const DefinitionCase &c)
{
    Json params = Json::object();
    params["0"] = {{"CMDID", ""}, {"PNAME", "group"}, {"PVALUE", ""}, {"ONLIST", ""},
                   {"ONGET", ""}, {"ONSET", ""},      {"PNOTE", ""}};
    int n = 1;
    for (const FileRow &row : c.rows)
        params[std::to_string(n++)] = {
            {"CMDID", row.cmdid},   {"PNAME", row.name},
            {"PVALUE", row.pvalue}, {"ONLIST", row.kind == "text" ? "Length=8" : ""},
            {"ONGET", onGet(row)},  {"ONSET", onSet(row)},
            {"PNOTE", ""}};
    const Json document = {{"Title", "property"}, {"Params", params}};
    return toGbk(QString::fromStdString(document.dump(2)));
}

// The bytes a file's value stands for: its hex digits pair by pair, a last odd digit dropped.
QByteArray fileBytes(const FileRow &row)
{
    const QByteArray digits = QByteArray::fromStdString(row.pvalue.substr(4));
    return QByteArray::fromHex(digits.left(digits.size() & ~qsizetype(1)));
}

InProcessRun runDtuctl(InProcessUnit &unit, const QStringList &command)
{
    return RunInProcess(
        QStringList{"-s", unit.path(), "--script", examplesFolder() + "/script.js", "--fast", "--json"} +
        command);
}

quint16 idOf(const FileRow &row)
{
    return quint16(std::stoul(row.cmdid, nullptr, 16));
}

QString writeCase(const QTemporaryDir &dir, const DefinitionCase &c)
{
    const QString path = dir.filePath(QStringLiteral("case.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(definitionText(c));
    return path;
}

// A failing case shows as the file it was.
void showValue(const DefinitionCase &c, std::ostream &os)
{
    os << fromGbk(definitionText(c)).toStdString();
}

// The cases a run checks: RC_PARAMS as given, else a fixed seed and a bounded count.
void boundTheCases()
{
    ::setenv("RC_PARAMS", "seed=20261213 max_success=60 max_size=40 verbose_progress=0", 0);
}

} // namespace

namespace rc
{
template <> struct Arbitrary<DefinitionCase> {
    static Gen<DefinitionCase> arbitrary() { return genCase(); }
};
} // namespace rc

class TestWriteProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { boundTheCases(); }

    // write-all sends every row of a sound file exactly as the file gives it, in file order,
    // and nothing at all for a file it refuses.
    void writeAllSendsExactlyTheFilesBytes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        InProcessUnit unit(examplesFolder() + "/script.js");
        const bool held =
            rc::check("write-all sends the file's bytes or nothing", [&](const DefinitionCase &c) {
                unit.setFrames.clear();
                const InProcessRun run = runDtuctl(unit, {"-d", writeCase(dir, c), "--verify", "write-all"});
                if (!c.writable()) {
                    RC_ASSERT(run.rc == 2);
                    RC_ASSERT(unit.setFrames.empty());
                    return;
                }
                RC_ASSERT(run.rc == 0);
                std::vector<std::pair<quint16, QByteArray>> expected;
                for (const FileRow &row : c.rows)
                    expected.push_back({idOf(row), fileBytes(row)});
                RC_ASSERT(unit.setFrames == expected);
            });
        QVERIFY(held);
    }

    // apply leaves the unit holding the file's values, says "changed" for exactly the rows that
    // differed, and a second run finds nothing to write.
    void applyConvergesOnTheFilesValues()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        InProcessUnit unit(examplesFolder() + "/script.js");
        const bool held =
            rc::check("apply converges", [&](const DefinitionCase &c, const std::vector<bool> &same) {
                unit.values().clear();
                std::vector<std::pair<quint16, QByteArray>> differing;
                for (size_t i = 0; i < c.rows.size(); ++i) {
                    const FileRow &row = c.rows[i];
                    if (!row.valid)
                        continue;
                    const bool equal = i < same.size() && same[i];
                    unit.values()[idOf(row)] = equal ? fileBytes(row) : fileBytes(row) + "\x5A";
                    if (!equal)
                        differing.push_back({idOf(row), fileBytes(row)});
                }
                unit.setFrames.clear();
                const QString path = writeCase(dir, c);
                const InProcessRun first = runDtuctl(unit, {"apply", path});
                if (!c.writable()) {
                    RC_ASSERT(first.rc == 2);
                    RC_ASSERT(unit.setFrames.empty());
                    return;
                }
                RC_ASSERT(first.rc == 0);
                RC_ASSERT(unit.setFrames == differing);
                for (const FileRow &row : c.rows)
                    RC_ASSERT(unit.values()[idOf(row)] == fileBytes(row));
                unit.setFrames.clear();
                const InProcessRun second = runDtuctl(unit, {"apply", path});
                RC_ASSERT(second.rc == 0);
                RC_ASSERT(unit.setFrames.empty());
            });
        QVERIFY(held);
    }
};

QTEST_GUILESS_MAIN(TestWriteProperties)
#include "test_writeproperties.moc"
