// dtuctl batch as a production line runs it: several units at once against dtusim, each in a
// process of its own, some of them faulty, one pulled mid-run, one past its time bound, and
// the line's Ctrl+C.

#include "cli/schemacheck.h"
#include "support/dtusimprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace
{
QString examples()
{
    return qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples";
}

QStringList simArguments(const QStringList &more = {})
{
    return QStringList{"--script", examples() + "/script.js", "--defs", examples() + "/main.txt"} + more;
}

// A dtuctl batch started as a process of its own (in a process group of its own, as a
// terminal's foreground job is).
struct Batch {
    QProcess process;
    QElapsedTimer clock;

    void start(const QStringList &arguments, const QString &folder = examples())
    {
        process.setWorkingDirectory(folder);
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        clock.start();
        process.start(qEnvironmentVariable("DTU_BINARY_DIR") + "/cli/dtuctl", arguments);
    }
    bool finish(int ms = 60000)
    {
        if (process.waitForFinished(ms))
            return true;
        process.kill();
        process.waitForFinished();
        return false;
    }
    QJsonObject json() { return QJsonDocument::fromJson(process.readAllStandardOutput()).object(); }
};

// The report's rows after its header, each split into its seven fields (no field here holds
// a comma).
QList<QStringList> reportRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.takeFirst() != "port,imei,version,result,written,differed,seconds")
        return {};
    QList<QStringList> rows;
    for (const QString &line : lines)
        rows << line.split(',');
    return rows;
}

// Waits until the log holds count matches of pattern.
bool waitForLog(DtuSimProcess &sim, const QString &pattern, int count, int ms = 20000)
{
    const QRegularExpression expression(pattern);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        if (sim.log().count(expression) >= count)
            return true;
        QTest::qWait(10);
    }
    return false;
}

QString schemaProblem(const QJsonObject &object)
{
    static const SchemaCheck schema(qEnvironmentVariable("DTU_SOURCE_DIR") + "/docs/dtuctl.schema.json");
    return schema.loaded() ? schema.check(object) : QString("the schema cannot be read");
}
} // namespace

class TestBatchIntegration : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;

