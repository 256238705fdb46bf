#include "paramrig.h"
#include "params/catalogue.h"
#include "params/definitionwriter.h"
#include "params/saving.h"
#include "params/scriptcodec.h"

#include <QTest>
#include <csignal>
#include <iconv.h>
#include <sys/resource.h>
#include <unistd.h>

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

// Whether glibc's iconv reads the bytes as GBK from end to end.
static bool iconvReadsAsGbk(QByteArray bytes)
{
    const iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == iconv_t(-1))
        return false;
    char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    QByteArray out(bytes.size() * 3 + 16, '\0');
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const bool read = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(cd);
    return read;
}

static QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(v);
    return b;
}

static void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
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

    // Strings in the saved file: GBK where GBK holds the character (the euro sign is 0x80), a
    // \u escape where it does not, the file's bytes that were no GBK text as they were.
    void savedStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        const auto kept = [](int byte) { return QString(QChar(char16_t(0xDC00 + byte))); };
        QTest::newRow("Chinese") << QStringLiteral("中文") << bytesOf({0xD6, 0xD0, 0xCE, 0xC4});
        QTest::newRow("euro sign") << QStringLiteral("€100")
                                   << QByteArray("\x80"
                                                 "100");
        QTest::newRow("beyond the BMP") << QStringLiteral("𠮷") << QByteArray("\\ud842\\udfb7");
        QTest::newRow("a letter GBK lacks") << QStringLiteral("ÿ") << QByteArray("\\u00ff");
        QTest::newRow("no character") << QStringLiteral("\uFFFD") << QByteArray("\\ufffd");
        QTest::newRow("kept bytes") << kept(0xFF) + kept(0xB0) + "!" << QByteArray("\xFF\xB0!");
        // After a lone lead byte an escape's backslash would be read as its second byte.
        QTest::newRow("solidus after a kept lead byte") << kept(0x81) + "/x/" << QByteArray("\x81/x/");
        QTest::newRow("0 after a kept lead byte") << kept(0x81) + QChar(0) + "x" << QByteArray("\x81\0x", 3);
        QTest::newRow("escaped and raw") << QStringLiteral("a/b\\c\t") << QByteArray("a\\/b\\\\c\t");
    }
    void savedStrings()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        const QByteArray utf8 = toUtf8Keeping(text);
        const Json document = Json::object({{"k", std::string(utf8.constData(), size_t(utf8.size()))}});
        QCOMPARE(SerializeDefinition(document), "{\r\n  \"k\": \"" + written + "\"\r\n}\r\n");
        // What was saved reads back as the same text.
        const std::optional<Json> again = ParseLenientGbk("{\"k\": \"" + written + "\"}");
        QVERIFY(again);
        QCOMPARE(ToQString((*again)["k"].get<std::string>()), text);
    }

    // A quotation mark or a backslash after a lone lead byte can only be written as an escape,
    // which the reload would join to the byte: the save is refused, naming the byte's place.
    void aKeptByteThatWouldJoinItsNeighbourRefusesTheSave_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("quotation mark") << QStringLiteral("\"");
        QTest::newRow("backslash") << QStringLiteral("\\");
        QTest::newRow("a letter GBK lacks") << QStringLiteral("ÿ");
    }
    void aKeptByteThatWouldJoinItsNeighbourRefusesTheSave()
    {
        QFETCH(QString, next);
        const QByteArray utf8 = toUtf8Keeping(QString(QChar(char16_t(0xDC81))) + next);
        const Json document = Json::object({{"k", std::string(utf8.constData(), size_t(utf8.size()))}});
        JsonError error;
        QVERIFY(!SerializeDefinition(document, &error));
        QCOMPARE(error.line, 2);
        QCOMPARE(error.column, 9);
        QVERIFY(!error.message.isEmpty());
    }

    // A file in the saved form whose strings hold every two-byte GBK code, valid or not, the
    // euro sign and bytes that are no GBK text: opening the port rewrites only the port's
    // keys, and a save rewrites nothing.
    void gbkFileSurvivesOpeningThePortAndSaving()
    {
        QTemporaryDir dir;
        const QByteArray title = "\x80 \xFF \x81";
        QByteArray json = "{\"Title\": \"" + title +
                          "\", \"Comport\": \"/dev/ttyS0\", \"Baudrate\": \"9600\", "
                          "\"ComOption\": \"8N1\", \"Params\": {";
        QList<QByteArray> names; // one PNAME per lead byte: the lead byte with every trail byte
        int valid = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            QByteArray codes;
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                codes += bytesOf({lead, trail});
                valid += iconvReadsAsGbk(bytesOf({lead, trail})) ? 1 : 0;
            }
            names << codes;
            // The PNOTE is the lead byte alone, before the closing quote.
            json += QByteArray(lead > 0x81 ? ", " : "") + "\"" + QByteArray::number(lead - 0x81) +
                    "\": {\"CMDID\": \"0101\", \"PNAME\": \"" + codes + "\", \"PNOTE\": \"" +
                    bytesOf({lead}) + "\", \"PVALUE\": \"HEX:\"}";
        }
        json += "}}";
        QCOMPARE(valid, 21791);
        const QString original = dir.filePath("original.txt");
        writeBytes(original, json);

        // Saved once, the file has the saved form; its strings are those of the original.
        const QString layout = dir.filePath("layout.txt");
        {
            ParamRig rig;
            QVERIFY(OpenDefinitionFile(rig.ctx, original, dir.path()).ok);
            const SaveOutcome saved = SaveDefinitionFile(rig.store, rig.tables.main, [&] { return layout; });
            QVERIFY2(saved.saved(), qPrintable(saved.error));
        }
        const QByteArray before = readAll(layout);
        QVERIFY(before.contains("\"Title\": \"" + title + "\""));
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            QVERIFY(before.contains("\"PNAME\": \"" + names[lead - 0x81] + "\""));
            QVERIFY(before.contains("\"PNOTE\": \"" + bytesOf({lead}) + "\""));
        }

        ParamRig rig;
        const DefinitionLoadResult result = OpenDefinitionFile(rig.ctx, layout, dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(rig.tables.main.size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(rig.tables.main.row(i).Name, fromGbk(names[i]));
        QCOMPARE(result.windowTitle, QStringLiteral("参数配置程序 € ") + QChar(0xDCFF) + " " + QChar(0xDC81));

        QVERIFY(SaveLinkSettings(rig.store, "/dev/ttyUSB0", "115200", "8E1"));
        const QByteArray afterPort = readAll(layout);
        const QList<QByteArray> lines = before.split('\n');
        const QList<QByteArray> portLines = afterPort.split('\n');
        QCOMPARE(portLines.size(), lines.size());
        QStringList changed;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i] != portLines[i])
                changed << QString::fromLatin1(portLines[i].trimmed());
        QCOMPARE(changed, (QStringList{"\"Comport\": \"\\/dev\\/ttyUSB0\",", "\"Baudrate\": \"115200\",",
                                       "\"ComOption\": \"8E1\","}));

        const QString saved = dir.filePath("saved.txt");
        QVERIFY(SaveDefinitionFile(rig.store, rig.tables.main, [&] { return saved; }).saved());
        QCOMPARE(readAll(saved), afterPort);
    }

    // Two entries with one CMDID (named when loaded, never written) each keep their own value
    // through a save, and an edit of the second goes to the second.
    void entriesSharingACmdidKeepTheirOwnValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("twice.txt");
        writeBytes(path, "{\"Params\": {\r\n\"0\": {\"CMDID\": \"0101\", \"PVALUE\": \"HEX:01\"},\r\n"
                         "\"1\": {\"CMDID\": \"0101\", \"PVALUE\": \"HEX:02\"}\r\n}}\r\n");
        ParamRig rig;
        QVERIFY(OpenDefinitionFile(rig.ctx, path, dir.path()).ok);
        QCOMPARE(rig.tables.main.size(), 2);
        rig.tables.main.setValues(1, "HEX:03", "3");
        const QString saved = dir.filePath("saved.txt");
        QVERIFY(SaveDefinitionFile(rig.store, rig.tables.main, [&] { return saved; }).saved());
        const QByteArray bytes = readAll(saved);
        QVERIFY2(bytes.contains("\"PVALUE\": \"HEX:01\"") && bytes.contains("\"PVALUE\": \"HEX:03\""),
                 bytes.constData());
    }

    // A PNAME of the single byte 0x80 is the euro sign, and stays that byte through opening
    // the port and saving (GB18030 would have read it as no character and written 84 31 A4 37).
    void euroSignByteStaysOneByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("euro.txt");
        writeBytes(path,
                   "{\"Params\": {\"0\": {\"CMDID\": \"0101\", \"PNAME\": \"\x80\", \"PVALUE\": \"HEX:\"}}}");
        ParamRig rig;
        QVERIFY(OpenDefinitionFile(rig.ctx, path, dir.path()).ok);
        QCOMPARE(rig.tables.main.row(0).Name, QStringLiteral("€"));

        QVERIFY(SaveLinkSettings(rig.store, "/dev/ttyS0", "9600", "8N1"));
        const QString saved = dir.filePath("saved.txt");
        QVERIFY(SaveDefinitionFile(rig.store, rig.tables.main, [&] { return saved; }).saved());
        for (const QString &file : {path, saved}) {
            const QByteArray bytes = readAll(file);
            QVERIFY(bytes.contains("\"PNAME\": \"\x80\""));
            QVERIFY(!bytes.contains(bytesOf({0x84, 0x31, 0xA4, 0x37})));
            QVERIFY(iconvReadsAsGbk(bytes));
        }
    }

    // Characters that reach the document through JSON escapes or a UTF-8 file are saved so
    // that GBK readers read the file: GBK where GBK has them, \u escapes where it has not.
    void charactersFromEscapesAndUtf8AreSavedAsGbk_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray entry = "{\"CMDID\": \"0101\", \"PNAME\": \"%1\", \"PVALUE\": \"HEX:\"}";
        QTest::newRow("escapes") << QByteArray("{\"Params\": {\"0\": ") +
                                        QByteArray(entry).replace("%1", "\\u20ac\\ud842\\udfb7") + "}}";
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF{\"Params\": {\"0\": ") +
                                                             QByteArray(entry).replace("%1", "€𠮷") + "}}";
    }
    void charactersFromEscapesAndUtf8AreSavedAsGbk()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath("input.txt");
        writeBytes(path, file);
        ParamRig rig;
        QVERIFY(OpenDefinitionFile(rig.ctx, path, dir.path()).ok);
        QCOMPARE(rig.tables.main.row(0).Name, QStringLiteral("€𠮷"));

        const QString saved = dir.filePath("saved.txt");
        QVERIFY(SaveDefinitionFile(rig.store, rig.tables.main, [&] { return saved; }).saved());
        const QByteArray bytes = readAll(saved);
        QVERIFY(iconvReadsAsGbk(bytes));
        QVERIFY(bytes.contains("\"PNAME\": \"\x80\\ud842\\udfb7\""));
        ParamRig again;
        QVERIFY(OpenDefinitionFile(again.ctx, saved, dir.path()).ok);
        QCOMPARE(again.tables.main.row(0).Name, QStringLiteral("€𠮷"));
    }

    // The loaded extended file, and the files the caller names, are never the target, under
    // whatever name; the loaded main file itself may be.
    void savingOntoALoadedFileIsRefused_data()
    {
        QTest::addColumn<QString>("target"); // relative to the folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("extended file") << "ext.txt"
                                       << "这是已调入的扩展参数文件，保存会把它覆盖";
        QTest::newRow("extended file through a link") << "ext-link.txt"
                                                      << "这是已调入的扩展参数文件，保存会把它覆盖";
        QTest::newRow("extended file, another hard link") << "ext-hard.txt"
                                                          << "这是已调入的扩展参数文件，保存会把它覆盖";
        QTest::newRow("a file the caller keeps") << "script.js"
                                                 << "这是已调入的脚本文件，保存会把它覆盖";
        QTest::newRow("the main file") << "main.txt" << QString();
    }
    void savingOntoALoadedFileIsRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString ext =
            writeGbk(dir, "ext.txt", "{\"Params\": {\"0\": {\"CMDID\": \"0201\", \"PVALUE\": \"HEX:\"}}}");
        const QString script = writeGbk(dir, "script.js", "function PrevCmd() { return \"\"; }");
        QCOMPARE(::symlink("ext.txt", QFile::encodeName(dir.filePath("ext-link.txt")).constData()), 0);
        QCOMPARE(::link(QFile::encodeName(ext).constData(),
                        QFile::encodeName(dir.filePath("ext-hard.txt")).constData()),
                 0);
        const QString main = writeGbk(dir, "main.txt",
                                      "{\"ExParamFile\": \"" + ext +
                                          "\", \"Params\": {\"0\": {\"CMDID\": \"0101\", "
                                          "\"PVALUE\": \"HEX:\"}}}");
        ParamRig rig;
        QVERIFY(OpenDefinitionFile(rig.ctx, main, dir.path()).ok);
        QCOMPARE(rig.tables.ext.size(), 1);
        const QByteArray extBefore = readAll(ext);
        const QByteArray scriptBefore = readAll(script);

        const QString path = dir.filePath(target);
        const SaveOutcome outcome = SaveDefinitionFile(rig.store, rig.tables.main, [&] { return path; },
                                                       {{script, QStringLiteral("已调入的脚本文件")}});
        if (reason.isEmpty()) {
            QVERIFY2(outcome.saved(), qPrintable(outcome.error));
        } else {
            QCOMPARE(outcome.status, SaveOutcome::Status::Failed);
            QCOMPARE(outcome.error, reason);
        }
        QCOMPARE(readAll(ext), extBefore);
        QCOMPARE(readAll(script), scriptBefore);
    }

    // A save onto a symbolic link writes the file it names, and says which.
    void savingThroughALink()
    {
        SaveRig rig;
        QVERIFY(QDir(rig.dir.path()).mkdir("backups"));
        const QString target = rig.dir.filePath("backups/unit.txt");
        writeBytes(target, "old");
        const QString link = rig.dir.filePath("unit.txt");
        QCOMPARE(::symlink("backups/unit.txt", QFile::encodeName(link).constData()), 0);
        const SaveOutcome outcome = rig.saveTo(link);
        QVERIFY2(outcome.saved(), qPrintable(outcome.error));
        QCOMPARE(outcome.path, link);
        QCOMPARE(outcome.writtenTo, QFileInfo(target).canonicalFilePath());
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).canonicalFilePath());
        QVERIFY(readAll(target).contains("\"Params\""));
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
