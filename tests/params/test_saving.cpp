#include "paramrig.h"
#include "params/catalogue.h"
#include "params/saving.h"
#include "params/scriptcodec.h"

#include <QTest>
#include <csignal>
#include <sys/resource.h>

// Top-level members in an order that is not alphabetical, a solidus, a raw tab, Chinese text,
// a group entry, a list row and an entry for a built-in parameter.
static const char *MainFile =
    "{\n"
    "  \"Title\": \"测试\",\n"
    "  \"Comport\": \"/dev/ttyS0\",\n"
    "  \"Buttons\": [{\"BNAME\": \"b\"}],\n"
    "  \"Params\": {\n"
    "    \"0\": {\"CMDID\": \"\", \"PNAME\": \"组\", \"PVALUE\": \"HEX:99\"},\n"
    "    \"1\": {\"CMDID\": \"0101\", \"PNAME\": \"GPRS/CDMA\", \"PVALUE\": \"HEX:4142\", "
    "\"ONGET\": \"GetStr()\", \"ONSET\": \"SetStr()\", \"PNOTE\": \"a\tb\"},\n"
    "    \"2\": {\"CMDID\": \"0102\", \"PNAME\": \"开关\", \"PVALUE\": \"HEX:00\", "
    "\"ONLIST\": \"[[\\\"开\\\",\\\"关\\\"],[\\\"01\\\",\\\"00\\\"]]\"},\n"
    "    \"3\": {\"CMDID\": \"0030\", \"PNAME\": \"ID\", \"PVALUE\": \"HEX:3132\", "
    "\"ONGET\": \"GetStr()\"}\n"
    "  }\n"
    "}\n";

static QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static QString pvalue(const DefinitionStore &store, const char *n)
{
    return MemberText((*store.mainDocument)["Params"][n], "PVALUE");
}

// A rig with MainFile loaded as the current file.
struct SaveRig : ParamRig {
    QTemporaryDir dir;
    QString loaded = writeGbk(dir, "main.txt", QString::fromUtf8(MainFile));
    SaveRig()
    {
        mainCurrent();
        const DefinitionLoadResult result = OpenDefinitionFile(ctx, loaded, dir.path());
        if (!result.ok)
            qFatal("main file did not load: %s", qPrintable(result.error));
    }
    SaveOutcome saveTo(const QString &path)
    {
        return SaveDefinitionFile(store, tables.main, [path] { return path; });
    }
};

