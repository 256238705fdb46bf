// Where dtuctl takes the TCP password from, against a simulated unit whose password is not the
// default: --password, then --password-file, then DTUCTL_PASSWORD, then the default; a batch's
// units get theirs the same way, a targets line's own first.

#include "support/dtuctlprocess.h"
#include "support/dtusimprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// One simulated unit on TCP, started once with a password that is not dtuctl's default. Every row
// runs dtuctl against it, using the password files written to scratch.
class TestDtuctlPassword : public QObject
{
    Q_OBJECT

    DtuSimProcess sim;
    // The directory and all files written to it are removed when the test object is destroyed.
    QTemporaryDir scratch;
    // Address the simulator reports after binding port 0, so the port is whatever the system gave
    // it.
    QString tcp;

    // Returns the file's full path, or an empty string when it cannot be opened or fewer bytes
    // were written than given; callers check for the empty string.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(scratch.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return QString();
        return f.fileName();
    }
    // RIGHT and WRONG stand for password files, TCP for the unit's address, TARGETS for a
    // targets file naming it, REPORT for a batch report.
    QStringList resolved(QStringList arguments)
    {
        // Each pattern is anchored at both ends, so only an argument that is exactly the
        // placeholder is replaced, never part of a longer argument.
        arguments.replaceInStrings(QRegularExpression("^RIGHT$"), scratch.filePath("right.txt"));
        arguments.replaceInStrings(QRegularExpression("^WRONG$"), scratch.filePath("wrong.txt"));
        arguments.replaceInStrings(QRegularExpression("^TCP$"), tcp);
        arguments.replaceInStrings(QRegularExpression("^TARGETS$"), scratch.filePath("targets.txt"));
        // OWN stands for a targets file whose line carries the unit's own password.
        arguments.replaceInStrings(QRegularExpression("^OWN$"), scratch.filePath("own.txt"));
        arguments.replaceInStrings(QRegularExpression("^REPORT$"), scratch.filePath("report.csv"));
        return arguments;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--password", "s3cret", "--script",
                           ExamplesFolder() + "/script.js", "--defs", ExamplesFolder() + "/main.txt"}));
        tcp = sim.tcpAddress;
        // A line end of either kind ends the password; what follows is not read.
        QVERIFY(!writeFile("right.txt", "s3cret\r\nnot this\n").isEmpty());
        // No line end, so the whole content is read as the password.
        QVERIFY(!writeFile("wrong.txt", "not-the-password").isEmpty());
        // The 0xff byte cannot occur in UTF-8, so the file is refused with the code "file".
        QVERIFY(!writeFile("notutf8.txt", "s3cr\xff\n").isEmpty());
        // One line naming the unit and no password, so the unit gets the batch's password.
        QVERIFY(!writeFile("targets.txt", tcp.toUtf8() + "\n").isEmpty());
        // The same unit followed, after a space, by its own password.
        QVERIFY(!writeFile("own.txt", tcp.toUtf8() + " s3cret\n").isEmpty());
    }

    void passwordSources_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment"); // DTUCTL_PASSWORD; null: unset
        QTest::addColumn<QString>("code");
        // The placeholders are replaced only in passwordSources, through resolved().
        const QStringList status{"-t", "TCP", "--json", "status"};
        const QStringList batch{"batch",   "--targets", "TARGETS", "-d",       ExamplesFolder() + "/main.txt",
                                "--apply", "--fast",    "--json",  "--report", "REPORT"};
        // A null string means DTUCTL_PASSWORD is left unset; an empty one would be set to empty.
        const QString unset;
        // The unit refuses the default password, which dtuctl reports with the code "link".
        QTest::newRow("the default is not the unit's") << status << unset << "link";
        QTest::newRow("--password") << status + QStringList{"-p", "s3cret"} << unset << "ok";
        QTest::newRow("--password-file") << status + QStringList{"--password-file", "RIGHT"} << unset << "ok";
        QTest::newRow("the environment") << status << "s3cret"
                                         << "ok";
        QTest::newRow("--password before --password-file")
            << status + QStringList{"-p", "s3cret", "--password-file", "WRONG"} << unset << "ok";
        QTest::newRow("--password before the environment") << status + QStringList{"-p", "wrong"} << "s3cret"
                                                           << "link";
        QTest::newRow("--password-file before the environment")
            << status + QStringList{"--password-file", "RIGHT"} << "wrong"
            << "ok";
        // The environment holds the right password, yet a named file that is missing ends the run
        // with "file" and does not fall back.
        QTest::newRow("a missing --password-file sends nothing")
            << status + QStringList{"--password-file", "missing.txt"} << "s3cret"
            << "file";
        QTest::newRow("a --password-file not UTF-8")
            << status + QStringList{"--password-file", scratch.filePath("notutf8.txt")} << unset << "file";
        // The run fails on the link and the code is "link", not "file", so the missing password
        // file is never opened.
        QTest::newRow("a serial link reads no password file")
            << QStringList{"-s", "/nonexistent/tty", "--password-file", "missing.txt", "--json", "status"}
            << unset << "link";
        // A batch's unit gets the batch's password, whatever the environment the batch ran in.
        QTest::newRow("batch: --password-file over the environment")
            << batch + QStringList{"--password-file", "RIGHT"} << "wrong"
            << "ok";
        QTest::newRow("batch: the environment") << batch << "s3cret"
                                                << "ok";
        QTest::newRow("batch: the targets line's own first")
            << QStringList(batch).replaceInStrings(QRegularExpression("^TARGETS$"), "OWN") +
                   QStringList{"-p", "wrong"}
            << "wrong"
            << "ok";
    }
    void passwordSources()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, code);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed first, so a DTUCTL_PASSWORD in the shell that runs the test cannot change any
        // row.
        env.remove("DTUCTL_PASSWORD");
        if (!environment.isNull())
            env.insert("DTUCTL_PASSWORD", environment);
        const DtuctlRun run = RunDtuctl(resolved(arguments), env);
        const QJsonObject json = run.json();
        // On failure, both output streams are printed.
        QVERIFY2(json.value("code").toString() == code, qPrintable(run.out + run.err));
        // The targets files name one unit, so for a batch the first unit's code must match the
        // batch's code.
        if (arguments.contains("batch"))
            QCOMPARE(json.value("units").toArray().first()["code"].toString(), code);
    }
};

QTEST_GUILESS_MAIN(TestDtuctlPassword)
#include "test_dtuctl_password.moc"
