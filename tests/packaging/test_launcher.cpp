// The desktop menu's launcher, run against a scratch home with a stand-in for the window that
// notes where it was started and with which arguments.

#include "core/gbk.h"
#include "params/paramrig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch_;
    QString launcher_;
    QString examples_;

    // Runs the launcher with HOME at home; returns the folder the window was started in.
    QString launch(const QString &home, const QStringList &arguments = {})
    {
        QFile::remove(scratch_.filePath("started"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(scratch_.path());
        process.start("sh", QStringList{launcher_} + arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            qWarning() << "launcher:" << process.exitCode() << process.readAllStandardError();
        return QString::fromUtf8(readAll(scratch_.filePath("started"))).trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(scratch_.isValid());
        examples_ = qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples";
        QVERIFY(QFile::exists(examples_ + "/main.txt"));
        // The stand-in window notes its working folder and its arguments.
        const QString bin = scratch_.filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString window = bin + "/dtuconf";
        QVERIFY(writeAll(window, "#!/bin/sh\n{ pwd; echo \"$@\"; } >\"" + QFile::encodeName(scratch_.path()) +
                                     "/started\"\n"));
        QVERIFY(QFile::setPermissions(window, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QByteArray text = readAll(qEnvironmentVariable("DTU_SOURCE_DIR") + "/packaging/dtuconf-desktop.in");
        text.replace("@DTU_EXAMPLES_DIR@", QFile::encodeName(examples_));
        text.replace("@DTU_BINDIR@", QFile::encodeName(bin));
        launcher_ = scratch_.filePath("dtuconf-desktop");
        QVERIFY(writeAll(launcher_, text));
    }

    // The first start in a new home gets the examples and a lastfile.log naming main.txt, and
    // the start-up reload then loads it.
    void aFirstStartLoadsTheExample_data()
    {
        QTest::addColumn<QString>("homeName");
        QTest::newRow("plain home") << "tech";
        QTest::newRow("Chinese home") << "技术员";
    }
    void aFirstStartLoadsTheExample()
    {
        QFETCH(QString, homeName);
        const QString home = scratch_.filePath(homeName);
        QVERIFY(QDir().mkpath(home));
        const QString work = home + "/dtuconf";

        QCOMPARE(launch(home, {"--some-option"}), work + "\n--some-option");
        for (const char *name : {"script.js", "main.txt", "ext.txt"})
            QCOMPARE(readAll(work + "/" + name), readAll(examples_ + "/" + name));
        QCOMPARE(readAll(work + "/lastfile.log"), toGbk(work + "/main.txt\r\n"));

        const QString previous = QDir::currentPath();
        QDir::setCurrent(work);
        ParamRig rig;
        QVERIFY(rig.script.LoadScript("script.js"));
        const auto loaded = ReloadLastFile(rig.ctx);
        QDir::setCurrent(previous);
        QVERIFY(loaded);
        QVERIFY2(loaded->ok, qPrintable(loaded->error));
        QCOMPARE(rig.store.currentPath, work + "/main.txt");
        QVERIFY(rig.tables.main.size() > 1);
    }

    // A folder the user already has is theirs: missing examples are added, nothing is replaced,
    // and no lastfile.log appears that they did not make.
    void anExistingFolderKeepsWhatItHolds()
    {
        const QString home = scratch_.filePath("returning");
        const QString work = home + "/dtuconf";
        QVERIFY(QDir().mkpath(work));
        QVERIFY(writeAll(work + "/main.txt", "the user's own"));

        QCOMPARE(launch(home), work);
        QCOMPARE(readAll(work + "/main.txt"), QByteArray("the user's own"));
        QCOMPARE(readAll(work + "/script.js"), readAll(examples_ + "/script.js"));
        QVERIFY(!QFile::exists(work + "/lastfile.log"));

        QVERIFY(writeAll(work + "/lastfile.log", "/elsewhere/other.txt\r\n"));
        launch(home);
        QCOMPARE(readAll(work + "/lastfile.log"), QByteArray("/elsewhere/other.txt\r\n"));
    }

    // A home where ~/dtuconf cannot be made still starts the window.
    void theWindowStartsWhereTheFolderCannotBeMade()
    {
        const QString blocked = scratch_.filePath("blocked");
        QVERIFY(writeAll(blocked, "a file, not a folder"));
        QCOMPARE(launch(blocked), scratch_.path());
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "test_launcher.moc"