class TestSaving : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Saved right after loading, the file loads to the same rows and values.
    void saveAfterLoadReloadsTheSame()
    {
        SaveRig rig;
        const QString target = rig.dir.filePath("saved.txt");
        const SaveOutcome outcome = rig.saveTo(target);
        QVERIFY2(outcome.saved(), qPrintable(outcome.error));
        QCOMPARE(rig.store.currentPath, rig.loaded);

        ParamRig again;
        const DefinitionLoadResult result = LoadDefinitionFile(again.ctx, target);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(again.tables.main.size(), rig.tables.main.size());
        for (int i = 0; i < rig.tables.main.size(); ++i) {
            const ParamRow &a = rig.tables.main.row(i);
            const ParamRow &b = again.tables.main.row(i);
            for (const auto &[x, y] : {std::pair{a.Caption, b.Caption},
                                       {a.Name, b.Name},
                                       {a.HexValue, b.HexValue},
                                       {a.DisplayValue, b.DisplayValue},
                                       {a.OnList, b.OnList},
                                       {a.OnGet, b.OnGet},
                                       {a.OnSet, b.OnSet},
                                       {a.Description, b.Description}})
                QCOMPARE(y, x);
        }
        QCOMPARE(MemberText(*again.store.mainDocument, "Buttons"), R"([{"BNAME":"b"}])");
    }

    // The file's form: CR LF after every line, GBK, only the four escapes, members in loaded order.
    void savedFileForm()
    {
        SaveRig rig;
        const QString target = rig.dir.filePath("saved.txt");
        QVERIFY(rig.saveTo(target).saved());
        const QByteArray saved = readAll(target);
        QVERIFY(saved.endsWith("}\r\n"));
        QCOMPARE(saved.count('\n'), saved.count("\r\n"));
        QVERIFY(saved.count('\n') > 10);
        QVERIFY(saved.contains("GPRS\\/CDMA"));
        QVERIFY(saved.contains("\"a\tb\""));
        // The quotation marks inside the list text are escaped, its Chinese names are not.
        QVERIFY(saved.contains(toGbk("\"[[\\\"开\\\",\\\"关\\\"],[\\\"01\\\",\\\"00\\\"]]\"")));
        QVERIFY(saved.contains(toGbk("开关")));
        QVERIFY(!saved.contains(QString("开关").toUtf8()));
        QVERIFY(saved.indexOf("\"Title\"") < saved.indexOf("\"Comport\""));
        QVERIFY(saved.indexOf("\"Comport\"") < saved.indexOf("\"Buttons\""));
        QVERIFY(saved.indexOf("\"Buttons\"") < saved.indexOf("\"Params\""));
    }

    // Values read from the device are saved; entries without a row keep theirs; a later save
    // starts from the document as the last save left it.
    void valuesFromTheMainTable()
    {
        SaveRig rig;
        DecodeParam(rig.ex, rig.tables, 0x0102, hex("0A0B"));
        const QString target = rig.dir.filePath("saved.txt");
        QVERIFY(rig.saveTo(target).saved());
        ParamRig again;
        QVERIFY(LoadDefinitionFile(again.ctx, target).ok);
        QCOMPARE(pvalue(again.store, "2"), "HEX:0A0B");
        QCOMPARE(pvalue(again.store, "0"), "HEX:99");

        // The catalogue replaces the rows: only the built-in entry takes its row's (empty) value.
        BuildCatalogue(rig.tables.main, rig.state);
        QVERIFY(rig.saveTo(target).saved());
        ParamRig third;
        QVERIFY(LoadDefinitionFile(third.ctx, target).ok);
        QCOMPARE(pvalue(third.store, "1"), "HEX:4142");
        QCOMPARE(pvalue(third.store, "2"), "HEX:0A0B");
        QCOMPARE(pvalue(third.store, "3"), "");
    }

    // A cancelled save writes nothing, but the document in memory already has the values.
    void cancelledSave()
    {
        SaveRig rig;
        DecodeParam(rig.ex, rig.tables, 0x0101, hex("5A"));
        const SaveOutcome outcome = rig.saveTo(QString());
        QCOMPARE(outcome.status, SaveOutcome::Status::Cancelled);
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), (QStringList{"lastfile.log", "main.txt"}));
        QCOMPARE(pvalue(rig.store, "1"), "HEX:5A");
    }

    // Nothing happens before a file is loaded, nor for a document without Params.
    void nothingToSave()
    {
        ParamRig rig;
        bool asked = false;
        const auto choose = [&asked] {
            asked = true;
            return QStringLiteral("/tmp/never-written.txt");
        };
        QCOMPARE(SaveDefinitionFile(rig.store, rig.tables.main, choose).status,
                 SaveOutcome::Status::NoDocument);
        rig.store.mainDocument = Json::object({{"Title", "t"}});
        QCOMPARE(SaveDefinitionFile(rig.store, rig.tables.main, choose).status,
                 SaveOutcome::Status::NoParams);
        QVERIFY(!asked);
    }

    // A save that fails says why and leaves the previous file as it was.
    void failedSave_data()
    {
        QTest::addColumn<bool>("sizeLimit");
        QTest::newRow("folder is a file") << false;
        QTest::newRow("file size limit") << true;
    }
    void failedSave()
    {
        QFETCH(bool, sizeLimit);
        SaveRig rig;
        const QByteArray previous = "previous contents\r\n";
        const QString existing = rig.dir.filePath("existing.txt");
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(previous);
        file.close();
        const QString target = sizeLimit ? existing : existing + "/saved.txt";

        SaveOutcome outcome;
        if (sizeLimit) {
            // Past the limit the write fails with EFBIG instead of ending the process.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit small = old;
            small.rlim_cur = 64;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            outcome = rig.saveTo(target);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            outcome = rig.saveTo(target);
        }

        QCOMPARE(outcome.status, SaveOutcome::Status::Failed);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(outcome.error, sizeLimit ? QString("文件过大") : QString("路径中有一部分不是文件夹"));
        QVERIFY(SaveFailureMessage(outcome).contains(target));
        QVERIFY(SaveFailureMessage(outcome).contains(outcome.error));
        QCOMPARE(readAll(existing), previous);
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files),
                 (QStringList{"existing.txt", "lastfile.log", "main.txt"}));
    }
};

QTEST_GUILESS_MAIN(TestSaving)
#include "test_saving.moc"
