#include "integration/simvalues.h"
#include "support/dtusimprocess.h"

#include <QFile>
#include <QTest>

// A script.js from someone else may loop for ever, recurse without end, throw, or hand back
// megabytes, in any function the tool calls. Each case ends with a defined result, and the
// session is usable afterwards: nothing stays busy and the next action succeeds.
//
// The script host's own watchdog, recursion and conversion cases are in
// tests/script/test_scripthost.cpp; a PrevCmd() prefix too long for any frame through dtuctl
// in tests/cli/test_dtuctl.cpp.

namespace
{

// The example script with every entry point the tool uses wrapped: once the test names a
// target and a fault, the next call of that target misbehaves once, then all is normal again.
const char HostileAppendix[] = "var hostileTarget = \"\", hostileFault = \"\";\n"
                               "function Hostile(target, normal) {\n"
                               "  if (target != hostileTarget)\n"
                               "    return normal();\n"
                               "  var fault = hostileFault;\n"
                               "  hostileTarget = hostileFault = \"\";\n"
                               "  if (fault == \"loop\")\n"
                               "    for (;;) {}\n"
                               "  if (fault == \"recursion\")\n"
                               "    return (function dive(depth) { return dive(depth + 1) + 1; })(0);\n"
                               "  if (fault == \"throw\")\n"
                               "    throw new Error(\"hostile \" + target);\n"
                               "  if (fault == \"huge throw\")\n"
                               "    throw new Error(\"hostile \" + target + \" \" + \"0\".repeat(4 << 20));\n"
                               "  return normal() + \"0\".repeat(4 << 20);\n"
                               "}\n"
                               "var examplePrevCmd = PrevCmd, exampleGetCmd = GetCmd;\n"
                               "PrevCmd = function () { return Hostile(\"PrevCmd\", examplePrevCmd); };\n"
                               "GetCmd = function (name) { return Hostile(\"GetCmd\", function () { return "
                               "exampleGetCmd(name); }); };\n";

// One row whose OnList, OnGet and OnSet go through the wrapper; the device holds 5000 for it.
const char HostileDefinitions[] =
    "{\n"
    "  \"Title\": \"hostile\",\n"
    "  \"Params\": {\n"
    "    \"0\": {\n"
    "      \"CMDID\": \"0042\",\n"
    "      \"PNAME\": \"port\",\n"
    "      \"PVALUE\": \"HEX:1F90\",\n"
    "      \"ONLIST\": \"Length=Hostile(\\\"ONLIST\\\", function () { return 5; "
    "});Mask=\\\"0123456789\\\"\",\n"
    "      \"ONGET\": \"Hostile(\\\"ONGET\\\", WordValue)\",\n"
    "      \"ONSET\": \"Hostile(\\\"ONSET\\\", function () { return WordHex(65535); })\",\n"
    "      \"PNOTE\": \"\"\n"
    "    }\n"
    "  }\n"
    "}\n";

constexpr quint16 PortId = 0x0042;
const QString LoadedText = QStringLiteral("8080"); // the file's value
const QString DeviceText = QStringLiteral("5000"); // the device's value
constexpr int HugeSize = 4 << 20;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray exampleScript()
{
    QFile file(exampleScriptPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHostileScripts : public QObject
{
    Q_OBJECT

    // The device, the tool with the hostile script and the one-row file, and the status line a
    // healthy status read gives.
    struct Bench {
        DtuSimProcess sim;
        ToolRig tool;
        QString statusLine;

        bool start()
        {
            // Whole replies end at once: the line is not what these cases are about.
            tool.state.FastReplies = true;
            const QString script = tool.dir.filePath("script.js");
            const QString definitions = tool.dir.filePath("hostile.txt");
            if (!sim.start(simDeviceArguments(sim.workDir.path(), {QStringLiteral("--pty")})) ||
                !writeFile(script, exampleScript() + HostileAppendix) ||
                !writeFile(definitions, HostileDefinitions) || !tool.session.LoadScript(script) ||
                !tool.session.LoadDefinitionFile(definitions).ok || !tool.openPort(sim.ptyPath).open())
                return false;
            tool.ui.control.clear();
            tool.session.run([this] { tool.session.device().ReadStatus(); });
            statusLine = tool.ui.control.value(0);
            tool.ui.log.clear();
            tool.ui.control.clear();
            return at() >= 0 && !statusLine.isEmpty() && !statusLine.contains("失败");
        }
        void arm(const QString &target, const QString &fault)
        {
            tool.script.evaluate(
                QStringLiteral("hostileTarget = \"%1\"; hostileFault = \"%2\";").arg(target, fault));
        }
        ParamTable &table() { return tool.tables.main; }
        // The port row's index in the main table.
        int at() { return table().findForDecode(CaptionOf(PortId)); }
        const ParamRow &row() { return table().row(at()); }
        // The session is free and a status read gives the healthy line.
        bool usable()
        {
            if (tool.session.busy())
                return false;
            tool.ui.control.clear();
            const bool done =
                tool.session.run([this] { tool.session.device().ReadStatus(); }) == Session::Outcome::Done;
            return done && tool.ui.control == QStringList{statusLine};
        }
    };

private Q_SLOTS:
    // The command word and the frame prefix: the action ends with the error's text in one
    // message, before anything is sent.
    void commandScripts_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error"); // how the message begins; empty: the action succeeds

        const QString timeout = QStringLiteral("脚本运行超时，已被中止");
        const QString recursion = QStringLiteral("RangeError: Maximum call stack size exceeded");
        for (const char *target : {"PrevCmd", "GetCmd"}) {
            QTest::addRow("%s loops", target) << target << "loop" << timeout;
            QTest::addRow("%s recurses", target) << target << "recursion" << recursion;
            QTest::addRow("%s throws", target)
                << target << "throw" << QStringLiteral("Error: hostile %1").arg(target);
            // A message box takes some 20 s to lay out 4 MB of text.
            QTest::addRow("%s throws megabytes", target)
                << target << "huge throw" << QStringLiteral("Error: hostile %1 0000").arg(target);
        }
        // Four megabytes of zeros after nothing: a prefix no frame can hold.
        QTest::newRow("PrevCmd huge") << "PrevCmd"
                                      << "huge" << QStringLiteral("命令帧过长");
        // The word is its first four digits; what follows them is never looked at.
        QTest::newRow("GetCmd huge") << "GetCmd"
                                     << "huge" << QString();
    }
    void commandScripts()
    {
        QFETCH(QString, target);
        QFETCH(QString, fault);
        QFETCH(QString, error);
        Bench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;

        bench.arm(target, fault);
        const Session::Outcome outcome = tool.session.run([&] { tool.session.device().ReadStatus(); });
        if (error.isEmpty()) {
            QCOMPARE(outcome, Session::Outcome::Done);
            QCOMPARE(tool.ui.control, QStringList{bench.statusLine});
            QCOMPARE(tool.ui.scriptErrors, QStringList{});
        } else {
            QCOMPARE(outcome, Session::Outcome::ScriptFailed);
            QCOMPARE(tool.ui.scriptErrors.size(), 1);
            QVERIFY2(tool.ui.scriptErrors.first().startsWith(error),
                     qPrintable(tool.ui.scriptErrors.first()));
            QVERIFY2(tool.ui.scriptErrors.first().size() <= MaxActionErrorLength + 1,
                     "the message is a screenful at most");
            QCOMPARE(tool.framesSent(0xE005), 0);
            QCOMPARE(tool.ui.control, QStringList{});
        }
        QVERIFY(bench.usable());
    }

    // OnGet while a read decodes the reply: a failing expression leaves the row's text and the
    // read goes on to its end; a huge text is shown as it came.
    void onGetDuringARead_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("shownSize");
        QTest::newRow("loops") << "loop" << int(LoadedText.size());
        QTest::newRow("recurses") << "recursion" << int(LoadedText.size());
        QTest::newRow("throws") << "throw" << int(LoadedText.size());
        QTest::newRow("huge") << "huge" << int(DeviceText.size() + HugeSize);
    }
    void onGetDuringARead()
    {
        QFETCH(QString, fault);
        QFETCH(int, shownSize);
        Bench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;

        bench.arm("ONGET", fault);
        QCOMPARE(tool.session.run([&] { QVERIFY(tool.session.ReadMainTable().ok()); }),
                 Session::Outcome::Done);
        QCOMPARE(tool.logLines(), QStringList{ReadDoneText});
        QCOMPARE(tool.ui.scriptErrors, QStringList{});
        QCOMPARE(tool.ui.messages, QStringList{});
        QCOMPARE(bench.row().HexValue, QString("HEX:1388"));
        QCOMPARE(bench.row().DisplayValue.size(), shownSize);
        QVERIFY(
            bench.row().DisplayValue.startsWith(shownSize == LoadedText.size() ? LoadedText : DeviceText));
        // The table shows a screenful of it, as text and as tooltip.
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
            const QString shown =
                bench.table().index(bench.at(), ParamTable::DisplayValueColumn).data(role).toString();
            QCOMPARE(shown.size(), qMin(shownSize, 1001));
        }

        QVERIFY(bench.usable());
        tool.session.run([&] { tool.session.ReadMainTable(); });
        QCOMPARE(bench.row().DisplayValue, DeviceText);
    }

