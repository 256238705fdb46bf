/*
 * Checks how parameter definition files load. Each test writes GBK JSON files into a temporary
 * directory, loads them through OpenDefinitionFile on a fresh ParamRig, and then inspects the
 * tables, id lists, channel state and DefinitionLoadResult. The helpers entry and mainFile build
 * the files line by line, so the line and column numbers in expected messages can be counted from
 * their layout. Later tests cover lastfile.log, saving link settings back as GBK, and the shipped
 * examples and script. Two tests change the working directory and set it back.
 */
#include "core/configfile.h"
#include "paramrig.h"
#include "params/definitionwriter.h"
#include "params/scriptcodec.h"
#include "params/writing.h"

#include <QTest>
#include <sys/stat.h>

// One entry as a line of JSON.
static QString entry(const QString &cmdid, const QString &pname, const QString &pvalue,
                     const QString &onlist = {}, const QString &onget = {}, const QString &onset = {})
{
    // Every entry gets all six command members, with empty strings for omitted arguments, plus a
    // fixed PNOTE of "note", which rowsAndIds reads back as the row's Description.
    Json e = Json::object();
    e["CMDID"] = ToStd(cmdid);
    e["PNAME"] = ToStd(pname);
    e["PVALUE"] = ToStd(pvalue);
    e["ONLIST"] = ToStd(onlist);
    e["ONGET"] = ToStd(onget);
    e["ONSET"] = ToStd(onset);
    e["PNOTE"] = "note";
    // dump() writes compact JSON, so each entry fills exactly one file line. The columns expected
    // in rowsRefusedWhenLoaded assume the members come out in the order set above: CMDID text at
    // column 20 and PVALUE text at column 48.
    return ToQString(e.dump());
}

// A main file with the given top-level members (JSON text, one per line) and numbered entries.
static QString mainFile(const QStringList &members, const QStringList &entries)
{
    QStringList lines{"{"};
    for (const QString &m : members)
        lines << "  " + m + ",";
    lines << "  \"Params\": {";
    for (int i = 0; i < entries.size(); ++i)
        lines << QStringLiteral("    \"%1\": %2%3").arg(i).arg(entries[i], i + 1 < entries.size() ? "," : "");
    lines << "  }"
          << "}";
    // Lines join with LF plus one trailing newline. Members always take a trailing comma, which is
    // valid because Params always follows.
    return lines.join("\n") + "\n";
}

// Gathers each row's Caption in table order. The tests compare these lists with the CMDIDs they
// wrote.
static QStringList captions(const ParamTable &table)
{
    QStringList list;
    for (const ParamRow &r : table.rows())
        list << r.Caption;
    return list;
}

