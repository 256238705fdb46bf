// dtuctl apply in the test's process against dtusim on a pseudo-terminal: a unit is read,
// compared with the file, and only the rows that differ are written (and read back).

#include "inprocessrun.h"
#include "schemacheck.h"
#include "support/dtusimprocess.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QStringList ids(const nlohmann::ordered_json &list, const char *key = nullptr)
{
    QStringList found;
    for (const auto &item : list)
        found << QString::fromStdString(key ? item.at(key).get<std::string>() : item.get<std::string>());
    return found;
}

// The ids of the write frames dtusim logged since seen (a count of its log's characters).
QStringList writeFrames(DtuSimProcess &sim, qsizetype *seen)
{
    QTest::qWait(100); // the last lines reach the pipe before the last reply; let them be read
    const QString log = sim.log();
    QStringList frames;
    static const QRegularExpression write("frame ([0-9A-F]{4}) \\(write parameter\\)");
    for (auto it = write.globalMatch(log.mid(*seen)); it.hasNext();)
        frames << it.next().captured(1);
    *seen = log.size();
    return frames;
}
} // namespace

class TestApply : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString equalFile;     // the example files as they are: what dtusim starts with
    QString wantedFile;    // another data-centre address (0041) and port (0042)
    QString wantedExt;     // the example main file, its extended file with another label (0204)
    QString protectedFile; // another value only in the protected row 0091

    // A copy of the example files in a folder of its own, the main file's hex values replaced.
    QString copyExamples(const QString &folder, const QList<QPair<QByteArray, QByteArray>> &mainChanges,
                         const QList<QPair<QByteArray, QByteArray>> &extChanges = {})
    {
        QDir().mkpath(scratch.filePath(folder));
        for (const auto &[name, changes] :
             {qMakePair(QString("main.txt"), mainChanges), qMakePair(QString("ext.txt"), extChanges)}) {
            QFile in(examplesFolder() + "/" + name);
            QFile out(scratch.filePath(folder + "/" + name));
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
                qFatal("cannot copy %s", qPrintable(name));
            QByteArray text = in.readAll();
            for (const auto &[from, to] : changes) {
                if (!text.contains(from))
                    qFatal("%s has no %s", qPrintable(name), from.constData());
                text.replace(from, to);
            }
            out.write(text);
        }
        return scratch.filePath(folder + "/main.txt");
    }

    // A unit as the example files describe it.
    static bool startUnit(DtuSimProcess &sim, const QStringList &faults = {})
    {
        QStringList arguments{"--pty", "--script", examplesFolder() + "/script.js", "--defs",
                              examplesFolder() + "/main.txt"};
        for (const QString &fault : faults)
            arguments << "--fault" << fault;
        return sim.start(arguments);
    }

    static InProcessRun apply(const DtuSimProcess &sim, const QString &file, const QStringList &more = {})
    {
        const InProcessRun run =
            RunInProcess(QStringList{"-s", sim.ptyPath, "--script", examplesFolder() + "/script.js", "--fast",
                                     "--json", "apply", file} +
                         more);
        static const SchemaCheck schema(qEnvironmentVariable("DTU_SOURCE_DIR") + "/docs/dtuctl.schema.json");
        const QString problem =
            schema.check(QJsonDocument::fromJson(QByteArray::fromStdString(run.object.dump())).object());
        if (!problem.isEmpty())
            qWarning("not of the schema: %s", qPrintable(problem));
        return problem.isEmpty() ? run : InProcessRun{};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        equalFile = copyExamples("equal", {});
        wantedFile = copyExamples("wanted", {{"\"HEX:3139322E3136382E312E3130\"", "\"HEX:31302E302E302E31\""},
                                             {"\"HEX:1F90\"", "\"HEX:1F91\""}});
        wantedExt = copyExamples("ext", {}, {{"\"HEX:544147\"", "\"HEX:4C494E45\""}});
        protectedFile = copyExamples("protected", {{"\"HEX:393038313732\"", "\"HEX:313131313131\""}});
    }

    // A unit that already holds the file's values is read, never written.
    void anEqualUnitIsOnlyRead()
    {
        DtuSimProcess sim;
        QVERIFY(startUnit(sim));
        qsizetype seen = 0;

        const InProcessRun run = apply(sim, equalFile);

        QCOMPARE(run.rc, int(ExitOk));
        QCOMPARE(run.code(), QString("ok"));
        QVERIFY2(run.result().startsWith("unchanged"), qPrintable(run.result()));
        QCOMPARE(run.object.at("check").get<bool>(), false);
        QCOMPARE(ids(run.object.at("changed")), QStringList());
        QVERIFY(run.object.at("compared").get<int>() >= 8);
        QCOMPARE(writeFrames(sim, &seen), QStringList());
    }

    // Two rows differ: exactly those are written and read back; a second run changes nothing.
    void writesOnlyTheRowsThatDiffer()
    {
        DtuSimProcess sim;
        QVERIFY(startUnit(sim));
        qsizetype seen = 0;

        const InProcessRun run = apply(sim, wantedFile);

        QCOMPARE(run.rc, int(ExitOk));
        QCOMPARE(ids(run.object.at("changed")), (QStringList{"0041", "0042"}));
        QCOMPARE(ids(run.object.at("differences"), "id"), (QStringList{"0041", "0042"}));
        QCOMPARE(run.object.at("differences").at(1).at("file").get<std::string>(), "HEX:1F91 (8081)");
        QCOMPARE(ids(run.object.at("rows"), "id"), (QStringList{"0041", "0042"}));
        QCOMPARE(ids(run.object.at("mismatched"), "id"), QStringList());
        QCOMPARE(writeFrames(sim, &seen), (QStringList{"0041", "0042"}));

        const InProcessRun again = apply(sim, wantedFile);
        QCOMPARE(again.rc, int(ExitOk));
        QCOMPARE(ids(again.object.at("changed")), QStringList());
        QCOMPARE(writeFrames(sim, &seen), QStringList());
    }

    // --check names the rows it would write and writes none of them.
    void checkWritesNothing()
    {
        DtuSimProcess sim;
        QVERIFY(startUnit(sim));
        qsizetype seen = 0;

        const InProcessRun run = apply(sim, wantedFile, {"--check"});

        QCOMPARE(run.rc, int(ExitOk));
        QCOMPARE(run.code(), QString("ok"));
        QCOMPARE(run.object.at("check").get<bool>(), true);
        QCOMPARE(ids(run.object.at("changed")), (QStringList{"0041", "0042"}));
        QCOMPARE(ids(run.object.at("rows"), "id"), QStringList());
        QVERIFY2(run.result().contains("0041, 0042"), qPrintable(run.result()));
        QCOMPARE(writeFrames(sim, &seen), QStringList());
        QCOMPARE(ids(apply(sim, wantedFile, {"--check"}).object.at("changed")),
                 (QStringList{"0041", "0042"}));
    }

    // How a unit that does not take a row, or that cannot be read, ends the run.
    void unitsThatDoNotTakeTheFile_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("written"); // the write frames the unit saw
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("a refused row, the other still written")
            << QStringList{"refuse-param 0041"} << QStringList{} << 1 << "refused"
            << QStringList{"0041", "0042"} << QStringList{"0042"};
        QTest::newRow("a row kept otherwise")
            << QStringList{"drop-param 0042"} << QStringList{} << 1 << "differs"
            << QStringList{"0041", "0042"} << QStringList{"0041", "0042"};
        QTest::newRow("a skipped row is left as it is") << QStringList{} << QStringList{"--skip", "0041"} << 0
                                                        << "ok" << QStringList{"0042"} << QStringList{"0042"};
        QTest::newRow("a refused row with --check")
            << QStringList{"refuse-param 0041"} << QStringList{"--check"} << 0 << "ok" << QStringList{}
            << QStringList{"0041", "0042"};
        QTest::newRow("a silent unit") << QStringList{"silent"} << QStringList{"--check"} << 1 << "no-reply"
                                       << QStringList{} << QStringList{};
    }
    void unitsThatDoNotTakeTheFile()
    {
        QFETCH(QStringList, faults);
        QFETCH(QStringList, options);
        QFETCH(int, rc);
        QFETCH(QString, code);
        QFETCH(QStringList, written);
        QFETCH(QStringList, changed);
        DtuSimProcess sim;
        QVERIFY(startUnit(sim, faults));
        qsizetype seen = 0;

        const InProcessRun run = apply(sim, wantedFile, options);

        QCOMPARE(run.rc, rc);
        QCOMPARE(run.code(), code);
        QCOMPARE(ids(run.object.at("changed")), changed);
        QCOMPARE(writeFrames(sim, &seen), written);
        if (code == "differs")
            QCOMPARE(ids(run.object.at("mismatched"), "id"), QStringList{"0042"});
    }

    // A row left out of the comparison is named with why and not counted: a file that differs
    // only in the protected row leaves the unit unchanged, and says that row was not compared.
    void rowsLeftOutAreNamed_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("leftOut"); // "ID reason", in the table's order
        QTest::newRow("the protected row") << QStringList{} << QStringList{"0091 protected"};
        QTest::newRow("and a skipped row")
            << QStringList{"--skip", "0030"} << QStringList{"0030 skipped", "0091 protected"};
    }
    void rowsLeftOutAreNamed()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, leftOut);
        DtuSimProcess sim;
        QVERIFY(startUnit(sim));
        qsizetype seen = 0;

        const InProcessRun run = apply(sim, protectedFile, options);

        QCOMPARE(run.rc, int(ExitOk));
        QStringList named;
        for (const auto &row : run.object.at("not_compared"))
            named << QString::fromStdString(row.at("id").get<std::string>() + " " +
                                            row.at("reason").get<std::string>());
        QCOMPARE(named, leftOut);
        const int all = apply(sim, equalFile).object.at("compared").get<int>();
        QCOMPARE(run.object.at("compared").get<int>(), all - int(leftOut.size()) + 1);
        QVERIFY2(run.result().contains("0091 (protected at this access level)"), qPrintable(run.result()));
        QCOMPARE(writeFrames(sim, &seen), QStringList());

        // diff leaves out the same row and says so.
        const InProcessRun diff =
            RunInProcess({"-s", sim.ptyPath, "--script", examplesFolder() + "/script.js", "--fast", "--json",
                          "-d", protectedFile, "diff"});
        QCOMPARE(diff.rc, int(ExitOk));
        QCOMPARE(ids(diff.object.at("not_compared"), "id"), QStringList{"0091"});
        QCOMPARE(diff.object.at("compared").get<int>(), all);
        QVERIFY2(diff.result().contains("0091 (protected"), qPrintable(diff.result()));
    }

    // The extended file is loaded with FILE; --table ext brings that table in line.
    void theExtendedTable()
    {
        DtuSimProcess sim;
        QVERIFY(startUnit(sim));
        qsizetype seen = 0;

        const InProcessRun main = apply(sim, wantedExt);
        QCOMPARE(ids(main.object.at("changed")), QStringList());
        const InProcessRun ext = apply(sim, wantedExt, {"--table", "ext"});

        QCOMPARE(ext.rc, int(ExitOk));
        QCOMPARE(ids(ext.object.at("changed")), QStringList{"0204"});
        QCOMPARE(writeFrames(sim, &seen), QStringList{"0204"});
    }
};

QTEST_GUILESS_MAIN(TestApply)
#include "test_apply.moc"
