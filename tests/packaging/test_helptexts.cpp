// The programs' --help, and the manual pages made from it at build time.

#include "sim/faults.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace
{
// rc stays -1 when the program does not finish normally in time; out holds its standard output
// either way.
struct Run {
    int rc = -1;
    QString out;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run result;
    // Waits up to ten seconds; the exit code is used only for a normal exit.
    if (process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit)
        result.rc = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

QString built(const QString &path)
{
    // Built programs and pages are found under DTU_BINARY_DIR; if it is unset the path starts at
    // "/".
    return qEnvironmentVariable("DTU_BINARY_DIR") + QLatin1Char('/') + path;
}

// The lines of one block of --help: from its heading to the next empty line.
QStringList block(const QString &help, const QString &heading)
{
    const QStringList lines = help.split(QLatin1Char('\n'));
    QStringList found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The heading is matched by prefix, and only the first matching line starts a block.
        if (!lines[i].startsWith(heading))
            continue;
        // Lines after the heading are gathered until an empty line or the end; the heading itself
        // is left out.
        while (++i < lines.size() && !lines[i].isEmpty())
            found << lines[i];
        break;
    }
    return found;
}

// A manual page's text without the roff escapes that help2man puts into words.
QString manualPage(const QString &program)
{
    QFile file(built(QStringLiteral("packaging/%1.1").arg(program)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // Roff writes a hyphen as \-, so it is undone for option names like --fast to match.
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Removes font switches (\fB, \fI, \fR, \fP) and the zero-width escapes \, \/ and \&.
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP]|\\[,/&])")));
    return text;
}
} // namespace

class TestHelpTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The faults dtusim --help lists are the faults it knows: every one it names is accepted,
    // and every one the fault parser knows is named.
    void dtusimHelpListsEveryFault()
    {
        const Run help = run(built("sim/dtusim"), {"--help"}, QProcessEnvironment::systemEnvironment());
        QCOMPARE(help.rc, 0);
        const QStringList listed = block(help.out, "Faults");
        QVERIFY(!listed.isEmpty());

        QStringList named;
        for (const QString &line : listed) {
            // Fault names are indented by exactly two spaces; deeper lines continue a description.
            if (!line.startsWith("  ") || line.startsWith("   "))
                continue; // a description's continuation
            const QStringList words = line.simplified().split(' ');
            QString fault = words[0];
            // Placeholders get sample arguments so the fault parses: "refuse-param ID" becomes
            // "refuse-param 0041", and "turnaround MS" becomes "turnaround 5".
            if (words.size() > 1 && QStringList{"ID", "MS", "PERCENT", "N"}.contains(words[1]))
                fault += words[1] == "ID" ? " 0041" : " 5";
            Faults faults;
            QString error;
            QVERIFY2(ApplyFault(faults, fault, &error), qPrintable(fault + ": " + error));
            named << words[0];
        }

        Faults faults;
        QString known;
        QVERIFY(!ApplyFault(faults, "no-such-fault", &known));
        // The error for an unknown fault ends with the known ones in parentheses, so the text
        // after the last '(' without its closing character is split at ", ".
        const QString list = known.mid(known.lastIndexOf('(') + 1).chopped(1);
        for (const QString &entry : list.split(", "))
            QVERIFY2(named.contains(entry.section(' ', 0, 0)),
                     qPrintable(entry + " is not in dtusim --help"));
    }

    // --help and --version work where no window can open (and so at build time).
    void theWindowAnswersHelpAndVersionWithoutADisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these removed no display can be reached, as at build time.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        const Run help = run(built("app/dtuconf"), {"--help"}, env);
        QCOMPARE(help.rc, 0);
        QVERIFY2(help.out.startsWith("Usage: dtuconf"), qPrintable(help.out));
        const Run version = run(built("app/dtuconf"), {"--version"}, env);
        QCOMPARE(version.rc, 0);
        // The version line must be exactly the program name, the built-in DTU_VERSION and a
        // newline.
        QCOMPARE(version.out, QStringLiteral("dtuconf %1\n").arg(DTU_VERSION));
    }

    // The manual pages carry what the programs' --help says.
    void manualPagesCarryTheHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("dtuctl") << "dtuctl"
                                << QStringList{
                                       "write ID=VALUE",    "write-all",     "diff",          "save OUT",
                                       "clone --from-file", "batch --ports", "listen --port", "--fast",
                                       "--verify",          "--json",        "下行："}; // the Chinese kept
        QTest::newRow("dtusim") << "dtusim"
                                << QStringList{"--centre",      "--seed",         "refuse-param ID",
                                               "drop-param ID", "alter-param ID", "turnaround MS",
                                               "noise PERCENT", "wrong-word",     "echo",
                                               "quit"};
        QTest::newRow("dtuconf") << "dtuconf"
                                 << QStringList{"--version", "lastfile.log", "~/dtuconf", "SEE ALSO"};
    }
    void manualPagesCarryTheHelp()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, words);
        const QString page = manualPage(program);
        if (page.isEmpty())
            QSKIP("no manual page was made (help2man is missing)");
        // Pages not made by help2man from the --help output are rejected.
        QVERIFY2(page.startsWith(".\\\" DO NOT MODIFY THIS FILE!  It was generated by help2man"),
                 qPrintable(page));
        // The title line carries the upper-case program name and section 1.
        QVERIFY(page.contains(QStringLiteral(".TH %1 \"1\"").arg(program.toUpper())));
        for (const QString &word : std::as_const(words))
            QVERIFY2(page.contains(word), qPrintable(program + " lacks " + word));
    }
};

QTEST_GUILESS_MAIN(TestHelpTexts)
#include "test_helptexts.moc"
