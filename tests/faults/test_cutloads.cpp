// A definition file whose entries stop before the end: script time counted on the evaluating
// thread's CPU clock, so that other work on the machine never cuts a load an idle machine
// finishes; and a load that is cut all the same is a failed load for dtuctl (exit 2, nothing
// sent, the row named).

#include "cli/inprocessrun.h"
#include "support/busymachine.h"
#include "support/fakes.h"
#include "support/sessiontestaccess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// One row of a definition file: its id is 0100 + its number, its name "row N".
struct Row {
    QString onGet;
    QString onList;
};
QString captionOf(int number)
{
    return QStringLiteral("%1").arg(0x0100 + number, 4, 16, QLatin1Char('0')).toUpper();
}
QString nameOf(int number)
{
    return QStringLiteral("row %1").arg(number);
}

QByteArray definitionText(const QList<Row> &rows, const QString &exParamFile = {})
{
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (int i = 0; i < rows.size(); ++i)
        params[std::to_string(i)] = {{"CMDID", captionOf(i).toStdString()},
                                     {"PNAME", nameOf(i).toStdString()},
                                     {"PVALUE", "HEX:01"},
                                     {"ONLIST", rows[i].onList.toStdString()},
                                     {"ONGET", rows[i].onGet.toStdString()},
                                     {"ONSET", ""},
                                     {"PNOTE", ""}};
    nlohmann::ordered_json document = {{"Title", "cut"}, {"Params", params}};
    if (!exParamFile.isEmpty()) {
        document["ExParamFile"] = exParamFile.toStdString();
        document["ExParamChannel"] = 2;
    }
    // One member a line: entries are taken below the file's line count.
    return QByteArray::fromStdString(document.dump(1));
}

QList<Row> rowsOf(int count, const QString &onGet)
{
    return QList<Row>(count, Row{onGet, {}});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray exampleScript()
{
    QFile file(examplesFolder() + "/script.js");
    return file.open(QIODevice::ReadOnly) ? file.readAll() + "\n" + BurnFunction : QByteArray();
}

// A short budget, so that a cut costs little time; a call may use all of it.
constexpr int TimeLimitMs = 1000;
constexpr int BudgetMs = 200;

// A session with the script loaded, Burn warmed up and the short limits.
struct SessionRig {
    RecordingFrontend ui;
    VirtualClock clock;
    Session session{ui, clock};
    ScriptHost &script = SessionTestAccess::script(session);

    explicit SessionRig(const QString &scriptPath)
    {
        if (!session.LoadScript(scriptPath))
            qFatal("cannot load %s", qPrintable(scriptPath));
        WarmUpBurn(script);
        script.setLimits(TimeLimitMs, BudgetMs);
    }
};
const QString BudgetUsedText = QStringLiteral("本次操作的脚本运行时间已超过0.2秒");

} // namespace

