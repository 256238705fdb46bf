// dtuctl in both languages against the simulator: the same runs give the same exit status and
// the same JSON codes; in English no text a person reads is left in Chinese, except the data the
// definition file brings (parameter names and values).

#include "support/dtuctlprocess.h"
#include "support/dtusimprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace
{
using Run = DtuctlRun;

using Variables = QMap<QString, QString>;

// Starts from the system environment and removes all four locale variables before inserting the
// given ones, so a row sees only the locale it names. With an empty map dtuctl gets no locale
// variables at all, and theSystemChooses relies on that when it asks for a language by --lang
// alone.
QProcessEnvironment environment(const Variables &variables)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        e.remove(name);
    for (auto it = variables.begin(); it != variables.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

// One character from the CJK punctuation block, the CJK unified ideographs or the fullwidth forms
// is enough; a single match anywhere marks text as Chinese.
const QRegularExpression
    Chinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// Every parameter name and value a JSON run reports: data, in whatever language the file has.
QStringList dataOf(const QJsonObject &object)
{
    // A list that is missing gives an empty array and so adds nothing. Fields that are not
    // strings, or are empty, are skipped, and duplicates are kept.
    QStringList data;
    for (const char *list : {"params", "rows", "differences", "not_compared"})
        for (const QJsonValue &row : object.value(list).toArray())
            for (const char *field : {"name", "value", "device", "file"})
                if (row[field].isString() && !row[field].toString().isEmpty())
                    data << row[field].toString();
    // Longest first, so a name is not cut by a shorter value it contains.
    std::sort(data.begin(), data.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return data;
}

// Every occurrence of each item is removed, in the longest-first order dataOf gives. With "AB" and
// "A" both data, removing "A" first would leave the "B" of "AB" behind.
QString withoutData(QString text, const QStringList &data)
{
    for (const QString &item : data)
        text.remove(item);
    return text;
}
} // namespace

// One simulator serves the whole test case; every dtuctl run reaches it through its
// pseudo-terminal.
class TestDtuctlLanguage : public QObject
{
    Q_OBJECT

    DtuSimProcess sim;
    // Path of the simulator's pseudo-terminal, set once in initTestCase and passed with -s to
    // every run.
    QString pty;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here stops Qt Test from running any test function, so no row runs without a
        // simulator.
        QVERIFY(sim.start({"--pty", "--script", ExamplesFolder() + "/script.js", "--defs",
                           ExamplesFolder() + "/main.txt"}));
        pty = sim.ptyPath;
    }
    // Runs before each row, so the fault a row sets, such as "silent", never reaches the next row.
    void init() { sim.control("fault none"); }

    // Each row gives the arguments after the link, the fault to put in the simulator, and the exit
    // status all four runs must give: 0 for a normal run, 1 for a silent device, 2 for a
    // definition file that is not there.
    void sameRunsInBothLanguages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("rc");
        QTest::newRow("read") << QStringList{"-d", "main.txt", "read"} << "none" << 0;
        QTest::newRow("write") << QStringList{"-d", "main.txt", "write", "0030=12345678"} << "none" << 0;
        QTest::newRow("status") << QStringList{"status"} << "none" << 0;
        QTest::newRow("diff") << QStringList{"-d", "main.txt", "diff"} << "none" << 0;
        QTest::newRow("silent device") << QStringList{"status"} << "silent" << 1;
        QTest::newRow("missing file") << QStringList{"-d", "missing.txt", "read"} << "none" << 2;
    }

    void sameRunsInBothLanguages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fault);
        QFETCH(int, rc);
        sim.control("fault " + fault);
        const QStringList link{"-s", pty, "--fast"};
        // LC_ALL=C.UTF-8 keeps dtuctl in Chinese (see theSystemChooses), so the runs without
        // --lang are Chinese and the others are English only because of the option.
        const QProcessEnvironment plain = environment({{"LC_ALL", "C.UTF-8"}});

        const Run zh = RunDtuctl(link + arguments, plain);
        const Run zhJson = RunDtuctl(link + QStringList{"--json"} + arguments, plain);
        const Run en = RunDtuctl(link + QStringList{"--lang", "en"} + arguments, plain);
        const Run enJson = RunDtuctl(link + QStringList{"--lang", "en", "--json"} + arguments, plain);
        // All four runs, plain and JSON in each language, must end with the row's status.
        for (const Run *run : {&zh, &zhJson, &en, &enJson})
            QCOMPARE(run->rc, rc);

        const QJsonObject zhObject = zhJson.json(), enObject = enJson.json();
        // QJsonObject::keys() is sorted, so this compares the set of keys, not their order: the
        // JSON's shape must not depend on the language.
        QCOMPARE(enObject.value("code"), zhObject.value("code"));
        QCOMPARE(enObject.keys(), zhObject.keys());
        // Without this check the Chinese result could itself be English, and the checks on the
        // translation would pass for nothing.
        QVERIFY2(Chinese.match(zhObject.value("result").toString()).hasMatch(),
                 "the Chinese result is Chinese");
        QVERIFY2(enObject.value("result") != zhObject.value("result"), "the result text is translated");

        // Names and values come from the definition file and are the same in both languages, so
        // taking them from the Chinese JSON and removing them from the English output leaves only
        // text dtuctl wrote itself.
        const QStringList data = dataOf(zhObject);
        for (const Run *run : {&en, &enJson}) {
            // Standard output and standard error are checked together, so Chinese left on either
            // stream fails the row.
            const QString shown = withoutData(run->out + run->err, data);
            const QRegularExpressionMatch left = Chinese.match(shown);
            QVERIFY2(!left.hasMatch(), qPrintable("Chinese left in English: " + shown));
        }
    }

    // Without --lang the system's settings choose; C.UTF-8 stays Chinese even when LANGUAGE
    // asks for English, as gettext has it.
    void theSystemChooses_data()
    {
        // Each row gives the locale variables, a --lang value (empty for none) and the language
        // whose text the result must match.
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        using V = Variables;
        QTest::newRow("English LANG") << V{{"LANG", "en_US.UTF-8"}} << ""
                                      << "en";
        QTest::newRow("English LANGUAGE") << V{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en"}} << ""
                                          << "en";
        QTest::newRow("C.UTF-8 with LANGUAGE") << V{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}} << ""
                                               << "zh";
        QTest::newRow("Chinese LANG") << V{{"LANG", "zh_CN.UTF-8"}} << ""
                                      << "zh";
        QTest::newRow("--lang over the system") << V{{"LANG", "en_US.UTF-8"}} << "zh"
                                                << "zh";
    }

    void theSystemChooses()
    {
        QFETCH(Variables, variables);
        QFETCH(QString, option);
        QFETCH(QString, expected);
        const QStringList status{"-s", pty, "--fast", "--json", "status"};
        // An empty option adds no --lang, so the environment alone decides.
        const QStringList chosenBy = option.isEmpty() ? status : status + QStringList{"--lang", option};
        const QString chosen = RunDtuctl(chosenBy, environment(variables)).json().value("result").toString();
        // The same status asked for by --lang with no locale variables gives the reference text of
        // the expected language. Comparing result texts tells which language was chosen without
        // the test knowing either text.
        const QString asked = RunDtuctl(status + QStringList{"--lang", expected}, environment({}))
                                  .json()
                                  .value("result")
                                  .toString();
        // Two failed runs with no result would compare equal; this keeps that case from passing.
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(chosen, asked);
    }
};

// Runs the test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDtuctlLanguage)
#include "test_dtuctl_language.moc"
