// What dtuctl checks of a write before anything is sent: every value against its row's editor
// and codec (one refusal and nothing is applied), and a table with a row to write at all.

#include "inprocessrun.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{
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

    QString write(const QString &name, const QByteArray &text)
    {
        QFile file(scratch.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        write("empty.txt", R"({"Params":{}})");
        write("one.txt", R"json({"Params":{"0":{"CMDID":"0030","PNAME":"ID","PVALUE":"HEX:3132333435363738",
            "ONLIST":"Length=8","ONGET":"GetStr()","ONSET":"SetStr()","PNOTE":""}}})json");
    }

    // Every row is checked before any is changed: a bad one ends the run with exit 2, the
    // table as it was and nothing pending.
    void valuesRefusedBeforeWriting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown ID after a good row")
            << QStringList{"write", "0030=ABCDEFGH", "9999=1"} << "unknown ID 9999";
        QTest::newRow("character outside the mask")
            << QStringList{"write", "0042=80a"} << "holds a character outside";
        QTest::newRow("no such list item") << QStringList{"write", "0040=FTP"} << "is not one of";
        QTest::newRow("too long") << QStringList{"write", "0030=123456789"} << "longer than 8";
        QTest::newRow("typed codec refuses")
            << QStringList{"--builtin", "write", "0035=300.1.1.1"} << "not a valid value";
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
        const QStringList before = hexValues(s.core.currentTable());
        QVERIFY(!before.isEmpty());

        const InProcessRun run = Ended(s, RunWrite(s));

        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("invalid-value"));
        QVERIFY2(run.result().contains(message), qPrintable(run.result()));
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
        arguments.replaceInStrings(QRegularExpression("^EMPTY$"), scratch.filePath("empty.txt"));
        arguments.replaceInStrings(QRegularExpression("^ONE$"), scratch.filePath("one.txt"));
        arguments.replaceInStrings(QRegularExpression("^REPORT$"), scratch.filePath("nothing.csv"));
        const InProcessRun run =
            RunInProcess(arguments + QStringList{"--script", examplesFolder() + "/script.js"});
        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("nothing-to-write"));
        QVERIFY2(run.result().startsWith("[参数设置失败，参数表中没有可写入的参数！]"),
                 qPrintable(run.result()));
        const QString written = arguments.contains("batch") ? "units" : "rows";
        QCOMPARE(run.field(written.toUtf8().constData()), QString("[]"));
        QVERIFY(!QFile::exists(scratch.filePath("nothing.csv")));
    }
};

QTEST_GUILESS_MAIN(TestWriteChecks)
#include "test_writechecks.moc"