class TestCutLoads : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString script;
    int burn10Ms = 0; // Burn's steps for 10 ms of CPU time

    QString file(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        if (!writeFile(path, text))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString burnCall(int cpuMs) const
    {
        return QStringLiteral("Burn(%1)").arg(qint64(burn10Ms) * cpuMs / 10);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        script = file("script.js", exampleScript());
        SessionRig rig(script);
        burn10Ms = BurnStepsFor(rig.script, 10);
        QVERIFY(burn10Ms > 0);

        // Files whose entries stop early: at the third row, whose ONGET throws; at the second,
        // whose ONLIST is no list; in the extended file.
        const QList<Row> thirdThrows{{"WordValue()", {}},
                                     {"WordValue()", {}},
                                     {"throw new Error('no value here')", {}},
                                     {"WordValue()", {}}};
        const QList<Row> badList{{"WordValue()", {}}, {{}, "[[\"on\"],"}, {"WordValue()", {}}};
        file("throws.txt", definitionText(thirdThrows));
        file("badlist.txt", definitionText(badList));
        file("ext.txt", definitionText(thirdThrows));
        file("withext.txt", definitionText(rowsOf(3, "WordValue()"), "ext.txt"));
    }

    // Ten rows of 8 ms of script time each fit a 200 ms budget however busy the machine is
    // (room to spare for a core shared with a busy sibling, which makes the same work cost
    // more): with every core taken several times over the load takes far longer on the wall
    // clock than its budget, and still loads every row.
    void aBusyMachineDoesNotCutALoad()
    {
        const QString path = file("fits.txt", definitionText(rowsOf(10, burnCall(8))));
        SessionRig rig(script);

        const BusyMachine busy;
        const DefinitionLoadResult loaded = rig.session.LoadDefinitionFile(path);
        QVERIFY2(!loaded.cut, qPrintable(loaded.cut ? loaded.cut->reason : QString()));
        QVERIFY(loaded.complete());
        QCOMPARE(loaded.mainRows, 10);
    }

    // Rows that burn more script time than the budget are cut on a busy machine as on an idle
    // one: the rows before stay for the window, which logs how many and why; dtuctl fails.
    void aLoadOverItsBudgetIsCut()
    {
        const QString path = file("over.txt", definitionText(rowsOf(10, burnCall(35))));
        SessionRig rig(script);
        const DefinitionLoadResult loaded = [&] {
            const BusyMachine busy;
            return rig.session.LoadDefinitionFile(path);
        }();
        QVERIFY(loaded.ok);
        QVERIFY(loaded.cut);
        // 200 ms hold five rows of 35 ms on an idle machine, fewer where a busy core makes the
        // same work cost more.
        QVERIFY2(loaded.mainRows >= 1 && loaded.mainRows < 10, qPrintable(QString::number(loaded.mainRows)));
        QCOMPARE(loaded.cut->rowsLoaded, loaded.mainRows);
        QCOMPARE(loaded.cut->caption, captionOf(loaded.mainRows));
        QVERIFY2(loaded.cut->reason.contains(BudgetUsedText), qPrintable(loaded.cut->reason));

        const InProcessRun run =
            RunInProcess({"-s", NoPort, "--script", script, "-d", path, "--json", "read"}, [](CliSession &s) {
                SessionTestAccess::script(s.core).setLimits(TimeLimitMs, BudgetMs);
            });
        QCOMPARE(run.rc, int(ExitUsage));
        // The first calls run slower, before the engine compiles Burn: the row may be an earlier one.
        static const QRegularExpression cutRow(
            "over.txt stopped after (\\d) rows, at the parameter (\\S+) (row \\d):");
        const QRegularExpressionMatch named = cutRow.match(run.result());
        QVERIFY2(named.hasMatch(), qPrintable(run.result()));
        QCOMPARE(named.captured(2), captionOf(named.captured(1).toInt()));
        QCOMPARE(named.captured(3), nameOf(named.captured(1).toInt()));
        QVERIFY2(run.result().contains(BudgetUsedText), qPrintable(run.result()));
    }

    // Every command that loads --defs (or apply's FILE) refuses a file whose entries stop early,
    // before it opens the link: the run ends with exit 2 where opening the port would give 3.
    void aCutLoadFailsEveryCommand_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("main"); // the file's text as file() names it
        QTest::addColumn<QString>("cutFile");
        QTest::addColumn<int>("rowsLoaded");
        QTest::addColumn<QString>("reason");

        const QString thrown = QStringLiteral("Error: no value here");

        const QString report = dir.filePath("report.csv");
        const QStringList port{"-s", NoPort};
        const QList<QPair<const char *, QStringList>> commands{
            {"read", port + QStringList{"read"}},
            {"diff", port + QStringList{"diff"}},
            {"write-all", port + QStringList{"write-all"}},
            {"write", port + QStringList{"write", "0100=1"}},
            {"save", port + QStringList{"save", dir.filePath("saved.txt")}},
            {"batch", {"batch", "--ports", NoPort, "--report", report}},
        };
        for (const auto &[name, command] : commands) {
            QTest::addRow("%s, ONGET throws", name) << command << "throws.txt"
                                                    << "throws.txt" << 2 << thrown;
            QTest::addRow("%s, ONLIST no list", name) << command << "badlist.txt"
                                                      << "badlist.txt" << 1 << QString();
            QTest::addRow("%s, extended file", name) << command << "withext.txt"
                                                     << "ext.txt" << 2 << thrown;
        }
        QTest::newRow("apply") << port + QStringList{"apply", dir.filePath("throws.txt")} << QString()
                               << "throws.txt" << 2 << thrown;
    }
    void aCutLoadFailsEveryCommand()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, main);
        QFETCH(QString, cutFile);
        QFETCH(int, rowsLoaded);
        QFETCH(QString, reason);

        QStringList arguments{"--script", script, "--json"};
        if (!main.isEmpty())
            arguments << "-d" << dir.filePath(main);
        const InProcessRun run = RunInProcess(arguments + command);

        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("file"));
        const QString says = QStringLiteral("%1 stopped after %2 rows, at the parameter %3 %4: ")
                                 .arg(dir.filePath(cutFile), QString::number(rowsLoaded),
                                      captionOf(rowsLoaded), nameOf(rowsLoaded));
        QVERIFY2(run.result().contains(says), qPrintable(run.result()));
        QVERIFY2(run.result().contains(reason), qPrintable(run.result()));
        QVERIFY(!QFile::exists(dir.filePath("saved.txt")));
        QVERIFY(!QFile::exists(dir.filePath("report.csv")));
    }

    // The window keeps the rows before the entry that failed, and its log says how many there
    // are and why the rest are missing, whether the person opened the file or it was reopened.
    void theWindowLogsACutLoad_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("opened") << false;
        QTest::newRow("reopened at start") << true;
    }
    void theWindowLogsACutLoad()
    {
        QFETCH(bool, reopened);
        const QString path = dir.filePath("throws.txt");
        QTemporaryDir workDir; // where lastfile.log is
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workDir.path()));
        auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        QVERIFY(WriteLastFile(path));

        SessionRig rig(script);
        const DefinitionLoadResult loaded =
            reopened ? rig.session.ReloadLastFile().value() : rig.session.OpenDefinitionFile(path);

        QVERIFY(loaded.ok);
        QCOMPARE(loaded.mainRows, 2);
        QCOMPARE(SessionTestAccess::tables(rig.session).main.size(), 2);
        QCOMPARE(rig.ui.log, QStringList{QStringLiteral("参数文件%1未能全部调入：调入2个参数后，参数0102 row "
                                                        "2出错，其后的参数未调入：Error: no value here")
                                             .arg(path)});
        QCOMPARE(rig.ui.messages, QStringList{});
        QCOMPARE(rig.ui.scriptErrors, QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestCutLoads)
#include "test_cutloads.moc"