// A QtTest suite: each private slot is one test, and each slot ending in _data supplies rows to
// the test of the same name.
class TestDefinitionFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entriesBelowTheLineCount()
    {
        QTemporaryDir dir;
        // 20 lines: members "0", "1", "5" and "25"; the last lies beyond the bound.
        QStringList lines{"{", "\"Params\": {"};
        lines << "\"0\": " + entry("0001", "a", "HEX:") + ",";
        lines << "\"5\": " + entry("0005", "c", "HEX:") + ",";
        lines << "\"25\": " + entry("0025", "d", "HEX:") + ",";
        lines << "\"1\": " + entry("0002", "b", "HEX:");
        lines << "}";
        // Padding stops at 19 lines so that the closing brace makes 20. The join uses CRLF with no
        // trailing break, so the file counts exactly 20 lines.
        while (lines.size() < 19)
            lines << "";
        lines << "}";
        ParamRig rig;
        const QString path = writeGbk(dir, "main.txt", lines.join("\r\n"));
        const DefinitionLoadResult result = OpenDefinitionFile(rig.ctx, path, dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(rig.store.MainLineCount, 20);
        // Entries come out in numeric order of their member names, not file order. Member "25" is
        // dropped because 25 is not below the line count of 20.
        QCOMPARE(captions(rig.tables.main), (QStringList{"0001", "0002", "0005"}));
        // The id list joins each row's two-byte id in row order: 0001, 0002 and 0005.
        QCOMPARE(rig.tables.MainIdList(), QByteArray::fromHex("000100020005"));
    }

    // Only plain decimal member names below the line count number an entry; an array's
    // elements are numbered by position under the same bound.
    void entryNumbers_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QStringList>("names");
        // Numeric order puts 10 after 2 even though it is written last. All four names stay, since
        // 10 is below 11.
        QTest::newRow("number order")
            << R"({"2":{"PNAME":"c"},"0":{"PNAME":"a"},"10":{"PNAME":"d"},"1":{"PNAME":"b"}})" << 11
            << QStringList{"a", "b", "c", "d"};
        // Names with a leading zero, a sign, a trailing blank, or no text at all are skipped. Only
        // "1" is below the bound of 5.
        QTest::newRow("not plain decimal")
            << R"({"01":{"PNAME":"x"},"-1":{"PNAME":"x"},"+1":{"PNAME":"x"},"1 ":{"PNAME":"x"},"":{"PNAME":"x"},"1":{"PNAME":"b"}})"
            << 5 << QStringList{"b"};
        // "3" equals the bound and is dropped. A number far beyond int range is expected to be
        // dropped too, so it must not wrap into range.
        QTest::newRow("bound") << R"({"3":{"PNAME":"d"},"2":{"PNAME":"c"},"99999999999":{"PNAME":"x"}})" << 3
                               << QStringList{"c"};
        // Array elements are numbered 0, 1 and 2. With bound 2, element c at position 2 falls out.
        QTest::newRow("array") << R"([{"PNAME":"a"},{"PNAME":"b"},{"PNAME":"c"}])" << 2
                               << QStringList{"a", "b"};
        // A document that is neither object nor array gives no entries.
        QTest::newRow("neither") << R"("text")" << 5 << QStringList{};
    }
    void entryNumbers()
    {
        QFETCH(QString, params);
        QFETCH(int, lineCount);
        QFETCH(QStringList, names);
        const Json document = *ParseLenientJson(params);
        QStringList got;
        // Collects PNAME from each entry in the order DefinitionEntries yields them.
        for (const Json *e : DefinitionEntries(document, lineCount))
            got << MemberText(*e, "PNAME");
        QCOMPARE(got, names);
    }

    void rowsAndIds()
    {
        QTemporaryDir dir;
        // The first inner list holds the labels and the second the matching hex values, so value
        // 01 shows the first label and 00 the second.
        const QString onOff = QStringLiteral(R"([["开","关"],["01","00"]])");
        const QStringList entries{
            entry("", "基本参数", ""),
            entry("0000", "zero", "HEX:01", "", "GetStr()"),
            entry("0091", "protected", "HEX:", "", "throw new Error('never evaluated')"),
            entry("0103", "开关", "HEX:01", onOff),
            // An ONLIST written as a JSON array reads as its JSON text.
            QStringLiteral(
                R"({"CMDID":"0104","PNAME":"开关2","PVALUE":"HEX:00","ONLIST":[["开","关"],["01","00"]]})"),
            entry("0105", "lower", "HEX:0A", R"([["十"],["0a"]])"),
            entry("0106", "float", "HEX:41200000", "Length=8", "GetFloat()", "SetFloat()"),
            entry("0107", "word", "HEX:0102", "", "HexToWord()", "WordToHex()"),
        };
        const QString text = mainFile({}, entries);
        ParamRig rig;
        const DefinitionLoadResult result =
            OpenDefinitionFile(rig.ctx, writeGbk(dir, "m.txt", text), dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        const ParamTable &t = rig.tables.main;
        QCOMPARE(t.size(), 8);
        // An entry with an empty CMDID becomes a group row whose Name is its PNAME.
        QVERIFY(t.row(0).isGroup());
        QCOMPARE(t.row(0).Name, "基本参数");
        // GetStr turns each hex pair of hexinput into one character code: "01" gives character 1.
        QCOMPARE(t.row(1).DisplayValue, "\x01");
        // The value "HEX:" carries no bytes, and the throwing ONGET script leaves no error or
        // text, so the script is not run for an empty value.
        QCOMPARE(t.row(2).DisplayValue, "");
        QCOMPARE(t.row(3).DisplayValue, "开");
        QCOMPARE(t.row(4).OnList, R"([["开","关"],["01","00"]])");
        // The array ONLIST is read as its JSON text and matched like a string list. Value 00 picks
        // the second label.
        QCOMPARE(t.row(4).DisplayValue, "关");
        // No display results when the list's hex is written in lower case (0a) and the value in
        // upper case (0A).
        QCOMPARE(t.row(5).DisplayValue, "");
        // GetFloat pads hexinput to eight digits, reads 0x41200000 as the IEEE float 10, and
        // prints three decimals. The ONLIST "Length=8" is not a list and does not stop the load.
        QCOMPARE(t.row(6).DisplayValue, "10.000");
        // HexToWord parses "0102" as hex: 1 × 256 + 2 = 258.
        QCOMPARE(t.row(7).DisplayValue, "258");
        QCOMPARE(t.row(7).OnSet, "WordToHex()");
        QCOMPARE(t.row(7).Description, "note");
        QVERIFY(!t.row(7).Builtin);
        // Group rows and 0000 add no id.
        QCOMPARE(rig.tables.MainIdList(), QByteArray::fromHex("009101030104010501060107"));
    }

    // A CMDID that is no ParamId, or a device command's word, and a PVALUE that is no hex make
    // their row unusable: shown, but never read (no id) or written, and named by line and
    // column. Entry 0 stands on line 3; its CMDID text begins in column 20, its PVALUE in 48.
    void rowsRefusedWhenLoaded_data()
    {
        QTest::addColumn<QString>("cmdid");
        QTest::addColumn<QString>("pvalue");
        // An empty problem means the row must load usable; any other text is the expected start of
        // its message after the file path.
        QTest::addColumn<QString>("problem"); // empty: the row is usable
        QTest::newRow("four digits") << "0042"
                                     << "HEX:1F90"
                                     << "";
        // Lower-case hex digits in CMDID and PVALUE are accepted.
        QTest::newRow("lower case") << "00a1"
                                    << "HEX:1f90"
                                    << "";
        // A value with an odd number of digits is accepted.
        QTest::newRow("odd last digit") << "0042"
                                        << "HEX:1F9"
                                        << "";
        // Columns point at the offending character: the blank is the first CMDID character, at
        // column 20.
        QTest::newRow("blank for a zero") << " 091"
                                          << "HEX:03E7"
                                          << "第3行，第20列：参数号“ 091”不是四位十六进制数";
        // The fifth digit is the excess one, at 20 + 4 = 24.
        QTest::newRow("five digits") << "00421"
                                     << "HEX:01"
                                     << "第3行，第24列：参数号“00421”不是四位十六进制数";
        // Three digits are reported one past the last one: 20 + 3 = 23.
        QTest::newRow("three digits") << "042"
                                      << "HEX:01"
                                      << "第3行，第23列：参数号“042”不是四位十六进制数";
        QTest::newRow("restore defaults") << "E003"
                                          << "HEX:1234"
                                          << "第3行，第20列：参数号 E003 是设备命令字";
        // Device command words are refused whatever the case of their letters, and whether or not
        // GetCmd names them.
        QTest::newRow("channel select, lower case") << "e050"
                                                    << "HEX:01"
                                                    << "第3行，第20列：参数号 e050 是设备命令字";
        QTest::newRow("7000 family clock") << "700D"
                                           << "HEX:01"
                                           << "第3行，第20列：参数号 700D 是设备命令字";
        QTest::newRow("the script's reset word") << "0030"
                                                 << "HEX:01"
                                                 << "第3行，第20列：参数号 0030 是设备命令字";
        // PVALUE starts at column 48, so the letter O, eighth in "HEX:1F9O", is at 48 + 7 = 55.
        QTest::newRow("letter O in the value") << "0042"
                                               << "HEX:1F9O"
                                               << "第3行，第55列：参数值“HEX:1F9O”含有非十六进制字符";
        QTest::newRow("bad odd last character")
            << "0042"
            << "HEX:1F9" + QString("Z") << "第3行，第55列：参数值“HEX:1F9Z”含有非十六进制字符";
    }
    void rowsRefusedWhenLoaded()
    {
        QFETCH(QString, cmdid);
        QFETCH(QString, pvalue);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        ParamRig rig;
        // Replaces GetCmd so that CMD_RESET yields 0030 and every other name yields E000. Row
        // "0030" is then refused as the script's reset word.
        rig.script.evaluate("GetCmd = function (name) { return name == 'CMD_RESET' ? '0030' : 'E000'; }");
        const QString path = writeGbk(dir, "m.txt", mainFile({}, {entry(cmdid, "a", pvalue)}));
        const DefinitionLoadResult result = OpenDefinitionFile(rig.ctx, path, dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        // Refused rows still appear in the table with their caption.
        QCOMPARE(captions(rig.tables.main), QStringList{cmdid});
        const ParamRow &row = rig.tables.main.row(0);
        QCOMPARE(row.Unusable, !problem.isEmpty());
        QCOMPARE(rig.tables.MainIdList().isEmpty(), !problem.isEmpty());
        // findForDecode returns row 0 only for a usable row. A refused row cannot be matched by a
        // reply.
        QCOMPARE(rig.tables.main.findForDecode(cmdid) == 0, problem.isEmpty());
        if (problem.isEmpty()) {
            QCOMPARE(result.rowProblems, QStringList());
        } else {
            QCOMPARE(result.rowProblems.size(), 1);
            // startsWith allows further text after the expected message.
            QVERIFY2(result.rowProblems.first().startsWith("参数文件 " + path + " " + problem),
                     qPrintable(result.rowProblems.first()));
            QCOMPARE(row.DisplayValue, QString());
            // RowWriteBytes yields nothing for a refused row, so it cannot be written.
            QVERIFY(!RowWriteBytes(row));
        }
    }

    // A CMDID given again is named with both lines, in the main and the extended file; the
    // rows stay usable (each is written by its own position).
    void repeatedIdsNamedWithBothLines()
    {
        QTemporaryDir dir;
        const QStringList entries{entry("0042", "a", "HEX:01"), entry("0041", "b", "HEX:02"),
                                  entry("0042", "c", "HEX:03")};
        const QString ext = writeGbk(dir, "ext.txt", mainFile({}, entries));
        ParamRig rig;
        const QString path = writeGbk(dir, "m.txt", mainFile({R"("ExParamFile": "ext.txt")"}, entries));
        const DefinitionLoadResult result = OpenDefinitionFile(rig.ctx, path, dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        // The main file's entries stand one line lower, below its ExParamFile.
        QCOMPARE(result.rowProblems,
                 (QStringList{"参数文件 " + path + " 第4行和第6行的参数号都是 0042，参数号重复",
                              "参数文件 " + ext + " 第3行和第5行的参数号都是 0042，参数号重复"}));
        // Both copies of 0042 stay in the table, in file order.
        QCOMPARE(captions(rig.tables.main), (QStringList{"0042", "0041", "0042"}));
        QVERIFY(!rig.tables.main.row(2).Unusable);
    }

    void brokenEntryEndsTheEntries_data()
    {
        QTest::addColumn<QString>("broken");
        // An ONLIST that is cut off mid-array fails to parse.
        QTest::newRow("list not JSON") << entry("0002", "b", "HEX:01", "[[\"a\",");
        // The label list has two entries but the hex list only one.
        QTest::newRow("hex list too short") << entry("0002", "b", "HEX:02", R"([["a","b"],["01"]])");
        // ONGET calls a function the script does not define, so evaluating it fails.
        QTest::newRow("script cannot evaluate") << entry("0002", "b", "HEX:01", "", "noSuchFunction()");
    }
    void brokenEntryEndsTheEntries()
    {
        QFETCH(QString, broken);
        QTemporaryDir dir;
        // The broken entry is second, so only the first entry should survive in each file.
        const QStringList entries{entry("0001", "a", "HEX:01"), broken, entry("0003", "c", "HEX:01")};
        writeGbk(dir, "ext.txt", mainFile({}, entries));
        ParamRig rig;
        const DefinitionLoadResult result = OpenDefinitionFile(
            rig.ctx, writeGbk(dir, "m.txt", mainFile({R"("ExParamFile": "ext.txt")"}, entries)), dir.path());
        // A broken entry truncates the table but does not fail the load.
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(captions(rig.tables.main), QStringList{"0001"});
        QCOMPARE(captions(rig.tables.ext), QStringList{"0001"});
        QCOMPARE(rig.tables.MainIdList(), QByteArray::fromHex("0001"));
        QCOMPARE(rig.tables.ExtIdList(), QByteArray::fromHex("0001"));
        // tcpConfigIP is set but empty, which shows the load ran to its end. Compare the failed
        // load in unreadableOrBrokenFiles, where it stays unset.
        QCOMPARE(result.tcpConfigIP, std::optional<QString>(QString()));
    }

    void channels_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<int>("mainChannel");
        QTest::addColumn<int>("activeChannel");
        QTest::addColumn<bool>("tabVisible");
        QTest::addColumn<int>("extRows");
        // ExParamChannel sets both channels, and the extended file is read.
        QTest::newRow("channel 2") << QStringList{R"("ExParamFile": "ext.txt")", R"("ExParamChannel": 2)"}
                                   << 2 << 2 << true << 1;
        // With no ExParamChannel, both channels are 0, but the extended file is still read.
        QTest::newRow("no channel") << QStringList{R"("ExParamFile": "ext.txt")"} << 0 << 0 << true << 1;
        // A blank file name hides the tab and reads nothing. The main channel still takes 3, and
        // the active channel is -1.
        QTest::newRow("blank file name")
            << QStringList{R"("ExParamFile": "  ")", R"("ExParamChannel": 3)"} << 3 << -1 << false << 0;
        // With no ExParamFile at all, the main channel is 1 despite ExParamChannel 3.
        QTest::newRow("no extended file") << QStringList{R"("ExParamChannel": 3)"} << 1 << -1 << false << 0;
    }
    void channels()
    {
        QFETCH(QStringList, members);
        QFETCH(int, mainChannel);
        QFETCH(int, activeChannel);
        QFETCH(bool, tabVisible);
        QFETCH(int, extRows);
        QTemporaryDir dir;
        // ext.txt is present in every case, so only the main file's members decide whether it is
        // read.
        writeGbk(dir, "ext.txt", mainFile({}, {entry("0201", "x", "HEX:")}));
        ParamRig rig;
        const DefinitionLoadResult result =
            OpenDefinitionFile(rig.ctx, writeGbk(dir, "m.txt", mainFile(members, {})), dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(rig.state.MainChannel, mainChannel);
        QCOMPARE(rig.state.ActiveChannel, activeChannel);
        QCOMPARE(rig.state.ExtendedTabVisible, tabVisible);
        QCOMPARE(result.extendedTabVisible, std::optional<bool>(tabVisible));
        QCOMPARE(rig.tables.ext.size(), extRows);
    }

    void loadingTwiceKeepsOneCopy()
    {
        QTemporaryDir dir;
        writeGbk(dir, "ext.txt", mainFile({}, {entry("0201", "x", "HEX:")}));
        const QString path =
            writeGbk(dir, "m.txt", mainFile({R"("ExParamFile": "ext.txt")"}, {entry("0101", "a", "HEX:")}));
        ParamRig rig;
        OpenDefinitionFile(rig.ctx, path, dir.path());
        // A second load replaces both tables and both id lists instead of appending to them.
        OpenDefinitionFile(rig.ctx, path, dir.path());
        QCOMPARE(rig.tables.main.size(), 1);
        QCOMPARE(rig.tables.ext.size(), 1);
        QCOMPARE(rig.tables.MainIdList(), QByteArray::fromHex("0101"));
        QCOMPARE(rig.tables.ExtIdList(), QByteArray::fromHex("0201"));
    }

    void windowEffects()
    {
        QTemporaryDir dir;
        ParamRig rig;
        DefinitionLoadResult result = OpenDefinitionFile(
            rig.ctx,
            writeGbk(dir, "a.txt",
                     mainFile({R"("Title": "A")", R"("Comport": "/dev/ttyS1")", R"("Baudrate": "76800")",
                               R"("ComOption": "7E2")", R"("TcpConfigIP": "10.0.0.9")"},
                              {})),
            dir.path());
        QVERIFY(result.ok);
        // The window title is a fixed prefix followed by the file's Title.
        QCOMPARE(result.windowTitle, "参数配置程序 A");
        QCOMPARE(result.comport, "/dev/ttyS1");
        QCOMPARE(result.baudrate, "76800");
        QCOMPARE(result.comOption, "7E2");
        QCOMPARE(result.tcpConfigIP, std::optional<QString>("10.0.0.9"));
        // A TcpConfigIP member shows the TCP group and hides the signal button.
        QVERIFY(result.tcpGroupVisible());
        QVERIFY(!result.signalButtonVisible());

        // The same rig loads a file with only "{}". It loads fine, with no Params, and clears the
        // title and port left by the first file.
        result = OpenDefinitionFile(rig.ctx, writeGbk(dir, "b.txt", "{}"), dir.path());
        QVERIFY(result.ok);
        QCOMPARE(result.windowTitle, "");
        QCOMPARE(result.comport, "");
        QVERIFY(!result.tcpGroupVisible());
        // With no TcpConfigIP, the visibility of the group and the button is reversed.
        QVERIFY(result.signalButtonVisible());
    }

    void lenientFileWithGbkText()
    {
        QTemporaryDir dir;
        // The text has a leading line comment, a block comment, a raw tab and a raw newline inside
        // strings, trailing commas, and Params as an array.
        const QString text = QStringLiteral(
            "// 参数文件\n{\n \"Title\": \"标题\ttab\",\n \"Params\": [\n"
            "  {\"CMDID\": \"0101\", \"PNAME\": \"设备\n名称\", \"PVALUE\": \"HEX:\", /* x */},\n"
            "  {\"CMDID\": \"0102\", \"PNAME\": \"第二\", \"PVALUE\": \"HEX:\"},\n ],\n}\n");
        ParamRig rig;
        const DefinitionLoadResult result =
            OpenDefinitionFile(rig.ctx, writeGbk(dir, "m.txt", text), dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        // The raw tab inside the Title string is kept as it is.
        QCOMPARE(result.windowTitle, "参数配置程序 标题\ttab");
        QCOMPARE(captions(rig.tables.main), (QStringList{"0101", "0102"}));
        // The raw newline inside PNAME is kept in the row name.
        QCOMPARE(rig.tables.main.row(0).Name, "设备\n名称");
    }

    void unreadableOrBrokenFiles()
    {
        QTemporaryDir dir;
        ParamRig rig;
        OpenDefinitionFile(rig.ctx, writeGbk(dir, "good.txt", mainFile({}, {entry("0101", "a", "HEX:")})),
                           dir.path());
        QVERIFY(rig.store.mainDocument);

        DefinitionLoadResult result =
            OpenDefinitionFile(rig.ctx, writeGbk(dir, "bad.txt", "{\n\"a\": 1\n\"b\": 2}"), dir.path());
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains("第3行，第1列"), qPrintable(result.error));
        // A failed load drops the document and rows of the earlier good file.
        QVERIFY(!rig.store.mainDocument);
        QCOMPARE(rig.tables.main.size(), 0);

        result = OpenDefinitionFile(rig.ctx, dir.filePath("missing.txt"), dir.path());
        QVERIFY(!result.ok);
        QVERIFY(result.error.contains("missing.txt"));

        // A top-level array is refused as a main file.
        result = OpenDefinitionFile(rig.ctx, writeGbk(dir, "array.txt", "[1]"), dir.path());
        QVERIFY(!result.ok);

        // A broken extended file stops the load after the tab was shown; the TCP group is left alone.
        writeGbk(dir, "badext.txt", "{\"Params\": {,}}");
        result = OpenDefinitionFile(
            rig.ctx,
            writeGbk(dir, "m.txt",
                     mainFile({R"("ExParamFile": "badext.txt")", R"("TcpConfigIP": "1.2.3.4")"},
                              {entry("0101", "a", "HEX:")})),
            dir.path());
        QVERIFY(!result.ok);
        QVERIFY(result.error.contains("badext.txt"));
        // The tab was already shown when the extended file failed, but tcpConfigIP stays unset and
        // the main file's row stays loaded.
        QCOMPARE(result.extendedTabVisible, std::optional<bool>(true));
        QVERIFY(!result.tcpConfigIP);
        QCOMPARE(rig.tables.main.size(), 1);
    }

    // Only regular files of a sane size are read: a FIFO would block in open() for ever, a
    // device or a huge file would eat memory. Main and extended files share the reader.
    void refusesWhatIsNoDefinitionFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asExtended");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fifo") << "fifo" << false << "不是普通文件";
        QTest::newRow("fifo as extended file") << "fifo" << true << "不是普通文件";
        QTest::newRow("directory") << "dir" << false << "不是普通文件";
        QTest::newRow("one byte over 64 MiB") << "huge" << false << "64 MiB";
        QTest::newRow("huge extended file") << "huge" << true << "64 MiB";
    }
    void refusesWhatIsNoDefinitionFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asExtended);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString odd = dir.filePath("odd.txt");
        if (kind == "fifo") {
            // mkfifo comes from sys/stat.h. A reader that opened this path would wait for a
            // writer.
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        } else if (kind == "dir") {
            QVERIFY(QDir(dir.path()).mkdir("odd.txt"));
        } else {
            QFile file(odd); // sparse: no 64 MiB are written
            // Resizing to one byte over MaxConfigFileBytes makes a sparse file, so the limit is
            // tested without writing the data.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(MaxConfigFileBytes + 1));
        }
        // As an extended file, odd.txt is named by a good main file. That file's row stays loaded,
        // as checked at the end of this test.
        const QString path =
            asExtended ? writeGbk(dir, "m.txt",
                                  mainFile({R"("ExParamFile": "odd.txt")"}, {entry("0101", "a", "HEX:")}))
                       : odd;
        ParamRig rig;
        const DefinitionLoadResult result = OpenDefinitionFile(rig.ctx, path, dir.path());
        QVERIFY(!result.ok);
        // The error names the refused path and the reason: either that it is not a regular file,
        // or the 64 MiB limit.
        QVERIFY2(result.error.contains(odd) && result.error.contains(reason), qPrintable(result.error));
        QCOMPARE(rig.tables.main.size(), asExtended ? 1 : 0);
    }

    // Editors on a technician's PC may save UTF-8 with a byte-order mark; saving stays GBK.
    void utf8WithByteOrderMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("bom.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The BOM bytes come before UTF-8 text. The title and the name must still decode as
        // Chinese rather than as GBK garbage.
        file.write("\xEF\xBB\xBF" +
                   mainFile({R"("Title": "标题")"}, {entry("0101", "设备名称", "HEX:")}).toUtf8());
        file.close();

        ParamRig rig;
        const DefinitionLoadResult result = OpenDefinitionFile(rig.ctx, path, dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.windowTitle, "参数配置程序 标题");
        QCOMPARE(rig.tables.main.row(0).Name, "设备名称");

        // SaveLinkSettings rewrites the file that was loaded.
        QVERIFY(SaveLinkSettings(rig.store, "/dev/ttyS0", "9600", "8N1"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // The rewritten file has no BOM, and the name is stored as GBK bytes.
        QVERIFY(!saved.startsWith("\xEF\xBB\xBF"));
        QVERIFY(saved.contains(toGbk("设备名称")));
    }

    // The extended file is looked for in the working directory first, then beside the main file.
    void extendedFileBesideTheMainFile()
    {
        QTemporaryDir dir;
        QTemporaryDir work;
        writeGbk(dir, "ext.txt", mainFile({}, {entry("0201", "beside", "HEX:")}));
        const QString path = writeGbk(dir, "m.txt", mainFile({R"("ExParamFile": "ext.txt")"}, {}));
        const QString previous = QDir::currentPath();
        // The working directory is an empty folder, so ext.txt is found only beside the main file.
        QDir::setCurrent(work.path());
        ParamRig rig;
        DefinitionLoadResult result = OpenDefinitionFile(rig.ctx, path, dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(rig.tables.ext.row(0).Name, "beside");

        // A copy in the working directory now takes precedence over the one beside the main file.
        writeGbk(work, "ext.txt", mainFile({}, {entry("0201", "working", "HEX:")}));
        result = OpenDefinitionFile(rig.ctx, path, dir.path());
        // The old directory is restored before comparing, so a failed check cannot leave the
        // process elsewhere.
        QDir::setCurrent(previous);
        QCOMPARE(rig.tables.ext.row(0).Name, "working");
    }

    void lastFileLog()
    {
        QTemporaryDir dir;
        const QString path = writeGbk(dir, "中文.txt", mainFile({}, {entry("0101", "a", "HEX:")}));
        {
            ParamRig rig;
            // With no lastfile.log in the directory, ReloadLastFile gives no result.
            QVERIFY(!ReloadLastFile(rig.ctx, dir.path())); // no lastfile.log yet
            // A successful open records its path in lastfile.log. The block then destroys this rig
            // before a fresh one reloads.
            OpenDefinitionFile(rig.ctx, path, dir.path());
        }
        QCOMPARE(ReadLastFile(dir.path()), std::optional<QString>(path));
        ParamRig rig;
        const auto reloaded = ReloadLastFile(rig.ctx, dir.path());
        QVERIFY(reloaded && reloaded->ok);
        QCOMPARE(rig.store.currentPath, path);
        QCOMPARE(rig.tables.main.size(), 1);
        // The rig already has a file open, so ReloadLastFile does nothing.
        QVERIFY(!ReloadLastFile(rig.ctx, dir.path())); // a file is open already
    }

    // lastfile.log holds any path the file system holds: GBK text, or UTF-8 after a byte-order
    // mark when GBK lacks a character of it.
    void lastFileLogHoldsAnyPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("gbk");
        // The euro sign has a GBK byte, so this path is stored as GBK.
        QTest::newRow("Chinese") << "中文€.txt" << true;
        // A character beyond the BMP has no GBK code, so this path is stored as UTF-8.
        QTest::newRow("beyond the BMP") << "𠮷.txt" << false;
        QTest::newRow("a letter GBK lacks") << "ÿ.txt" << false;
    }
    void lastFileLogHoldsAnyPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, gbk);
        QTemporaryDir dir;
        const QString path = writeGbk(dir, name, mainFile({}, {entry("0101", "a", "HEX:")}));
        ParamRig rig;
        QVERIFY(OpenDefinitionFile(rig.ctx, path, dir.path()).ok);
        QFile log(LastFileLogPath(dir.path()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The path is written with a CRLF, either as exact GBK or as a BOM followed by UTF-8.
        QCOMPARE(log.readAll(), gbk ? *toGbkExact(path + "\r\n") : "\xEF\xBB\xBF" + (path + "\r\n").toUtf8());
        QCOMPARE(ReadLastFile(dir.path()), std::optional<QString>(path));
    }

    // lastfile.log is read as every configuration file is: what is no regular file, or far
    // too large for one path, is not read (a FIFO would block the start for ever).
    void lastFileLogThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "dir";
        QTest::newRow("huge") << "huge";
    }
    void lastFileLogThatIsNoFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString log = LastFileLogPath(dir.path());
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        } else if (kind == "dir") {
            QVERIFY(QDir(dir.path()).mkdir("lastfile.log"));
        } else {
            QFile file(log); // sparse
            // Exactly MaxConfigFileBytes is already refused here. The definition-file test needs
            // one byte more.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(MaxConfigFileBytes));
        }
        // ReadLastFile gives no path and the reload opens nothing.
        QCOMPARE(ReadLastFile(dir.path()), std::nullopt);
        ParamRig rig;
        QVERIFY(!ReloadLastFile(rig.ctx, dir.path()));
    }

    // Saving writes a file that loads to the same rows, and opening the port stores its keys.
    void savedDocumentLoadsTheSame()
    {
        QTemporaryDir dir;
        // The row named "名称/1" checks slash escaping. The tab in the last name and the group row
        // check that those fields survive a save.
        const QStringList entries{entry("", "组", ""),
                                  entry("0101", "名称/1", "HEX:4142", "", "GetStr()", "SetStr()"),
                                  entry("0102", "开关", "HEX:00", R"([["开","关"],["01","00"]])"),
                                  entry("0103", "tab\there", "HEX:41200000", "", "GetFloat()")};
        // Buttons is a member the loader does not turn into rows. It must survive the save.
        const QString path = writeGbk(dir, "m.txt", mainFile({R"("Buttons": [{"BNAME": "b"}])"}, entries));
        ParamRig first;
        OpenDefinitionFile(first.ctx, path, dir.path());

        QVERIFY(SaveLinkSettings(first.store, "/dev/ttyUSB1", "9600", "8E1"));
        const QByteArray saved = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Every line break in the saved text is CRLF, with no blank lines, and the text ends with
        // the closing brace and CRLF.
        QVERIFY(saved.endsWith("}\r\n"));
        QVERIFY(!saved.contains("\n\n") && saved.count('\n') == saved.count("\r\n"));
        // The slash in "名称/1" is written escaped as \/.
        QVERIFY(saved.contains("\\/"));

        ParamRig second;
        const DefinitionLoadResult result = OpenDefinitionFile(second.ctx, path, dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.comport, "/dev/ttyUSB1");
        QCOMPARE(result.baudrate, "9600");
        QCOMPARE(result.comOption, "8E1");
        // A second rig reloads the saved file. Each row must match the first load in caption,
        // name, value, display and list.
        QCOMPARE(second.tables.main.size(), first.tables.main.size());
        for (int i = 0; i < first.tables.main.size(); ++i) {
            const ParamRow &a = first.tables.main.row(i);
            const ParamRow &b = second.tables.main.row(i);
            QCOMPARE(b.Caption, a.Caption);
            QCOMPARE(b.Name, a.Name);
            QCOMPARE(b.HexValue, a.HexValue);
            QCOMPARE(b.DisplayValue, a.DisplayValue);
            QCOMPARE(b.OnList, a.OnList);
        }
        // The Buttons member comes back as compact JSON text.
        QCOMPARE(MemberText(*second.store.mainDocument, "Buttons"), R"([{"BNAME":"b"}])");

        ParamRig none;
        // A store with no document loaded has nothing to save, so SaveLinkSettings fails.
        QVERIFY(!SaveLinkSettings(none.store, "x", "y", "z"));
    }

    // With the shipped script a text value shows the same after loading a saved file as after
    // a read: the script's GetStr() decodes GBK as the program does.
    void readAndReloadShowTheSameText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("Chinese") << toGbk("中文测试");
        // The literal is split so that \x80 does not absorb the following digits into one hex
        // escape.
        QTest::newRow("euro sign") << QByteArray("\x80"
                                                 "100");
        // These bytes do not form valid GBK text. Reading and reloading must still agree on how
        // they show.
        QTest::newRow("bytes that are no GBK text") << QByteArray("a\xFF\xB0");
    }
    void readAndReloadShowTheSameText()
    {
        QFETCH(QByteArray, value);
        const QDir examples(qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples");
        ParamRig rig;
        // The shipped script replaces the test script's helpers, GetStr among them.
        QVERIFY(rig.script.LoadScript(examples.filePath("script.js")));
        rig.mainCurrent();
        // Adds the row as a file load would, with the value's hex in upper case and GetStr() as
        // its script. The display it gets is the one a reload shows.
        AddFileRow(
            rig.script, rig.tables.main,
            {"0101", "name", "HEX:" + QString::fromLatin1(value.toHex().toUpper()), "", "", "GetStr()", ""});
        const QString reloaded = rig.tables.main.row(0).DisplayValue;

        // Decodes the same bytes as a device reply for id 0x0101 into the same row.
        DecodeParam(rig.ex, rig.tables, 0x0101, value);
        QCOMPARE(rig.tables.main.row(0).DisplayValue, reloaded);
        // Both paths must also agree with the program's own GBK decoding.
        QCOMPARE(reloaded, fromGbk(value));
    }

    // The shipped examples load with the shipped script and are strict JSON under their GBK.
    void examplesLoad()
    {
        const QDir examples(qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples");
        for (const char *name : {"main.txt", "ext.txt"}) {
            QFile file(examples.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A strict parse with exceptions off; is_discarded reports invalid JSON.
            QVERIFY(!Json::parse(fromGbk(file.readAll()).toStdString(), nullptr, false).is_discarded());
        }
        ParamRig rig;
        QVERIFY(rig.script.LoadScript(examples.filePath("script.js")));
        const QString previous = QDir::currentPath();
        // The working directory is set to the examples folder, so the main file's extended file is
        // found there, as extendedFileBesideTheMainFile shows.
        QDir::setCurrent(examples.path());
        DefinitionLoadResult result = LoadDefinitionFile(rig.ctx, examples.filePath("main.txt"));
        QDir::setCurrent(previous);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.comport, "/tmp/dtusim");
        QVERIFY(rig.tables.main.size() >= 10);
        QVERIFY(rig.tables.ext.size() >= 3);
        // Every non-group row whose value is longer than "HEX:" has a display, so each of its
        // scripts or lists decoded it.
        for (const ParamRow &r : rig.tables.main.rows())
            if (!r.isGroup() && r.HexValue.size() > 4)
                QVERIFY2(!r.DisplayValue.isEmpty(), qPrintable(r.Caption));
        // The shipped script maps CMD_GETPARAM to E000, the same word the test script uses.
        QCOMPARE(rig.script.GetCmd("CMD_GETPARAM"), "E000");
    }
};

// Runs the suite with a non-GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestDefinitionFile)
#include "test_definitionfile.moc"