    // OnList when the row is selected: the edit box shows with what was obtained (no limit
    // where Length failed), and the next selection has the limits again.
    void onListWhenTheRowIsSelected_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("allowed");
        QTest::newRow("loops") << "loop" << QString();
        QTest::newRow("recurses") << "recursion" << QString();
        QTest::newRow("throws") << "throw" << QString();
        // Length is a number no box can take; Mask still comes.
        QTest::newRow("huge") << "huge" << QString("0123456789");
    }
    void onListWhenTheRowIsSelected()
    {
        QFETCH(QString, fault);
        QFETCH(QString, allowed);
        Bench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;

        bench.arm("ONLIST", fault);
        const std::optional<EditorFill> fill = tool.session.FillEditor(bench.at());
        QVERIFY(fill);
        QCOMPARE(fill->kind, EditorKind::EditBox);
        QCOMPARE(fill->maxLength, 0);
        QCOMPARE(fill->allowedChars, allowed);
        QCOMPARE(fill->text, LoadedText);
        QCOMPARE(tool.ui.scriptErrors, QStringList{});
        QCOMPARE(tool.ui.messages, QStringList{});

        const std::optional<EditorFill> again = tool.session.FillEditor(bench.at());
        QCOMPARE(again->maxLength, 5);
        QCOMPARE(again->allowedChars, QString("0123456789"));
        QVERIFY(bench.usable());
    }

    // OnSet when a typed value is converted: a failing expression leaves the row's bytes (the
    // row is pending all the same, and "设置" writes what it holds); a huge result cannot be
    // framed, and the write ends with that message. Either way the next edit is written.
    void onSetWhenAValueIsTyped_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error"); // how the write's message begins; empty for none
        QTest::newRow("loops") << "loop" << QString();
        QTest::newRow("recurses") << "recursion" << QString();
        QTest::newRow("throws") << "throw" << QString();
        QTest::newRow("huge") << "huge" << QStringLiteral("命令帧过长");
    }
    void onSetWhenAValueIsTyped()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        Bench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        ParamEditor &editor = tool.editor;

        QVERIFY(editor.FillEditor(bench.at()));
        bench.arm("ONSET", fault);
        editor.CommitEdit(bench.at(), "1234");
        QCOMPARE(tool.state.PendingWrites, QStringList{"0042"});
        if (error.isEmpty())
            QCOMPARE(bench.row().HexValue, QString("HEX:1F90"));
        else
            QCOMPARE(bench.row().HexValue.size(), 8 + HugeSize);

        WriteOutcome written;
        const Session::Outcome outcome =
            tool.session.run([&] { written = tool.session.WritePendingParams(); });
        QCOMPARE(tool.state.PendingWrites, QStringList{});
        if (error.isEmpty()) {
            QCOMPARE(outcome, Session::Outcome::Done);
            QVERIFY(written.ok());
            QVERIFY(tool.sent(PortId, QByteArray::fromHex("1F90")));
            QCOMPARE(tool.ui.scriptErrors, QStringList{});
        } else {
            QCOMPARE(outcome, Session::Outcome::ScriptFailed);
            QCOMPARE(tool.framesSent(PortId), 0);
            QCOMPARE(tool.ui.scriptErrors.size(), 1);
            QVERIFY2(tool.ui.scriptErrors.first().startsWith(error),
                     qPrintable(tool.ui.scriptErrors.first()));
        }

        editor.CommitEdit(bench.at(), "4321");
        QCOMPARE(bench.row().HexValue, QString("HEX:10E1"));
        QVERIFY(tool.session.run([&] { written = tool.session.WritePendingParams(); }) ==
                Session::Outcome::Done);
        QVERIFY(written.ok());
        QVERIFY(tool.sent(PortId, QByteArray::fromHex("10E1")));
        QVERIFY(bench.usable());
    }
};

QTEST_GUILESS_MAIN(TestHostileScripts)
#include "test_hostilescripts.moc"