private Q_SLOTS:
    // Four fixtures at once: one unit passes, one is silent, one refuses a row, one is pulled
    // while it is written. The others are not held up, and the report says what became of each.
    void fourSerialUnits()
    {
        DtuSimProcess good, silent, refusing, pulled;
        QVERIFY(good.start(simArguments({"--pty"})));
        QVERIFY(silent.start(simArguments({"--pty", "--fault", "silent"})));
        QVERIFY(refusing.start(simArguments({"--pty", "--fault", "refuse-param 0041"})));
        QVERIFY(pulled.start(simArguments({"--pty", "--turnaround", "300"})));
        const QString report = scratch.filePath("four.csv");
        Batch batch;
        batch.start({"batch", "--ports",
                     QStringList{good.ptyPath, silent.ptyPath, refusing.ptyPath, pulled.ptyPath}.join(','),
                     "-d", "main.txt", "--skip", "0030", "--verify", "--jobs", "4", "--fast", "--json",
                     "--report", report});
        QVERIFY(waitForLog(pulled, "write parameter", 2));
        pulled.kill();
        QVERIFY(batch.finish());

        // The silent unit takes longest: its channel selection, IMEI, version and first row each
        // wait out their reply time, then it is written no further.
        QVERIFY2(batch.clock.elapsed() < 25000, qPrintable(QString::number(batch.clock.elapsed())));
        QCOMPARE(batch.process.exitCode(), 1);
        const QJsonObject object = batch.json();
        QCOMPARE(schemaProblem(object), QString());
        QCOMPARE(object.value("code").toString(), QString("units-failed"));
        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 4);
        const QStringList ports{good.ptyPath, silent.ptyPath, refusing.ptyPath, pulled.ptyPath};
        const QStringList codes{"ok", "no-reply", "refused", "link-lost"};
        const QJsonArray units = object.value("units").toArray();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(rows[i][0], ports[i]);
            QCOMPARE(units[i]["port"].toString(), ports[i]);
            QCOMPARE(units[i]["code"].toString(), codes[i]);
            QCOMPARE(units[i]["passed"].toBool(), i == 0);
        }
        QCOMPARE(rows[0][3], QString("ok"));
        QCOMPARE(rows[0][4], QString("8"));
        QCOMPARE(rows[1][1], QString()); // no IMEI from a silent unit
        QCOMPARE(rows[1][4], QString("0"));
        QVERIFY2(rows[2][3].startsWith("write failed: 0041 "), qPrintable(rows[2][3]));
        QCOMPARE(rows[2][4], QString("7")); // every row but the refused one
        QVERIFY2(rows[3][3].startsWith("write failed: "), qPrintable(rows[3][3]));
        QVERIFY(rows[3][4].toInt() >= 1 && rows[3][4].toInt() < 8);
        // Each unit's line went to stderr as it finished.
        const QString err = QString::fromUtf8(batch.process.readAllStandardError());
        for (int i = 0; i < 4; ++i)
            QVERIFY2(err.contains(ports[i] + ","), qPrintable(err));
    }

    // TCP units from a targets file, each brought to the wanted file's values; the one given a
    // wrong password fails alone.
    void tcpTargetsWithAWrongPassword()
    {
        DtuSimProcess sim;
        QVERIFY(sim.start(simArguments({"--units", "3", "--tcp", "127.0.0.1:0", "--password", "s3cret"})));
        QFile targets(scratch.filePath("targets.txt"));
        QVERIFY(targets.open(QIODevice::WriteOnly));
        targets.write(QStringLiteral("# the field units\n"
                                     "127.0.0.1:%1\n"
                                     "127.0.0.1:%2  not-the-password   # changed on site\n"
                                     "\n"
                                     "127.0.0.1:%3 s3cret\n")
                          .arg(sim.tcpPort)
                          .arg(sim.tcpPort + 1)
                          .arg(sim.tcpPort + 2)
                          .toUtf8());
        targets.close();
        QFile wanted(examples() + "/main.txt");
        QVERIFY(wanted.open(QIODevice::ReadOnly));
        QByteArray text = wanted.readAll();
        text.replace("\"HEX:1F90\"", "\"HEX:1F91\"");
        QFile::copy(examples() + "/ext.txt", scratch.filePath("ext.txt"));
        QFile wantedCopy(scratch.filePath("main.txt"));
        QVERIFY(wantedCopy.open(QIODevice::WriteOnly) && wantedCopy.write(text) == text.size());
        wantedCopy.close();

        const QString report = scratch.filePath("tcp.csv");
        Batch batch;
        batch.start({"batch", "--targets", targets.fileName(), "--password", "s3cret", "-d",
                     wantedCopy.fileName(), "--apply", "--jobs", "3", "--fast", "--json", "--report",
                     report});
        QVERIFY(batch.finish());

        QCOMPARE(batch.process.exitCode(), 1);
        const QJsonObject object = batch.json();
        QCOMPARE(schemaProblem(object), QString());
        const QJsonArray units = object.value("units").toArray();
        QCOMPARE(units.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(units[i]["port"].toString(), QString("127.0.0.1:%1").arg(sim.tcpPort + i));
            QCOMPARE(units[i]["passed"].toBool(), i != 1);
        }
        QCOMPARE(units[0]["changed"].toArray(), QJsonArray{"0042"});
        // The protected row is named as not compared.
        QCOMPARE(units[0]["result"].toString(),
                 QString("ok (changed 0042; not compared: 0091 (protected at this access level))"));
        QCOMPARE(units[1]["code"].toString(), QString("link"));
        QVERIFY(units[1]["result"].toString().startsWith("link could not be opened: "));
        QTest::qWait(200); // dtusim's last log lines
        QVERIFY(sim.log().contains("unit 1: wrong password"));
        QCOMPARE(reportRows(report).size(), 3);
    }

    // A field that a spreadsheet would run (here the IMEI a unit reports) is quoted with a '
    // before it.
    void reportFieldsAreNeverFormulas()
    {
        DtuSimProcess sim;
        QVERIFY(sim.start(simArguments({"--pty", "--imei", "=HYPERLINK(\"http://x\",\"y\")"})));
        const QString report = scratch.filePath("tray.csv");
        Batch batch;
        batch.start({"batch", "--ports", sim.ptyPath, "-d", "main.txt", "--fast", "--report", report});
        QVERIFY(batch.finish());
        QCOMPARE(batch.process.exitCode(), 0);
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QVERIFY2(lines.value(1).startsWith(sim.ptyPath +
                                           ",\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",DTUSIM V1.0,ok,"),
                 qPrintable(lines.value(1)));
    }

    // Ctrl+C at the terminal reaches the batch only: it starts no further unit, the running
    // ones finish the row they are writing (every row they sent was answered and counted), and
    // the report is still written.
    void ctrlCStopsAfterTheCurrentRow()
    {
        DtuSimProcess sim;
        QVERIFY(sim.start(simArguments({"--units", "3", "--pty", "--turnaround", "300"})));
        QStringList ports{sim.ptyPath};
        while (ports.size() < 3 && (sim.process().canReadLine() || sim.process().waitForReadyRead(3000)))
            ports << QString::fromUtf8(sim.process().readLine()).trimmed().mid(5);
        QCOMPARE(ports.size(), 3);
        const QString report = scratch.filePath("interrupted.csv");
        Batch batch;
        batch.start({"batch", "--ports", ports.join(','), "-d", "main.txt", "--jobs", "2", "--fast", "--json",
                     "--report", report});
        QVERIFY(waitForLog(sim, "unit 0: frame 00[0-9A-F]{2} \\(write parameter\\)", 2));
        QVERIFY(waitForLog(sim, "unit 1: frame 00[0-9A-F]{2} \\(write parameter\\)", 2));
        ::kill(-pid_t(batch.process.processId()), SIGINT);
        QVERIFY(batch.finish(10000));

        QCOMPARE(batch.process.exitCode(), 1);
        const QJsonObject object = batch.json();
        QCOMPARE(schemaProblem(object), QString());
        QCOMPARE(object.value("code").toString(), QString("interrupted"));
        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 3);
        QTest::qWait(200); // dtusim's last log lines
        const QString log = sim.log();
        for (int unit = 0; unit < 2; ++unit) {
            QVERIFY2(rows[unit][3].startsWith("stopped after "), qPrintable(rows[unit][3]));
            const int written = rows[unit][4].toInt();
            QVERIFY(written >= 2 && written < 9);
            QCOMPARE(log.count(QRegularExpression(
                         QString("unit %1: frame 00[0-9A-F]{2} \\(write parameter\\)").arg(unit))),
                     written);
        }
        QCOMPARE(rows[2][3], QString("not started (interrupted)"));
        QVERIFY(!log.contains("unit 2: frame"));
    }

    // A unit that takes longer than its time bound is ended and reported; the batch goes on.
    void aUnitPastItsTimeBound()
    {
        DtuSimProcess slow;
        QVERIFY(slow.start(simArguments({"--pty", "--turnaround", "1500"})));
        const QString report = scratch.filePath("slow.csv");
        Batch batch;
        batch.start({"batch", "--ports", slow.ptyPath, "-d", "main.txt", "--unit-timeout", "1", "--json",
                     "--report", report});
        QVERIFY(batch.finish(20000));
        QVERIFY(batch.clock.elapsed() < 5000);
        QCOMPARE(batch.process.exitCode(), 1);
        const QJsonObject unit = batch.json().value("units").toArray().first().toObject();
        QCOMPARE(unit.value("code").toString(), QString("timed-out"));
        QCOMPARE(unit.value("result").toString(), QString("timed out after 1 s"));
        QCOMPARE(reportRows(report).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBatchIntegration)
#include "test_batch_integration.moc"
