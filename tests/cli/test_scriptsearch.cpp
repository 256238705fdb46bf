// Which script a run uses when --script does not say, and how the run says so.

#include "capturedstream.h"
#include "cli/clisession.h"
#include "cli/options.h"
#include "cli/scriptsearch.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Example files are looked up under DTU_SOURCE_DIR; with the variable unset the path becomes
// /examples at the root, and the copy in the second test then fails its QVERIFY.
QString examples()
{
    return qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples";
}

// HOME and the working folder for as long as it lives.
class Surroundings
{
public:
    // The current HOME and working folder are saved before being replaced, so the destructor can
    // put both back for the tests that follow.
    Surroundings(const QString &home, const QString &folder)
        : home_(qgetenv("HOME")), folder_(QDir::currentPath())
    {
        qputenv("HOME", QFile::encodeName(home));
        QDir::setCurrent(folder);
    }
    ~Surroundings()
    {
        qputenv("HOME", home_);
        QDir::setCurrent(folder_);
    }

private:
    QByteArray home_;
    QString folder_;
};
} // namespace

class TestScriptSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // --script, else ./script.js, ~/dtuconf/script.js and the installed examples' one, in that
    // order; only the last two are announced.
    void searchOrder()
    {
        QTemporaryDir dir;
        // Both folders live inside the temporary dir, so whether a file exists there decides which
        // place the search picks.
        const QString home = dir.filePath("home"), examples = dir.filePath("examples");
        QVERIFY(QDir().mkpath(home + "/dtuconf") && QDir().mkpath(examples));
        // The first place is relative, so it is resolved against whatever the working folder is
        // when a file is opened.
        const QStringList places = DefaultScriptPlaces(home, examples);
        QCOMPARE(places, (QStringList{"script.js", home + "/dtuconf/script.js", examples + "/script.js"}));
        const auto touch = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly);
        };
        // Only the relative first place is swapped for a path inside dir, so the results no longer
        // depend on the process's working folder; the other two places are passed on as returned.
        const QStringList inDir{dir.filePath("script.js"), places[1], places[2]};

        const ScriptChoice none = FindScript(QString(), inDir);
        QVERIFY(none.path.isEmpty());
        QVERIFY(none.error().contains("--script") && none.error().contains(places[2]));

        // Files are created from the last place back to the first, so each new file must win over
        // the one found before it: examples, then dtuconf, then the working folder.
        QVERIFY(touch(places[2]));
        const ScriptChoice example = FindScript(QString(), inDir);
        QCOMPARE(example.path, places[2]);
        QVERIFY(example.announced);
        QVERIFY(ScriptAnnouncement(example.path).contains(places[2]));

        QVERIFY(touch(places[1]));
        QCOMPARE(FindScript(QString(), inDir).path, places[1]);

        QVERIFY(touch(inDir[0]));
        const ScriptChoice here = FindScript(QString(), inDir);
        QCOMPARE(here.path, inDir[0]);
        QVERIFY(!here.announced);

        // A name given to --script is returned as it stands, even though other.js was never
        // created.
        const ScriptChoice given = FindScript("other.js", inDir);
        QCOMPARE(given.path, QString("other.js"));
        QVERIFY(!given.announced);
    }

    // Without ./script.js the one in ~/dtuconf is used, named on stderr and in the JSON;
    // without any, the error names --script and the places looked in.
    void runNamesTheScriptFoundElsewhere()
    {
        QTemporaryDir home, work;
        QVERIFY(QDir(home.path()).mkpath("dtuconf"));
        const QString found = home.filePath("dtuconf/script.js");
        QVERIFY(QFile::copy(examples() + "/script.js", found));
        // work is an empty folder, so there is no ./script.js and the search must fall back to
        // HOME's dtuconf copy.
        const Surroundings there(home.path(), work.path());
        const CliParse parse = ParseCommandLine({"-s", "/dev/x", "--json", "status"});
        QVERIFY(parse.options);
        {
            CliSession s(*parse.options);
            const CapturedStream err(stderr);
            QCOMPARE(s.loadScript(), int(ExitOk));
            QVERIFY2(err.text().contains(ScriptAnnouncement(found)), qPrintable(err.text()));
            QCOMPARE(QString::fromStdString(s.result.object(ExitOk).value("script", std::string())), found);
        }

        QVERIFY(QFile::remove(found));
        // If the installed examples' script exists, it would be found and the no-script case
        // cannot happen.
        if (!FindScript(QString()).path.isEmpty())
            QSKIP("the installed examples' script is found");
        CliSession s(*parse.options);
        const CapturedStream err(stderr);
        QCOMPARE(s.loadScript(), int(ExitUsage));
        const nlohmann::ordered_json object = s.result.object(ExitUsage);
        QCOMPARE(QString::fromStdString(object["code"]), QString("file"));
        const QString error = QString::fromStdString(object["result"]);
        QVERIFY2(error.contains("--script") && error.contains(found), qPrintable(error));
        QVERIFY(!object.contains("script"));
        QVERIFY(err.text().contains(error));
    }
};

QTEST_GUILESS_MAIN(TestScriptSearch)
#include "test_scriptsearch.moc"
