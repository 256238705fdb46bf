// What dtuctl checks of a write before anything is sent: every value against its row's editor
// and codec (one refusal and nothing is applied), and a table with a row to write at all.

#include "inprocessrun.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{
// Collects each row's HexValue in row order; a null table gives an empty list, which the caller
// rejects through !before.isEmpty().
QStringList hexValues(const ParamTable *table)
{
    QStringList values;
    if (table)
        for (const ParamRow &row : table->rows())
            values << row.HexValue;
    return values;
}
} // namespace

class TestWriteChecks : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;

    // Writes a fixture into scratch and returns its full path. qFatal stops the whole test binary,
    // because every later check depends on these files.
    QString write(const QString &name, const QByteArray &text)
    {
        QFile file(scratch.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

private Q_SLOTS:
    // Runs once before all test functions. scratch is a member, so the files stay in place for
    // every test and are removed with the object.
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        // No rows at all, so there is nothing to write.
        write("empty.txt", R"({"Params":{}})");
        // A single row 0030; the clone case that skips 0030 is left with no row to write.
        write("one.txt", R"json({"Params":{"0":{"CMDID":"0030","PNAME":"ID","PVALUE":"HEX:3132333435363738",
            "ONLIST":"Length=8","ONGET":"GetStr()","ONSET":"SetStr()","PNOTE":""}}})json");
        // Line 2 holds a value with the letter O for a zero, at column 50.
        write("badvalue.txt", R"json({"Params":{
"0":{"CMDID":"0041","PNAME":"a","PVALUE":"HEX:1F9O","ONLIST":"","ONGET":"","ONSET":"","PNOTE":""},
"1":{"CMDID":"0042","PNAME":"b","PVALUE":"HEX:1F90","ONLIST":"","ONGET":"","ONSET":"","PNOTE":""}
}})json");
        write("repeated.txt", R"json({"Params":{
"0":{"CMDID":"0042","PNAME":"a","PVALUE":"HEX:1F90","ONLIST":"","ONGET":"","ONSET":"","PNOTE":""},
"1":{"CMDID":"0041","PNAME":"b","PVALUE":"HEX:1F91","ONLIST":"","ONGET":"","ONSET":"","PNOTE":""},
"2":{"CMDID":"0042","PNAME":"c","PVALUE":"HEX:1F92","ONLIST":"","ONGET":"","ONSET":"","PNOTE":""}
}})json");
        write("command.txt", R"json({"Params":{
"0":{"CMDID":"0042","PNAME":"a","PVALUE":"HEX:1F90","ONLIST":"","ONGET":"","ONSET":"","PNOTE":""},
"1":{"CMDID":"E003","PNAME":"b","PVALUE":"HEX:1234","ONLIST":"","ONGET":"","ONSET":"","PNOTE":""}
}})json");
        // Values whose encoding gives no hex: an OnSet result and a list value.
        // With an extended file, so that loading makes the main table current without a link.
        write("nothex-ext.txt", R"({"Params":{}})");
        // Row 0050's ONSET puts a character in front of the input, so 77 becomes Q77. Row 0051's
        // list maps on to 0G. Neither result is hex.
        write("nothex.txt", R"json({"ExParamFile":"nothex-ext.txt","ExParamChannel":1,"Params":{
"0":{"CMDID":"0050","PNAME":"a","PVALUE":"HEX:0077","ONLIST":"","ONGET":"","ONSET":"String.fromCharCode(81)+ascinput","PNOTE":""},
"1":{"CMDID":"0051","PNAME":"b","PVALUE":"HEX:00","ONLIST":[["on","off"],["0G","00"]],"ONGET":"","ONSET":"","PNOTE":""}
}})json");
    }

    // Every row is checked before any is changed: a bad one ends the run with exit 2, the
    // table as it was and nothing pending.
    void valuesRefusedBeforeWriting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // The first assignment is valid, so this case shows that a later unknown ID stops the
        // whole write and does not leave a partial one.
        QTest::newRow("unknown ID after a good row")
            << QStringList{"write", "0030=ABCDEFGH", "9999=1"} << "unknown ID 9999";
        QTest::newRow("character outside the mask")
            << QStringList{"write", "0042=80a"} << "holds a character outside";
        QTest::newRow("no such list item") << QStringList{"write", "0040=FTP"} << "is not one of";
        QTest::newRow("too long") << QStringList{"write", "0030=123456789"} << "longer than 8";
        QTest::newRow("typed codec refuses")
            << QStringList{"--builtin", "write", "0035=300.1.1.1"} << "not a valid value";
        // The same ID 0091 is refused as protected with the example files, but as unknown with
        // --builtin, so the refusal depends on the table in use.
        QTest::newRow("protected row") << QStringList{"write", "0091=123456"} << "protected";
        QTest::newRow("the catalogue has no 0091")
            << QStringList{"--builtin", "write", "0091=123456"} << "unknown ID 0091";
    }
    void valuesRefusedBeforeWriting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliParse parse = ParseCommandLine(QStringList{"-s", NoPort} + exampleFiles() + arguments);
        QVERIFY2(parse.options, qPrintable(parse.error));
        CliSession s(*parse.options);
        const CapturedStream err(stderr);
        QCOMPARE(s.loadScript(), int(ExitOk));
        QCOMPARE(s.loadDefinitions(), int(ExitOk));
        s.showTable();
        // Taken after loading, so the comparison at the end shows the refused write left every
        // row's hex as loaded.
        const QStringList before = hexValues(s.core.currentTable());
        QVERIFY(!before.isEmpty());

        const InProcessRun run = Ended(s, RunWrite(s));

        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("invalid-value"));
        QVERIFY2(run.result().contains(message), qPrintable(run.result()));
        // Every write result text begins with this prefix, so its absence from stderr means no row
        // result was printed.
        QVERIFY(!err.text().contains("[参数设置"));
        QCOMPARE(run.field("rows"), QString("[]"));
        QCOMPARE(s.core.pendingWrites(), QStringList());
        QCOMPARE(hexValues(s.core.currentTable()), before);
    }

    // A table with no row to write fails write-all, clone and batch before the link opens
    // (the port does not exist) and before any unit.
    void nothingToWrite_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("write-all") << QStringList{"-s", NoPort, "-d", "EMPTY", "write-all"};
        QTest::newRow("clone") << QStringList{"-s", NoPort, "clone", "--from-file", "EMPTY"};
        QTest::newRow("clone, every row skipped")
            << QStringList{"-s", NoPort, "clone", "--from-file", "ONE", "--skip", "0030"};
        QTest::newRow("batch") << QStringList{"batch", "--ports",  NoPort,  "--defs",
                                              "EMPTY", "--report", "REPORT"};
    }
    void nothingToWrite()
    {
        QFETCH(QStringList, arguments);
        // The ^ and $ anchors replace only an argument that is exactly the placeholder; any other
        // argument containing the word is left alone.
        arguments.replaceInStrings(QRegularExpression("^EMPTY$"), scratch.filePath("empty.txt"));
        arguments.replaceInStrings(QRegularExpression("^ONE$"), scratch.filePath("one.txt"));
        arguments.replaceInStrings(QRegularExpression("^REPORT$"), scratch.filePath("nothing.csv"));
        const InProcessRun run =
            RunInProcess(arguments + QStringList{"--script", examplesFolder() + "/script.js"});
        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("nothing-to-write"));
        QVERIFY2(run.result().startsWith("[参数设置失败，参数表中没有可写入的参数！]"),
                 qPrintable(run.result()));
        // batch reports per unit, while write-all and clone report per row, so the empty array is
        // looked for under the field that command fills.
        const QString written = arguments.contains("batch") ? "units" : "rows";
        QCOMPARE(run.field(written.toUtf8().constData()), QString("[]"));
        // The report path is checked as never created, so the refusal comes before batch writes
        // its report.
        QVERIFY(!QFile::exists(scratch.filePath("nothing.csv")));
    }

    // A file with a row the load refused, or with a CMDID given twice, is written by none of
    // the commands that write a file's values: exit 2 before the link opens (the port does not
    // exist), naming where.
    void fileRowsRefusedBeforeTheLink_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        const QString badValue = "第2行，第50列：参数值“HEX:1F9O”含有非十六进制字符";
        const QString repeated = "第2行和第4行的参数号都是 0042";
        const QString command = "第3行，第15列：参数号 E003 是设备命令字";
        QTest::newRow("write-all, bad value")
            << QStringList{"-s", NoPort, "-d", "BADVALUE", "write-all"} << badValue;
        QTest::newRow("write-all, repeated CMDID")
            << QStringList{"-s", NoPort, "-d", "REPEATED", "write-all"} << repeated;
        QTest::newRow("write-all, command word")
            << QStringList{"-s", NoPort, "-d", "COMMAND", "write-all"} << command;
        QTest::newRow("clone, repeated CMDID")
            << QStringList{"-s", NoPort, "clone", "--from-file", "REPEATED"} << repeated;
        QTest::newRow("apply, bad value") << QStringList{"-s", NoPort, "apply", "BADVALUE"} << badValue;
        QTest::newRow("apply, repeated CMDID") << QStringList{"-s", NoPort, "apply", "REPEATED"} << repeated;
        QTest::newRow("batch, bad value")
            << QStringList{"batch", "--ports", NoPort, "--defs", "BADVALUE", "--report", "REPORT"}
            << badValue;
        QTest::newRow("batch, repeated CMDID")
            << QStringList{"batch", "--ports", NoPort, "--defs", "REPEATED", "--report", "REPORT"}
            << repeated;
    }
    void fileRowsRefusedBeforeTheLink()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        arguments.replaceInStrings(QRegularExpression("^BADVALUE$"), scratch.filePath("badvalue.txt"));
        arguments.replaceInStrings(QRegularExpression("^REPEATED$"), scratch.filePath("repeated.txt"));
        arguments.replaceInStrings(QRegularExpression("^COMMAND$"), scratch.filePath("command.txt"));
        // refused.csv is asserted below never to exist: neither batch case gets far enough to
        // create it.
        arguments.replaceInStrings(QRegularExpression("^REPORT$"), scratch.filePath("refused.csv"));
        const InProcessRun run =
            RunInProcess(arguments + QStringList{"--script", examplesFolder() + "/script.js", "--json"});
        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("invalid-value"));
        QVERIFY2(run.result().contains(named), qPrintable(run.result()));
        // The location must appear both in the result text and in the problems field of the JSON.
        QVERIFY2(run.field("problems").contains(named), qPrintable(run.field("problems")));
        QVERIFY(!QFile::exists(scratch.filePath("refused.csv")));
    }

    // A text whose encoding is no hex is refused as a value the codec cannot take.
    void valuesEncodedAsNoHexRefused_data()
    {
        QTest::addColumn<QString>("assignment");
        // With its ONSET prefix, 77 is encoded as Q77.
        QTest::newRow("OnSet result Q77") << "0050=77";
        // The list maps on to 0G, which holds a G.
        QTest::newRow("list value 0G") << "0051=on";
    }
    void valuesEncodedAsNoHexRefused()
    {
        QFETCH(QString, assignment);
        const CliParse parse = ParseCommandLine({"-s", NoPort, "--script", examplesFolder() + "/script.js",
                                                 "-d", scratch.filePath("nothex.txt"), "write", assignment});
        QVERIFY2(parse.options, qPrintable(parse.error));
        CliSession s(*parse.options);
        const CapturedStream err(stderr);
        QCOMPARE(s.loadScript(), int(ExitOk));
        QCOMPARE(s.loadDefinitions(), int(ExitOk));
        s.showTable();

        const InProcessRun run = Ended(s, RunWrite(s));

        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("invalid-value"));
        QVERIFY2(run.result().contains("not a valid value"), qPrintable(run.result()));
        QCOMPARE(s.core.pendingWrites(), QStringList());
    }

    // send --hex takes hex digits, blanks and line breaks; anything else exits 2 before the
    // link opens, so nothing is sent.
    void sendHexRefusesWhatIsNotHex_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("data");
        // Commas are not among the hex digits, blanks and line breaks that send --hex accepts,
        // with or without --crc.
        QTest::newRow("commas") << QStringList{"--hex"} << "01,03,00,00,00,01";
        QTest::newRow("commas with a CRC") << QStringList{"--hex", "--crc"} << "01,03,00,00,00,01";
        // The x in each 0x prefix is no hex digit.
        QTest::newRow("0x prefixes") << QStringList{"--hex"} << "0x01 0x03";
        // --crc alone still needs hex input, so plain text is refused.
        QTest::newRow("CRC of text") << QStringList{"--crc"} << "hello";
    }
    void sendHexRefusesWhatIsNotHex()
    {
        QFETCH(QStringList, flags);
        QFETCH(QString, data);
        const InProcessRun run = RunInProcess(
            QStringList{"-s", NoPort, "--script", examplesFolder() + "/script.js", "--json", "send"} + flags +
            QStringList{"--", data});
        // Both checks are made on an in-process run whose port does not exist, so a refusal that
        // only came after the link would end with a different status.
        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("invalid-value"));
    }
};

QTEST_GUILESS_MAIN(TestWriteChecks)
#include "test_writechecks.moc"
