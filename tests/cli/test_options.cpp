/*
 * Tests dtuctl's command-line layer without a device. ParseCommandLine returns either options or
 * an error text; the tests check which argument lists it accepts and with what fields, and which
 * it refuses with what exact message. Beside it they check the baud and format checks for options
 * and for definition-file values, the escaping of text for the terminal, the search for non-UTF-8
 * arguments and the usage text. One test also builds a CliSession from parsed options: it calls
 * loadScript, then loadDefinitions, then reads serialSettings while stderr is captured.
 */
#include "capturedstream.h"
#include "cli/clisession.h"
#include "cli/options.h"
#include "cli/outputtargets.h"
#include "cli/serialoptions.h"
#include "cli/terminaltext.h"

#include <QTemporaryDir>
#include <QTest>

class TestOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each block parses one argument list and checks the fields it sets; QVERIFY2 prints the parse
    // error when options is null.
    void accepted()
    {
        const CliParse p =
            ParseCommandLine({"--tcp", "127.0.0.1:9000", "-p", "abc", "-d", "m.txt", "--json", "read"});
        QVERIFY2(p.options, qPrintable(p.error));
        QCOMPARE(p.options->tcpHost, QString("127.0.0.1"));
        QCOMPARE(int(p.options->tcpPort), 9000);
        QCOMPARE(p.options->password, QString("abc"));
        QVERIFY(p.options->json);
        QCOMPARE(p.options->command, QString("read"));

        // The options after "send" belong to the command, and the data comes last as one argument.
        const CliParse send = ParseCommandLine({"-s", "/dev/pts/3", "send", "--hex", "--crc", "--repeat",
                                                "10", "--listen", "0", "01 03 00 00 00 01"});
        QVERIFY2(send.options, qPrintable(send.error));
        QVERIFY(send.options->sendHex && send.options->sendCrc);
        QCOMPARE(send.options->repeat, 10);
        // --listen 0 is accepted and kept as 0.
        QCOMPARE(send.options->listenMs, 0);
        QCOMPARE(send.options->args, QStringList{"01 03 00 00 00 01"});
        // A serial link still leaves the TCP port and the password at their defaults.
        QCOMPARE(send.options->tcpPort, quint16(8888));
        QCOMPARE(send.options->password, QString("908172"));

        // "--" ends the options, so "-5 V" is data; without "--", "-A" is refused (the "data like
        // an option" row).
        const CliParse dashed = ParseCommandLine({"-s", "/dev/x", "send", "--", "-5 V"});
        QVERIFY2(dashed.options, qPrintable(dashed.error));
        QCOMPARE(dashed.options->args, QStringList{"-5 V"});

        // apply's FILE is loaded as --defs would load it.
        const CliParse apply = ParseCommandLine(
            {"-s", "/dev/x", "--table", "ext", "apply", "w.txt", "--check", "--skip", "0030"});
        QVERIFY2(apply.options, qPrintable(apply.error));
        // apply's FILE becomes the defs field, so no separate -d is needed.
        QCOMPARE(apply.options->defs, QString("w.txt"));
        QVERIFY(apply.options->check);
        QCOMPARE(apply.options->skip, QStringList{"0030"});

        // A value may hold '=' and may be empty; only the first '=' ends the ID.
        const CliParse write =
            ParseCommandLine({"-s", "/dev/x", "-d", "m.txt", "write", "0030=a=b", "0041="});
        QVERIFY2(write.options, qPrintable(write.error));
        QCOMPARE(write.options->args, (QStringList{"0030=a=b", "0041="}));

        // A catalogue row given its value is written with it; over TCP the main table is reached.
        QVERIFY(ParseCommandLine({"-s", "/dev/x", "--builtin", "write", "0030=1"}).options);
        // --table main over TCP is accepted; the ext rows in usageErrors are refused.
        QVERIFY(ParseCommandLine({"-t", "h", "--table", "main", "-d", "m.txt", "read"}).options);
        // A batch given by --targets needs neither -s nor -t.
        QVERIFY(
            ParseCommandLine({"--targets", "u.txt", "-d", "m.txt", "--report", "r.csv", "batch"}).options);
        // IPv6 as every other tool writes it: in brackets with a port, bare without one.
        QCOMPARE(ParseCommandLine({"-t", "[::1]:20900", "status"}).options->tcpHost, QString("::1"));
        QCOMPARE(ParseCommandLine({"-t", "[::1]:20900", "status"}).options->tcpPort, quint16(20900));
        // A bare IPv6 address's colons are not read as a port separator, so the port stays at its
        // default.
        QCOMPARE(ParseCommandLine({"-t", "::1", "status"}).options->tcpPort, quint16(8888));
    }

    // Each row must be refused with no options and a non-empty error; the exact wording is not
    // checked here.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{"-s", "/dev/x"};
        // fr is not a language dtuctl accepts for --lang.
        QTest::newRow("a language of none") << QStringList{"-s", "/dev/x", "--lang", "fr", "status"};
        // An empty name is refused while parsing; a name that is merely missing is refused only at
        // run time, with the code "file".
        QTest::newRow("an empty password file name")
            << QStringList{"-t", "h", "--password-file", "", "status"};
        QTest::newRow("unknown command") << QStringList{"-s", "/dev/x", "fly"};
        QTest::newRow("no link") << QStringList{"status"};
        QTest::newRow("two links") << QStringList{"-s", "/dev/x", "-t", "h", "status"};
        // 99999 does not fit a port number, which must fit in quint16.
        QTest::newRow("bad port") << QStringList{"-t", "h:99999", "status"};
        QTest::newRow("set-status 3") << QStringList{"-s", "/dev/x", "set-status", "3"};
        // --repeat accepts counts from 1 to 10000; this row and the next are just outside each
        // end.
        QTest::newRow("repeat 0") << QStringList{"-s", "/dev/x", "send", "--repeat", "0", "A"};
        QTest::newRow("repeat 10001") << QStringList{"-s", "/dev/x", "send", "--repeat", "10001", "A"};
        QTest::newRow("send without data") << QStringList{"-s", "/dev/x", "send"};
        // Month 13 makes the time invalid.
        QTest::newRow("bad time") << QStringList{"-s", "/dev/x", "set-clock", "2024-13-01 00:00:00"};
        // mode takes a number; "one" is refused.
        QTest::newRow("mode text") << QStringList{"-s", "/dev/x", "mode", "one"};
        QTest::newRow("table other") << QStringList{"-s", "/dev/x", "--table", "side", "read"};
        QTest::newRow("write without rows") << QStringList{"-s", "/dev/x", "-d", "m.txt", "write"};
        // A write row needs an '=' with a non-empty ID before it; this row and the next each break
        // one half of that.
        QTest::newRow("write without a value") << QStringList{"-s", "/dev/x", "-d", "m.txt", "write", "0030"};
        QTest::newRow("write without an ID") << QStringList{"-s", "/dev/x", "-d", "m.txt", "write", "=1"};
        QTest::newRow("write-all with a row")
            << QStringList{"-s", "/dev/x", "-d", "m.txt", "write-all", "0030=1"};
        QTest::newRow("write-all without a table") << QStringList{"-s", "/dev/x", "write-all"};
        // read, write and diff each need a table from --defs or --builtin.
        QTest::newRow("read without a table") << QStringList{"-s", "/dev/x", "read"};
        QTest::newRow("write without a table") << QStringList{"-s", "/dev/x", "write", "0030=1"};
        QTest::newRow("diff without a table") << QStringList{"-s", "/dev/x", "diff"};
        QTest::newRow("baud typo") << QStringList{"-s", "/dev/x", "-b", "abc", "status"};
        // 12345 is neither a listed rate nor one of the custom rates accepted in serialChoices.
        QTest::newRow("baud not offered") << QStringList{"-s", "/dev/x", "-b", "12345", "status"};
        QTest::newRow("empty baud") << QStringList{"-s", "/dev/x", "-b", "", "status"};
        QTest::newRow("format typo") << QStringList{"-s", "/dev/x", "-f", "9Z3", "status"};
        // The format is matched by case, so "8n1" is refused where "8N1" is accepted.
        QTest::newRow("format in lower case") << QStringList{"-s", "/dev/x", "-f", "8n1", "status"};
        QTest::newRow("save without a file") << QStringList{"-s", "/dev/x", "-d", "m.txt", "save"};
        QTest::newRow("save without --defs") << QStringList{"-s", "/dev/x", "save", "out.txt"};
        QTest::newRow("save of the catalogue")
            << QStringList{"-s", "/dev/x", "-d", "m.txt", "--builtin", "save", "o"};
        QTest::newRow("unknown option") << QStringList{"--fastest", "-s", "/dev/x", "read"};
        // -s is the last argument and has no value.
        QTest::newRow("missing value") << QStringList{"read", "-s"};
        // csq takes no arguments.
        QTest::newRow("extra argument") << QStringList{"-s", "/dev/x", "csq", "now"};
        QTest::newRow("unknown option after the command")
            << QStringList{"-s", "/dev/x", "send", "--fastest", "A"};
        QTest::newRow("data like an option") << QStringList{"-s", "/dev/x", "send", "-A"};
        // The catalogue holds no value before a read: writing it as loaded would send rows empty.
        QTest::newRow("write-all of the catalogue") << QStringList{"-s", "/dev/x", "--builtin", "write-all"};
        QTest::newRow("write-all of the catalogue over a file")
            << QStringList{"-s", "/dev/x", "-d", "m.txt", "--builtin", "write-all"};
        QTest::newRow("clone of the catalogue")
            << QStringList{"-s", "/dev/x", "--from-file", "s.txt", "--builtin", "clone"};
        QTest::newRow("batch of the catalogue")
            << QStringList{"--ports", "/dev/x", "--builtin", "--report", "r.csv", "batch"};
        // Over TCP the unit changes neither channel nor working mode.
        QTest::newRow("read ext over TCP") << QStringList{"-t", "h", "-d", "m.txt", "--table", "ext", "read"};
        QTest::newRow("write ext over TCP")
            << QStringList{"-t", "h", "-d", "m.txt", "--table", "ext", "write", "0030=1"};
        QTest::newRow("apply ext over TCP") << QStringList{"-t", "h", "--table", "ext", "apply", "w.txt"};
        QTest::newRow("diff ext over TCP") << QStringList{"-t", "h", "-d", "m.txt", "--table", "ext", "diff"};
        QTest::newRow("batch ext over TCP") << QStringList{
            "--targets", "u.txt", "-d", "m.txt", "--table", "ext", "--apply", "--report", "r.csv", "batch"};
        QTest::newRow("mode over TCP") << QStringList{"-t", "h", "mode", "1"};
    }
    // Both halves matter: an error text alone, or a null options without a reason, would fail.
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const CliParse p = ParseCommandLine(arguments);
        QVERIFY(!p.options);
        QVERIFY(!p.error.isEmpty());
    }

    // The commands that act on a table name both ways of giving one.
    void aTableCommandWithoutATableNamesBothOptions()
    {
        // The error for each table command must name both ways of giving a table.
        for (const char *command : {"read", "write-all", "diff"}) {
            const CliParse p = ParseCommandLine({"-s", "/dev/x", command});
            QVERIFY(p.error.contains("--defs") && p.error.contains("--builtin"));
        }
        const CliParse save = ParseCommandLine({"-s", "/dev/x", "save", "o.txt"});
        QVERIFY2(save.error.contains("--defs") && save.error.contains("--builtin"), qPrintable(save.error));
        // --builtin alone is enough for read.
        QVERIFY(ParseCommandLine({"-s", "/dev/x", "--builtin", "read"}).options);
    }

    // The window's lists and the custom rates are taken; a refusal lists the choices.
    void serialChoices()
    {
        // The standard rates plus the custom ones (14400, 33600, 76800); QVERIFY2 prints the rate
        // that was refused.
        for (const char *rate : {"300", "9600", "57600", "921600", "14400", "33600", "76800"})
            QVERIFY2(ParseCommandLine({"-s", "/dev/x", "-b", rate, "status"}).options, rate);
        for (const char *format : {"8N1", "7E2", "8O2"})
            QVERIFY(ParseCommandLine({"-s", "/dev/x", "-f", format, "status"}).options);
        // The refusal quotes the text given and lists the choices, from which 115200 and 76800 are
        // checked.
        const QString baud = CheckBaudOption("abc");
        QVERIFY(baud.contains("\"abc\"") && baud.contains("115200") && baud.contains("76800"));
        QVERIFY(CheckFormatOption("9Z3").contains("8N1, 8E1"));
        // From a definition file the window's rule stays; the warning names the text.
        QVERIFY(FileBaudWarning("fast").contains("\"fast\"") && FileBaudWarning("fast").contains("9600"));
        // A valid rate gives no warning, and neither does an empty Baudrate.
        QVERIFY(FileBaudWarning("57600").isEmpty() && FileBaudWarning("").isEmpty());
        QVERIFY(FileFormatWarning("8X1").contains("\"8X1\""));
        QVERIFY(FileFormatWarning("8N1").isEmpty());
    }

    // An option that belongs to other commands names them; so does what a command needs.
    void optionOfAnotherCommand_data()
    {
        // Each row gives the exact error text expected.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("--verify") << QStringList{"-s", "/dev/x", "--builtin", "read", "--verify"}
                                  << "--verify belongs to write, write-all, clone and batch";
        QTest::newRow("--skip") << QStringList{"-s", "/dev/x", "--builtin", "write-all", "--skip", "0030"}
                                << "--skip belongs to clone, apply and batch";
        QTest::newRow("--check") << QStringList{"-s", "/dev/x", "--builtin", "diff", "--check"}
                                 << "--check belongs to apply";
        QTest::newRow("apply without a file")
            << QStringList{"-s", "/dev/x", "apply"} << "apply takes one definition file, FILE";
        QTest::newRow("apply with two files") << QStringList{"-s", "/dev/x", "apply", "a.txt", "b.txt"}
                                              << "apply takes one definition file, FILE";
        QTest::newRow("apply of the catalogue")
            << QStringList{"-s", "/dev/x", "--builtin", "apply", "a.txt"}
            << "apply brings the unit to FILE's values; --builtin has none";
        QTest::newRow("apply with another --defs")
            << QStringList{"-s", "/dev/x", "-d", "b.txt", "apply", "a.txt"}
            << "apply loads FILE as its definition file; --defs names another";
        QTest::newRow("--hex") << QStringList{"-s", "/dev/x", "csq", "--hex"}
                               << "--hex and --crc belong to send";
        QTest::newRow("--ports") << QStringList{"-s", "/dev/x", "status", "--ports", "a"}
                                 << "--ports, --targets, --report, --jobs and --unit-timeout belong to batch";
        QTest::newRow("--jobs") << QStringList{"-s", "/dev/x", "--builtin", "write-all", "--jobs", "4"}
                                << "--ports, --targets, --report, --jobs and --unit-timeout belong to batch";
        QTest::newRow("--apply") << QStringList{"-s", "/dev/x", "--builtin", "write-all", "--apply"}
                                 << "--apply belongs to batch";
        QTest::newRow("batch --apply of the catalogue")
            << QStringList{"batch", "--builtin", "--ports", "a", "--report", "r", "--apply"}
            << "--apply brings each unit to the --defs file's values; --builtin has none";
        QTest::newRow("batch of the extended table")
            << QStringList{"batch", "--builtin", "--ports", "a", "--report", "r", "--table", "ext"}
            << "batch writes the main table; --table ext needs --apply";
        QTest::newRow("batch with ports and targets")
            << QStringList{"batch", "--builtin", "--ports", "a", "--targets", "t", "--report", "r"}
            << "batch needs the units to provision: serial ports (--ports P1,P2,…) or TCP units (--targets "
               "FILE), one of the two";
        // 0 is just below --jobs' range of 1 to 128; the next row does the same for
        // --unit-timeout's range of 1 to 86400.
        QTest::newRow("--jobs 0") << QStringList{"batch",    "--builtin", "--ports", "a",
                                                 "--report", "r",         "--jobs",  "0"}
                                  << "--jobs takes a count from 1 to 128";
        QTest::newRow("--unit-timeout 0")
            << QStringList{"batch", "--builtin", "--ports", "a", "--report", "r", "--unit-timeout", "0"}
            << "--unit-timeout takes seconds from 1 to 86400";
        QTest::newRow("--serial with batch")
            << QStringList{"-s", "/dev/x", "batch", "--builtin", "--ports", "a", "--report", "r"}
            << "batch opens the units of --ports or --targets; --serial and --tcp do not apply";
        QTest::newRow("clone of the catalogue") << QStringList{"-s", "/dev/x", "--builtin", "clone"}
                                                << "clone needs the saved file to copy (--from-file SAVED)";
        QTest::newRow("batch without ports")
            << QStringList{"batch", "--builtin"}
            << "batch needs the units to provision: serial ports (--ports P1,P2,…) "
               "or TCP units (--targets FILE), one of the two";
        QTest::newRow("batch without a report") << QStringList{"batch", "--builtin", "--ports", "a"}
                                                << "batch needs the file to report to (--report OUT.csv)";
        // diff's extra argument is reported before the --verify that does not belong to diff.
        QTest::newRow("a command's arguments first")
            << QStringList{"-s", "/dev/x", "diff", "now", "--verify"} << "diff takes no arguments";
    }
    // The comparison is exact, so any change of wording in ParseCommandLine fails a row.
    void optionOfAnotherCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QCOMPARE(ParseCommandLine(arguments).error, error);
    }

    // A Baudrate in the definition file that is no rate keeps the window's rule, with a warning
    // that names it; --baud given, the file's rate is not used and not warned about.
    void definitionFileRateThatIsNoRate()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("main.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds a Baudrate that is no rate, plus one parameter row for the load to read.
        file.write(
            R"json({"Baudrate":"fast","Params":{"0":{"CMDID":"0030","PNAME":"ID","PVALUE":"HEX:3132333435363738",
            "ONLIST":"Length=8","ONGET":"GetStr()","ONSET":"SetStr()","PNOTE":""}}})json");
        file.close();
        // The script comes from the source tree named by DTU_SOURCE_DIR; the other tests use
        // ExamplesFolder().
        const QString script = qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples/script.js";
        // The same run without -b and then with -b 9600 shows that the option replaces the file's
        // rate and suppresses its warning.
        for (const bool given : {false, true}) {
            QStringList arguments{"-s", "/dev/x", "--script", script, "-d", file.fileName(), "status"};
            if (given)
                arguments << "-b"
                          << "9600";
            const CliParse parse = ParseCommandLine(arguments);
            QVERIFY2(parse.options, qPrintable(parse.error));
            CliSession s(*parse.options);
            QCOMPARE(s.loadScript(), int(ExitOk));
            QCOMPARE(s.loadDefinitions(), int(ExitOk));
            // err is created only after both loads, so the check below concerns what
            // serialSettings writes to stderr.
            const CapturedStream err(stderr);
            const SerialSettings settings = s.serialSettings();
            QCOMPARE(err.text().contains("Baudrate \"fast\""), !given);
            // Without -b, baudText keeps the file's text "fast" as it stands.
            QCOMPARE(settings.baudText, QString(given ? "9600" : "fast"));
        }
    }

    void terminalSafeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A backslash in plain text is kept as one backslash, not escaped.
        QTest::newRow("plain, Chinese") << "中文 a\\b"
                                        << "中文 a\\b";
        // ESC and BEL are written as \x escapes, so the terminal receives no control sequence.
        QTest::newRow("title and clear") << "\x1b]0;PWN\x07\x1b[2J"
                                         << "\\x1b]0;PWN\\x07\\x1b[2J";
        QTest::newRow("line breaks, tab, DEL, C1")
            << QString("a\r\n\tb\x7f") + QChar(0x9b) << "a\\x0d\\n\\tb\\x7f\\x9b";
    }
    void terminalSafeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TerminalSafe(text), shown);
        // Each field is escaped on its own and the fields are joined by a real tab, which is not
        // escaped.
        QCOMPARE(TerminalSafeFields({"0030", text}), "0030\t" + shown);
    }

    void nonUtf8Arguments()
    {
        const char *good[] = {"dtuctl", "save", "中文.txt"};
        // All arguments are UTF-8, so the result is 0.
        QCOMPARE(FirstNonUtf8Argument(3, good), 0);
        const char *bad[] = {"dtuctl", "save", "x\xff.txt"};
        // The 0xff byte makes argument 2 the first bad one.
        QCOMPARE(FirstNonUtf8Argument(3, bad), 2);
        const char *cut[] = {"dtuctl", "\xe4\xb8", "ok"};
        // A multi-byte sequence cut short in argument 1 counts as not UTF-8.
        QCOMPARE(FirstNonUtf8Argument(3, cut), 1);
    }

    void helpNeedsNoCommand()
    {
        // --help alone parses and sets help, although no command is given.
        QVERIFY(ParseCommandLine({"--help"}).options->help);
        QVERIFY(UsageText().contains("send [--hex] [--crc] [--repeat N] [--listen MS] DATA"));
        QVERIFY(UsageText().contains("\n  save OUT                 read the main table, then save the "
                                     "definition file with the current "
                                     "values to OUT\n"));
        // The Chinese name of the command stays in quotes in the English usage text.
        QVERIFY(UsageText().contains("\n  write-all                the batch write of the main table "
                                     "(\"批量写参数\"), values as loaded\n"));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
