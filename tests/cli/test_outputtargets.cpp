// The files a run writes whole (save OUT, the batch report) are checked before the link opens:
// never one of the run's inputs, also under another name, and a report that could not be
// written stops the batch before its first unit. The port named does not exist, so a check
// that came after the link would end the run with exit 3 instead.

#include "inprocessrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace
{
// A folder with the example files, the definition file also by a symbolic and a hard link.
class Inputs
{
public:
    Inputs()
    {
        for (const char *file : {"main.txt", "ext.txt", "script.js"})
            QVERIFY(QFile::copy(examplesFolder() + "/" + file, path(file)));
        QVERIFY(QFile::link(path("main.txt"), path("link.txt")));
        QCOMPARE(::link(QFile::encodeName(path("main.txt")).constData(),
                        QFile::encodeName(path("alias.csv")).constData()),
                 0);
        before_ = bytes();
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    bool unchanged() const { return bytes() == before_; }
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
    QStringList loading() const { return {"--script", path("script.js"), "-d", path("main.txt")}; }

private:
    QByteArray bytes() const
    {
        QByteArray all;
        for (const char *file : {"main.txt", "ext.txt", "script.js"}) {
            QFile f(path(file));
            all += f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        }
        return all;
    }
    QTemporaryDir dir_;
    QByteArray before_;
};
} // namespace

class TestOutputTargets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveNeverReplacesAnInput_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("named");
        QTest::newRow("the definition file") << "main.txt"
                                             << "the --defs file";
        QTest::newRow("the extended file") << "ext.txt"
                                           << "the extended definition file (ExParamFile)";
        QTest::newRow("the script") << "script.js"
                                    << "the script";
        QTest::newRow("the definition file by a symbolic link") << "link.txt"
                                                                << "the --defs file";
        QTest::newRow("the definition file by a hard link") << "alias.csv"
                                                            << "the --defs file";
    }
    void saveNeverReplacesAnInput()
    {
        QFETCH(QString, target);
        QFETCH(QString, named);
        const Inputs inputs;
        const InProcessRun run = RunInProcess(QStringList{"-s", NoPort} + inputs.loading() +
                                              QStringList{"save", inputs.path(target)});
        QCOMPARE(run.rc, int(ExitUsage));
        QCOMPARE(run.code(), QString("usage"));
        QVERIFY2(run.result().startsWith("save: " + inputs.path(target) + " is " + named),
                 qPrintable(run.result()));
        QVERIFY(inputs.unchanged());
    }

    // A new file or another one passes the check and reaches the link.
    void saveElsewhereReachesTheLink()
    {
        const Inputs inputs;
        const InProcessRun run = RunInProcess(QStringList{"-s", NoPort} + inputs.loading() +
                                              QStringList{"save", inputs.path("out.txt")});
        QCOMPARE(run.rc, int(ExitLink));
        QVERIFY(!QFile::exists(inputs.path("out.txt")));
    }

    // The report is checked before the first unit: no unit is touched, no file is made.
    void batchReportRefusedBeforeTheUnits_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the definition file under another name") << "alias.csv" << int(ExitUsage) << "usage"
                                                                << "--report: @ is the --defs file";
        QTest::newRow("the script") << "script.js" << int(ExitUsage) << "usage"
                                    << "is the script";
        QTest::newRow("a folder that is not there")
            << "no/tray.csv" << int(ExitUsage) << "file"
            << "cannot write the report @: 文件不存在 (no unit was touched)";
        QTest::newRow("a folder") << "." << int(ExitUsage) << "file"
                                  << "不是普通文件 (no unit was touched)";
    }
    void batchReportRefusedBeforeTheUnits()
    {
        QFETCH(QString, report);
        QFETCH(int, rc);
        QFETCH(QString, code);
        QFETCH(QString, reason);
        const Inputs inputs;
        const QStringList before = inputs.files();
        const QString path = inputs.path(report);
        reason.replace("@", path);
        const InProcessRun run =
            RunInProcess(QStringList{"batch", "--ports", NoPort, "--report", path} + inputs.loading());
        QCOMPARE(run.rc, rc);
        QCOMPARE(run.code(), code);
        QVERIFY2(run.result().contains(reason), qPrintable(run.result()));
        QCOMPARE(run.field("units"), QString("[]"));
        QCOMPARE(inputs.files(), before);
        QVERIFY(inputs.unchanged());
    }
};

QTEST_GUILESS_MAIN(TestOutputTargets)
#include "test_outputtargets.moc"
