// Runs dtuctl the way a production line would: as a process, against the simulator on a
// pseudo-terminal and on a loopback port, with the example script and definition files.
// What a run decides before it opens a link (options, the write checks, the files it may write,
// the script search) is tested in-process; here stay the cases that need the program itself:
// exit codes, its one JSON object, the link, signals and the files it writes.

#include "cli/schemacheck.h"
#include "link/tcpunitlock.h"
#include "support/dtuctlprocess.h"
#include "support/dtusimprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include <unistd.h>

using Run = DtuctlRun;

// With --json every run prints exactly one object on stdout that the schema describes, its
// exit the process's; a run that does not fails the test that made it.
static void checkJson(const QStringList &arguments, const Run &run)
{
    // Runs with --help print usage text, not JSON. listen prints one object per event and line,
    // and listenAsJson checks those itself. Runs without --json print text. All three are left
    // alone here.
    if (!arguments.contains("--json") || arguments.contains("--help") || arguments.contains("listen"))
        return;
    // The schema is read once per test process and shared by every later call.
    static const SchemaCheck schema(qEnvironmentVariable("DTU_SOURCE_DIR") + "/docs/dtuctl.schema.json");
    QString problem;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    // An unreadable schema fails the run rather than letting every run pass an empty check.
    if (!schema.loaded())
        problem = "docs/dtuctl.schema.json cannot be read";
    else if (!run.out.endsWith('\n') || run.out.count('\n') != 1 || !document.isObject())
        problem = "stdout is not one JSON object on one line";
    else if (document.object().value("exit").toInt(-1) != run.rc)
        problem = "exit is not the exit status";
    else
        problem = schema.check(document.object());
    // qFail records the failure against the running test but does not return from it. The test
    // goes on to its own checks.
    if (!problem.isEmpty())
        QTest::qFail(qPrintable(arguments.join(' ') + ": " + problem + "\n" + run.out), __FILE__, __LINE__);
}

// dtuctl in the examples folder, so ./script.js is the example script; runAs is a command that
// runs it (setpriv with its options), empty to run it directly.
static Run dtuctl(const QStringList &arguments, const QStringList &runAs = {}, const QString &folder = {},
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    // By default the program runs in the examples folder, so relative names such as "main.txt" and
    // "./script.js" resolve there.
    const Run run = RunDtuctl(arguments, environment, folder.isEmpty() ? ExamplesFolder() : folder, runAs);
    checkJson(arguments, run);
    return run;
}

// One simulator, started in initTestCase on a pseudo-terminal and a loopback port, serves every
// test. init clears its faults before each test, and tests that write end with restoreDefaults so
// later tests see its starting values.
class TestDtuctl : public QObject
{
    Q_OBJECT

    DtuSimProcess sim;
    // The simulator's pseudo-terminal path, passed to -s.
    QString pty;
    QString tcp;
    QTemporaryDir scratch; // a FIFO, a script whose prefix no frame can hold, tables of no and one row

    // Sends a line to the running simulator. "fault X" lines set how it misbehaves, and "status N"
    // sets the state it reports.
    void control(const QString &line) { sim.control(line); }
    // --fast wherever the reply's timing is not what a test is about: the 410 ms quiet gap after
    // every frame is most of a run's time (fastRepliesGiveTheSameResults compares both ways).
    QStringList serial() const { return {"-s", pty, "-d", "main.txt", "--fast"}; }
    // The patterns are anchored, so only an element that is exactly "PTY" or "TCP" is replaced,
    // never text inside a longer argument.
    QStringList withLinks(QStringList arguments) const
    {
        arguments.replaceInStrings(QRegularExpression("^PTY$"), pty);
        arguments.replaceInStrings(QRegularExpression("^TCP$"), tcp);
        return arguments;
    }
    // The rows of a JSON read, id to value.
    QMap<QString, QString> readValues(QStringList arguments)
    {
        // --fast is appended only when missing, so an options list that already has it is not
        // given it twice.
        if (!arguments.contains("--fast"))
            arguments << "--fast";
        // A failed or non-JSON run yields an empty object and so an empty map. A test comparing a
        // value then sees an empty string.
        const Run run = dtuctl(arguments + QStringList{"--json", "read"});
        QMap<QString, QString> values;
        for (const QJsonValue &p :
             QJsonDocument::fromJson(run.out.toUtf8()).object().value("params").toArray())
            values.insert(p["id"].toString(), p["value"].toString());
        return values;
    }
    // The simulator's values as it started, for tests that change them.
    void restoreDefaults() { QCOMPARE(dtuctl({"-s", pty, "--fast", "defaults"}).rc, 0); }

private Q_SLOTS:
    void initTestCase()
    {
        // The starting values that tests compare against, such as 12345678 for 0030, are the
        // example main.txt that the simulator is given here.
        QVERIFY(sim.start({"--pty", "--tcp", "127.0.0.1:0", "--script", ExamplesFolder() + "/script.js",
                           "--defs", ExamplesFolder() + "/main.txt"}));
        pty = sim.ptyPath;
        tcp = QStringLiteral("127.0.0.1:%1").arg(sim.tcpPort);

        // A FIFO opened for reading blocks until a writer appears. The definition-file case
        // expects the run to turn it away by its file type with exit 2.
        QCOMPARE(::mkfifo(QFile::encodeName(scratch.filePath("fifo.txt")).constData(), 0600), 0);
        QFile empty(scratch.filePath("empty.txt"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        // A table with an empty Params object, used where a run must find nothing to write.
        empty.write(R"({"Params":{}})");
        QFile script(scratch.filePath("long.js"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // join puts 'AB' between 70,001 empty items, 70,000 times. The prefix is used for the
        // "frame too long" and "script error" rows.
        script.write("function GetCmd(n) { return 'E003'; }\n"
                     "function PrevCmd() { return new Array(70001).join('AB'); }\n"); // 70,000 bytes
        QFile one(scratch.filePath("one.txt"));
        QVERIFY(one.open(QIODevice::WriteOnly));
        // A table of the single row 0030. With it a silent device costs one reply timeout, and
        // skipping 0030 leaves nothing to write.
        one.write(R"json({"Params":{"0":{"CMDID":"0030","PNAME":"ID","PVALUE":"HEX:3132333435363738",
            "ONLIST":"Length=8","ONGET":"GetStr()","ONSET":"SetStr()","PNOTE":""}}})json");
        // 0FFF is no parameter of the unit's: its reply leaves the row out.
        QFile lacking(scratch.filePath("lacking.txt"));
        QVERIFY(lacking.open(QIODevice::WriteOnly));
        lacking.write(R"json({"Params":{"0":{"CMDID":"0030","PNAME":"ID","PVALUE":"HEX:3132333435363738",
            "ONLIST":"Length=8","ONGET":"GetStr()","ONSET":"SetStr()","PNOTE":""},
            "1":{"CMDID":"0FFF","PNAME":"X","PVALUE":"HEX:3132","ONLIST":"Length=2","ONGET":"GetStr()",
            "ONSET":"SetStr()","PNOTE":""}}})json");
    }
    // Runs before every test function and every data row, so a fault left by a test that stopped
    // early does not leak into the next one.
    void init() { control("fault none"); }

    void readsTheMainTableAsText()
    {
        const Run run = dtuctl(serial() << "read");
        QCOMPARE(run.rc, 0);
        // Each text row is id, name, decoded value and raw HEX form, separated by tabs. At least
        // five rows are expected from main.txt.
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 5);
        QVERIFY2(lines.contains("0030\tDTU身份识别ID\t12345678\tHEX:3132333435363738"), qPrintable(run.out));
        // The verdict text goes to stderr, leaving stdout for the rows only.
        QVERIFY(run.err.contains("[参数读取完毕]"));
    }

    void readsAsJson_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("id");
        QTest::newRow("main over TCP")
            << QStringList{"-t", tcp, "-d", "main.txt", "--json", "read"} << "0030";
        // The extended table is reached through main.txt's link to its extended file, and 0201 is
        // one of its rows.
        QTest::newRow("extended table")
            << QStringList{"-s", pty, "-d", "main.txt", "--table", "ext", "--json", "read"} << "0201";
        // The file's ids name what is read; the catalogue decodes them with its typed codec.
        QTest::newRow("built-in catalogue")
            << QStringList{"-s", pty, "-d", "main.txt", "--builtin", "--json", "read"} << "0047";
    }
    void readsAsJson()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, id);
        const Run run = dtuctl(arguments);
        QCOMPARE(run.rc, 0);
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(object.value("result").toString(), QString("[参数读取完毕]"));
        const QJsonArray params = object.value("params").toArray();
        QVERIFY(!params.isEmpty());
        bool found = false;
        for (const QJsonValue &p : params)
            found |= p.toObject().value("id").toString() == id &&
                     !p.toObject().value("value").toString().isEmpty();
        QVERIFY2(found, qPrintable(run.out));
        // The leading keys come in a fixed order (ok, exit, result, code), so a consumer can read
        // them before the rest.
        QVERIFY(run.out.startsWith("{\"ok\":true,\"exit\":0,\"result\":\"[参数读取完毕]\",\"code\":\"ok\","));
    }

    void deviceCommands_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("output");
        QTest::newRow("status") << QStringList{"status"} << "DTU状态=";
        QTest::newRow("set-status") << QStringList{"set-status", "5"} << "[状态设置成功]";
        QTest::newRow("csq") << QStringList{"csq"} << "DTU CSQ=";
        QTest::newRow("version") << QStringList{"version"} << "DTU版本号=";
        QTest::newRow("imei") << QStringList{"imei"} << "IMEI=";
        // clock only needs to begin with the century digits of a year, since the simulator's clock
        // is not fixed.
        QTest::newRow("clock") << QStringList{"clock"} << "20";
        QTest::newRow("set-clock") << QStringList{"set-clock", "2024-03-05 07:08:09"}
                                   << "设置设备时钟=2024-03-05 07:08:09\n[设备时钟设置成功]";
        QTest::newRow("reset") << QStringList{"reset"} << "[复位设备成功]";
        QTest::newRow("defaults") << QStringList{"defaults"} << "[参数设置成功]";
        // Switching mode is a serial-only command; the exitCodes row "mode over TCP" expects it
        // refused over TCP.
        QTest::newRow("mode") << QStringList{"mode", "1"} << "[工作模式切换成功]";
    }
    void deviceCommands()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, output);
        const Run run = dtuctl(QStringList{"-s", pty} + command);
        // On a non-zero exit, stderr is printed to explain the failure.
        QVERIFY2(run.rc == 0, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(output), qPrintable(run.out));
    }

    void statusOverTcp_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("logged in") << "5"
                                   << "DTU状态=5,在线状态，已登录到数据中心\n";
        // A state the program has no text for is printed as the bare number after the '='.
        QTest::newRow("no text: the bare number") << "7"
                                                  << "DTU状态=7\n";
    }
    void statusOverTcp()
    {
        QFETCH(QString, state);
        QFETCH(QString, line);
        // The simulator is told which state to report before the run, and is put back to 2 after
        // both comparisons.
        control("status " + state);
        const Run run = dtuctl({"-t", tcp, "status"});
        QCOMPARE(run.rc, 0);
        QCOMPARE(run.out, line);
        control("status 2");
    }

    void sendsModbusRequestAndListens()
    {
        // --crc appends a Modbus CRC to the request, --repeat 2 sends it twice and --listen 1500
        // waits 1500 ms for replies.
        const Run run = dtuctl(
            {"-s", pty, "send", "--hex", "--crc", "--repeat", "2", "--listen", "1500", "01 03 00 00 00 01"});
        QCOMPARE(run.rc, 0);
        // The CRC's low byte 0x0A breaks the sent line, as it does in the dialogue display.
        QVERIFY2(run.out.contains(" 发送数据：{01 03 00 00 00 01 84 0A }"), qPrintable(run.out));
        // The repeat count appears in brackets at the end of the sent line.
        QVERIFY(run.out.contains("[2次]\n"));
        // The received line is expected to begin with the same bytes as the request, CRC included.
        QVERIFY2(run.out.contains(" 收到数据：{01 03 00 00 00 01 84 0A"), qPrintable(run.out));
    }

    // A hex dump given over several lines sends its bytes; the line breaks are no data.
    void sendsHexOverSeveralLines_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("sent");
        // "0103\n0A0B\r\n" gives the four bytes 01 03 0A 0B: LF and CRLF are both dropped.
        QTest::newRow("plain") << QStringList{"--hex"} << "{01 03 0A 0B }";
        // The CRC is computed over the joined bytes and appended, adding B6 BF.
        QTest::newRow("with CRC") << QStringList{"--hex", "--crc"} << "{01 03 0A 0B B6 BF }";
    }
    void sendsHexOverSeveralLines()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, sent);
        const Run run =
            dtuctl(QStringList{"-s", pty, "send", "--listen", "0"} + options + QStringList{"0103\n0A0B\r\n"});
        QCOMPARE(run.rc, 0);
        QVERIFY2(run.out.contains(" 发送数据：" + sent), qPrintable(run.out));
    }

    // Exit statuses: 1 means the device answered badly or not at all, 2 means the options, files
    // or script are unusable, and 3 means the link could not be opened.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("message");
        QTest::newRow("silent device")
            << QStringList{"-s", "PTY", "version"} << "silent" << 1 << "DTU版本号读取失败";
        QTest::newRow("refusing device")
            << QStringList{"-s", "PTY", "reset"} << "refuse" << 1 << "[复位设备失败]";
        QTest::newRow("bad checksum on read") << QStringList{"-s", "PTY", "-d", "main.txt", "read"}
                                              << "badsum" << 1 << "[参数读取失败，返回数据包校验错！]";
        // set-status accepts only 0, 2 or 5, and the message lists them.
        QTest::newRow("usage error") << QStringList{"-s", "PTY", "set-status", "3"} << "" << 2 << "0, 2 or 5";
        QTest::newRow("unreadable file")
            << QStringList{"-s", "PTY", "-d", "missing.txt", "read"} << "" << 2 << "missing.txt";
        // The script is not a definition file, and the parse error quoted in the message contains
        // "行".
        QTest::newRow("broken file") << QStringList{"-s", "PTY", "-d", "script.js", "read"} << "" << 2
                                     << "行";
        // The built-in catalogue names no ExParamFile, so it has no extended table to select.
        QTest::newRow("no extended table")
            << QStringList{"-s", "PTY", "--builtin", "--table", "ext", "read"} << "" << 2 << "ExParamFile";
        QTest::newRow("read without a table")
            << QStringList{"-s", "PTY", "read"} << "" << 2 << "--defs FILE or --builtin";
        // A baud rate that is not a number is refused, with a message naming 115200 as a valid
        // form.
        QTest::newRow("baud typo") << QStringList{"-s", "PTY", "-b", "abc", "status"} << "" << 2 << "115200";
        QTest::newRow("missing serial device")
            << QStringList{"-s", "/dev/no-such-tty", "status"} << "" << 3 << "打开失败";
        QTest::newRow("refused TCP port")
            << QStringList{"-t", "127.0.0.1:1", "status"} << "" << 3 << "TCP维护端口连接失败";
        // With --json the failure text still reaches stderr as well as the JSON object.
        QTest::newRow("JSON failure also on stderr")
            << QStringList{"-s", "PTY", "--json", "version"} << "silent" << 1 << "DTU版本号读取失败";
        QTest::newRow("mode over TCP") << QStringList{"-t", "TCP", "mode", "1"} << "" << 2 << "serial";
        QTest::newRow("definition file is a FIFO")
            << QStringList{"-s", "PTY", "-d", "SCRATCH/fifo.txt", "read"} << "" << 2 << "不是普通文件";
        // long.js builds a prefix too long for any frame, refused before anything is sent.
        QTest::newRow("frame too long")
            << QStringList{"-s", "PTY", "--script", "SCRATCH/long.js", "status"} << "" << 2 << "命令帧过长";
        // With "echo" the line returns the request itself, and its command word is then not a
        // reply's. The read, write and reset rows each fail with their own text.
        QTest::newRow("echoing line") << QStringList{"-s", "PTY", "-d", "main.txt", "read"} << "echo" << 1
                                      << "[参数读取失败，返回数据包命令字非法！]";
        QTest::newRow("echoing line, write")
            << QStringList{"-s", "PTY", "-d", "main.txt", "write", "0030=ABCDEFGH"} << "echo" << 1
            << "[参数设置失败，返回数据包命令字非法！]";
        QTest::newRow("echoing line, reset")
            << QStringList{"-s", "PTY", "reset"} << "echo" << 1 << "[复位设备失败，返回数据包命令字非法！]";
        // 9081 is the start of the password: the device closes once the data shows it is wrong.
        QTest::newRow("peer closes the link")
            << QStringList{"-t", "TCP", "-p", "9081", "send", "--listen", "5000", "xyz"} << "" << 1
            << "closed by the other side";
    }
    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fault);
        QFETCH(int, rc);
        QFETCH(QString, message);
        // An empty fault leaves the "fault none" that init set.
        if (!fault.isEmpty())
            control("fault " + fault);
        arguments.replaceInStrings(QRegularExpression("^PTY$"), pty);
        arguments.replaceInStrings(QRegularExpression("^TCP$"), tcp);
        // Only a leading SCRATCH is replaced, so "SCRATCH/fifo.txt" becomes the scratch folder's
        // path followed by "/fifo.txt".
        arguments.replaceInStrings(QRegularExpression("^SCRATCH"), scratch.path());
        const Run run = dtuctl(arguments);
        QCOMPARE(run.rc, rc);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void writesARowAndReadsItBack_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("value");
        // A list row is written by its item's name.
        QTest::newRow("list row by item name")
            << QStringList{"-s", "PTY", "-d", "main.txt", "--fast"} << "0040=UDP-HUX"
            << "UDP-HUX";
        // A SetFloat row is read back with three decimals: 2.25 is written and "2.250" is read.
        QTest::newRow("SetFloat row over TCP")
            << QStringList{"-t", "TCP", "-d", "main.txt", "--fast"} << "0102=2.25"
            << "2.250";
        // --builtin encodes 0035 as an IPv4 row with the catalogue's codec.
        QTest::newRow("built-in IPv4 row")
            << QStringList{"-s", "PTY", "-d", "main.txt", "--builtin", "--fast"} << "0035=10.1.2.3"
            << "10.1.2.3";
    }
    void writesARowAndReadsItBack()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, assignment);
        QFETCH(QString, value);
        options = withLinks(options);
        // The id is the text before the first '=': "0102=2.25" gives "0102".
        const QString id = assignment.section('=', 0, 0);
        const Run run = dtuctl(options + QStringList{"write", assignment});
        QVERIFY2(run.rc == 0, qPrintable(run.err));
        // A written row prints as the id, a tab, the row's fields and a tab, ending in the
        // device's verdict.
        QVERIFY2(run.out.startsWith(id + "\t") && run.out.endsWith("\t[参数设置成功]\n"),
                 qPrintable(run.out));
        // Reading back uses the same options, so it uses the same link and table as the write.
        QCOMPARE(readValues(options).value(id), value);
        restoreDefaults();
    }

    void writeAsJsonNamesEveryRow()
    {
        // The command line gives 0044 before 0047.
        const Run run = dtuctl(serial() << "--json"
                                        << "write"
                                        << "0044=300"
                                        << "0047=开");
        QVERIFY2(run.rc == 0, qPrintable(run.err));
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(object.value("ok").toBool(), true);
        QCOMPARE(object.value("result").toString(), QString("[参数设置成功]"));
        const QJsonArray rows = object.value("rows").toArray();
        // rows follows the table, which lists 0047 before 0044 (see
        // writeAllWritesEveryRowAsLoaded's order). So rows[0] is 0047 and rows[1] is 0044.
        QCOMPARE(rows.size(), 2);
        // In the table's row order, as the write run goes.
        QCOMPARE(rows[0].toObject().value("name").toString(), QString("串口流控"));
        QCOMPARE(rows[0].toObject().value("result").toString(), QString("[参数设置成功]"));
        QCOMPARE(rows[1].toObject().value("id").toString(), QString("0044"));
        // The value is reported as given on the command line, "300".
        QCOMPARE(rows[1].toObject().value("value").toString(), QString("300"));
        restoreDefaults();
    }

    // Access level 2 (--builtin) writes a 0091 of the extended table; without it nothing is sent.
    void protectedRowOfTheExtendedTable()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const QString &name, const QByteArray &text) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        // The extended file is named by its full path: a relative name is found from the working folder.
        write("main.txt", QByteArray(R"json({"Title":"t","ExParamFile":"EXT","ExParamChannel":1,"Params":{"0":
            {"CMDID":"0030","PNAME":"ID","PVALUE":"HEX:3132333435363738","ONLIST":"Length=8",
             "ONGET":"GetStr()","ONSET":"SetStr()","PNOTE":""}}})json")
                              .replace("EXT", dir.filePath("ext.txt").toUtf8()));
        write("ext.txt", R"json({"Params":{"0":{"CMDID":"0091","PNAME":"P","PVALUE":"HEX:393038313732",
            "ONLIST":"Length=6","ONGET":"GetStr()","ONSET":"SetStr()","PNOTE":""}}})json");
        // --table ext makes the extended table's 0091 the row a write addresses.
        const QStringList options{"-s", pty, "-d", dir.filePath("main.txt"), "--table", "ext", "--fast"};

        // Without --builtin the protected row is refused before sending, with exit 2 and
        // "protected" in the message.
        const Run refused = dtuctl(options + QStringList{"write", "0091=111111"});
        QCOMPARE(refused.rc, 2);
        QVERIFY2(refused.err.contains("protected"), qPrintable(refused.err));

        // With --builtin the access level allows 0091, and the write succeeds.
        const Run written = dtuctl(options + QStringList{"--builtin", "write", "0091=222222"});
        QVERIFY2(written.rc == 0, qPrintable(written.err + written.out));
        // The read back runs without --builtin, so reading the protected row needs no raised
        // access level.
        QCOMPARE(readValues(options).value("0091"), QString("222222"));
        restoreDefaults();
    }

    // A row the reply did not carry keeps the file's value, which is not the unit's: it is
    // reported as not read and the run fails.
    void rowsTheReplyLacksAreNotRead()
    {
        // A file without an extended table switches no channel: the unit is put back on the main
        // table's first, where a run over the extended table may have left it.
        QCOMPARE(dtuctl(serial() << "read").rc, 0);
        const QStringList options{"-s", pty, "-d", scratch.filePath("lacking.txt"), "--fast"};
        const Run text = dtuctl(options + QStringList{"read"});
        QCOMPARE(text.rc, 1);
        // The row the reply lacked is printed as "(not read)" with an empty raw field after the
        // last tab.
        QCOMPARE(text.out.split('\n', Qt::SkipEmptyParts).last(), QString("0FFF\tX\t(not read)\t"));
        QVERIFY2(text.err.contains("0FFF"), qPrintable(text.err));

        const Run json = dtuctl(options + QStringList{"--json", "read"});
        QCOMPARE(json.rc, 1);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // A run that reads only part of the table reports code "incomplete" and exits 1.
        QCOMPARE(object["code"].toString(), QString("incomplete"));
        const QJsonArray params = object["params"].toArray();
        // A row that was read has a value and no "read" key. A row that was not read has
        // read:false and no value, so no stale value passes for the unit's.
        QVERIFY(params.at(0).toObject().contains("value"));
        QVERIFY(!params.at(0).toObject().contains("read"));
        QVERIFY(!params.at(1).toObject().contains("value"));
        QCOMPARE(params.at(1)["read"], QJsonValue(false));
    }

    // A slow unit answers each frame after its wait has ended: a late acknowledgement is no
    // result of the row written next (here 0042's refusal would pass for 0044's, and an
    // earlier frame's acceptance for 0042's).
    void lateAcknowledgementsAreNoOtherRowsResult()
    {
        // Each reply is delayed 3.5 s, past the 3 s reply wait, so every answer arrives after the
        // wait for its own frame has ended.
        control("fault turnaround 3500");
        control("fault refuse-param 0042");
        // Without --fast, each reply is awaited in full, including the quiet gap.
        const Run run = dtuctl({"-s", pty, "-d", "main.txt", "--json", "write", "0042=1111", "0044=22"});
        control("fault none");
        // The run fails either way, through the refusal of 0042 or through rows that got no reply.
        QCOMPARE(run.rc, 1);
        const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object()["rows"].toArray();
        QCOMPARE(rows.size(), 2);
        // Each row's own answer, or none when it came after the wait: how long a wait lasts
        // on a loaded machine decides which.
        const QString noReply = "[参数设置失败，设备无响应！]";
        const QString refusal = rows[0]["result"].toString();
        // 0042 shows its own refusal or no reply. It never shows the acceptance of a frame before
        // it.
        QVERIFY2(refusal == "[参数设置失败]" || refusal == noReply, qPrintable(run.out));
        const QString acceptance = rows[1]["result"].toString();
        // 0044 shows its own acceptance or no reply. It never shows 0042's late refusal.
        QVERIFY2(acceptance == "[参数设置成功]" || acceptance == noReply, qPrintable(run.out));
        restoreDefaults();
    }

    // Runs on one TCP unit take turns, whatever name it is given by: a run that finds the unit
    // held waits a bounded time, then fails without sending anything.
    void aTcpUnitHeldByAnotherRun_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("the same address") << "127.0.0.1";
        QTest::newRow("another name of it") << "localhost";
    }
    void aTcpUnitHeldByAnotherRun()
    {
        QFETCH(QString, host);
        // Only log text added after this point is searched for frames.
        qsizetype seen = sim.log().size();
        {
            // The test takes the unit's lock itself, standing in for another run that holds it.
            TcpUnitLock held;
            QCOMPARE(held.take("127.0.0.1", sim.tcpPort, 0), TcpUnitLock::Result::Taken);
            const Run run =
                dtuctl({"-t", QStringLiteral("%1:%2").arg(host).arg(sim.tcpPort), "--json", "status"});
            QCOMPARE(run.rc, 3);
            QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object()["code"].toString(),
                     QString("in-use"));
            // The simulator logged no frame, so nothing reached the unit while it was held.
            QVERIFY(!sim.log().mid(seen).contains("frame"));
        }
        // Leaving the block destroys held, and a run after it is expected to reach the unit.
        QCOMPARE(dtuctl({"-t", tcp, "status"}).rc, 0);
    }

    // A refused row fails the run, which still writes the rows after it.
    void refusalInTheMiddle()
    {
        control("fault refuse-param 0041");
        const Run run = dtuctl(serial() << "write"
                                        << "0030=ABCDEFGH"
                                        << "0041=10.0.0.1"
                                        << "0044=120");
        control("fault none");
        QCOMPARE(run.rc, 1);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // One line per row, in the order the rows were given, the refused row included.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("\t[参数设置成功]"));
        QVERIFY2(lines[1].startsWith("0041\t") && lines[1].endsWith("\t[参数设置失败]"), qPrintable(run.out));
        QVERIFY(lines[2].startsWith("0044\t") && lines[2].endsWith("\t[参数设置成功]"));
        QVERIFY2(run.err.contains("[参数设置失败]"), qPrintable(run.err));
        // 0044 was written despite the refusal before it, so a refusal does not stop the run.
        QCOMPARE(readValues(serial()).value("0044"), QString("120"));
        restoreDefaults();
    }

    void writeAllWritesEveryRowAsLoaded()
    {
        // A "fault none" again, on top of what init already set.
        control("fault none");
        const Run run = dtuctl(serial() << "--json"
                                        << "write-all");
        QVERIFY2(run.rc == 0, qPrintable(run.err));
        const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("rows").toArray();
        QStringList ids;
        for (const QJsonValue &row : rows) {
            ids << row["id"].toString();
            QCOMPARE(row["result"].toString(), QString("[参数设置成功]"));
        }
        // Group rows have nothing to write; 0091 stays protected below access level 2.
        QCOMPARE(ids, (QStringList{"0030", "0041", "0042", "0040", "0035", "0045", "0047", "0102", "0044"}));

        // One row, so one reply timeout: every row of a silent device waits its full 3 s.
        control("fault silent");
        // A silent unit with a one-row table exits 1 after a single reply timeout.
        const Run silent = dtuctl({"-s", pty, "-d", scratch.filePath("one.txt"), "--fast", "write-all"});
        control("fault none");
        QCOMPARE(silent.rc, 1);
        QVERIFY2(silent.err.contains("[参数设置失败，设备无响应！]"), qPrintable(silent.err));
    }

    // The backup and restore of the README: save, change the unit, write-all the saved file.
    void saveThenRestoreWithWriteAll()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(ExamplesFolder() + "/ext.txt", dir.filePath("ext.txt")));
        const QString saved = dir.filePath("unit.txt");
        QCOMPARE(dtuctl(serial() << "write"
                                 << "0102=2.25"
                                 << "0040=TCP-HUX")
                     .rc,
                 0);
        // These are the values after the change, which the saved file must bring back.
        const QMap<QString, QString> unit = readValues(serial());

        const Run save = dtuctl(serial() << "--json"
                                         << "save" << saved);
        QVERIFY2(save.rc == 0, qPrintable(save.err));
        const QJsonObject object = QJsonDocument::fromJson(save.out.toUtf8()).object();
        QCOMPARE(object.value("ok").toBool(), true);
        // The JSON names the saved file by the path given on the command line.
        QCOMPARE(object.value("file").toString(), saved);

        restoreDefaults();
        // After defaults, 0102 no longer holds the changed value, so the restore has something to
        // undo.
        QVERIFY(readValues(serial()).value("0102") != "2.250");
        // The saved file is the definition table itself, so write-all sends the saved values.
        const QStringList fromSaved{"-s", pty, "-d", saved, "--fast"};
        const Run restore = dtuctl(fromSaved + QStringList{"write-all"});
        QVERIFY2(restore.rc == 0, qPrintable(restore.err));
        // Every row read through the saved table matches what was read before saving.
        QCOMPARE(readValues(fromSaved), unit);
        restoreDefaults();
    }

    // A device that acknowledges a write but keeps something else is caught by reading back.
    void verifiedWrite_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("fault");
        // A row with no fault passes the read-back and prints a verdict that begins "[回读校验通过，".
        QTest::newRow("write passes") << QStringList{"write", "0040=UDP-HUX", "--verify"} << "";
        QTest::newRow("write, value dropped")
            << QStringList{"write", "0040=UDP-HUX", "--verify"} << "drop-param 0040";
        QTest::newRow("write-all passes") << QStringList{"write-all", "--verify"} << "";
        // alter-param makes the device acknowledge 0102 but keep something else.
        QTest::newRow("write-all, value altered")
            << QStringList{"write-all", "--verify"} << "alter-param 0102";
    }
    void verifiedWrite()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, fault);
        if (!fault.isEmpty())
            control("fault " + fault);
        const Run run = dtuctl(serial() + command);
        control("fault none");
        if (fault.isEmpty()) {
            QVERIFY2(run.rc == 0, qPrintable(run.err));
            QVERIFY2(run.err.contains("[回读校验通过，"), qPrintable(run.err));
        } else {
            QCOMPARE(run.rc, 1);
            // The id is the fault's second word: "drop-param 0040" gives "0040".
            const QString id = fault.section(' ', 1);
            // A differing row prints the device's HEX and the written HEX on one line, and exactly
            // one such line is expected.
            const QStringList differing =
                run.out.split('\n').filter(QRegularExpression("设备值=HEX:.*写入值=HEX:"));
            QCOMPARE(differing.size(), 1);
            QVERIFY2(differing.first().startsWith(id + "\t"), qPrintable(run.out));
            // The verdict counts the differing rows, here 1.
            QVERIFY2(run.err.contains("[回读校验失败，1项不一致]"), qPrintable(run.err));
        }
        restoreDefaults();
    }

    void verifiedWriteAsJson()
    {
        control("fault drop-param 0040");
        const Run run = dtuctl(serial() << "--json"
                                        << "write"
                                        << "0040=UDP-HUX"
                                        << "--verify");
        control("fault none");
        QCOMPARE(run.rc, 1);
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        // toBool(true) makes a missing ok field count as true, so only an explicit false passes.
        QCOMPARE(object.value("ok").toBool(true), false);
        const QJsonArray differences = object.value("differences").toArray();
        QCOMPARE(differences.size(), 1);
        QCOMPARE(differences.at(0)["id"].toString(), QString("0040"));
        QVERIFY(differences.at(0)["sent"].toString().contains("UDP-HUX"));
        // sent carries the written item's name, and device does not: the dropped value is reported
        // as the device still holds it.
        QVERIFY(!differences.at(0)["device"].toString().contains("UDP-HUX"));
    }

    void diffEqualAndUnequal()
    {
        const Run equal = dtuctl(serial() << "diff");
        QVERIFY2(equal.rc == 0, qPrintable(equal.err));
        // A unit still holding main.txt's values compares equal and exits 0.
        QVERIFY2(equal.out.startsWith("[参数比较通过，"), qPrintable(equal.out));

        // Two rows are changed so the unit now differs from the file in exactly those two.
        QCOMPARE(dtuctl(serial() << "write"
                                 << "0040=UDP-HUX"
                                 << "0102=2.25")
                     .rc,
                 0);
        const Run text = dtuctl(serial() << "diff");
        QCOMPARE(text.rc, 1);
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // two rows, then the verdict
        // A differing row shows the device's raw value with its decoded form in parentheses, next
        // to the file's raw value.
        QVERIFY2(lines[0].startsWith("0040\t") && lines[0].contains("设备值=HEX:") &&
                     lines[0].contains("(UDP-HUX)") && lines[0].contains("文件值=HEX:01"),
                 qPrintable(text.out));
        QVERIFY2(lines[1].startsWith("0102\t") && lines[1].contains("文件值=HEX:3FC00000"),
                 qPrintable(text.out));

        const Run json = dtuctl(serial() << "--json"
                                         << "diff");
        QCOMPARE(json.rc, 1);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // toBool(true) makes a missing equal field count as true, so only an explicit false
        // passes.
        QCOMPARE(object.value("equal").toBool(true), false);
        const QJsonArray differences = object.value("differences").toArray();
        QCOMPARE(differences.size(), 2);
        QCOMPARE(differences.at(1)["id"].toString(), QString("0102"));
        // device holds the raw form of the 2.25 written above.
        QVERIFY(differences.at(1)["device"].toString().startsWith("HEX:40100000"));
        restoreDefaults();
    }

    // Reading one unit, saving it and cloning it onto the next, as the README shows.
    void cloneLeavesTheSkippedIdsUntouched()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(ExamplesFolder() + "/ext.txt", dir.filePath("ext.txt")));
        const QString saved = dir.filePath("unit.txt");
        QCOMPARE(dtuctl(serial() << "write"
                                 << "0030=87654321"
                                 << "0102=2.25")
                     .rc,
                 0);
        QCOMPARE(dtuctl(serial() << "save" << saved).rc, 0);

        restoreDefaults(); // the next unit, with its own number
        // Clone takes its table from the saved file without -d, skips 0030 and reads back on its
        // own: no --verify is given, yet a read-back verdict is expected.
        const Run clone = dtuctl({"-s", pty, "--fast", "clone", "--from-file", saved, "--skip", "0030"});
        QVERIFY2(clone.rc == 0, qPrintable(clone.err));
        QVERIFY2(clone.err.contains("[回读校验通过，"), qPrintable(clone.err));
        // The skipped row is not written, so it prints no line.
        QVERIFY(!clone.out.contains("0030\t"));
        const QMap<QString, QString> values = readValues(serial());
        // 0030 keeps the unit's own number while 0102 takes the cloned value.
        QCOMPARE(values.value("0030"), QString("12345678"));
        QCOMPARE(values.value("0102"), QString("2.250"));
        restoreDefaults();
    }

    // A table with no row to write fails write-all, clone and batch before anything is sent.
    void nothingToWrite_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("write-all") << QStringList{"-s",     "PTY",      "-d", "SCRATCH/empty.txt",
                                                  "--json", "write-all"};
        QTest::newRow("clone") << QStringList{"-s",    "PTY",         "--json",
                                              "clone", "--from-file", "SCRATCH/empty.txt"};
        // one.txt holds only 0030, so skipping it leaves nothing to write.
        QTest::newRow("clone, every row skipped") << QStringList{
            "-s", "PTY", "--json", "clone", "--from-file", "SCRATCH/one.txt", "--skip", "0030"};
        // The batch is refused before the report is made, so no CSV may appear.
        QTest::newRow("batch") << QStringList{"batch",
                                              "--ports",
                                              "PTY",
                                              "--defs",
                                              "SCRATCH/empty.txt",
                                              "--json",
                                              "--report",
                                              "SCRATCH/nothing.csv"};
    }
    void nothingToWrite()
    {
        QFETCH(QStringList, arguments);
        arguments.replaceInStrings(QRegularExpression("^PTY$"), pty);
        arguments.replaceInStrings(QRegularExpression("^SCRATCH"), scratch.path());
        // Any log line after this, not just a frame, would show that the unit was contacted.
        const qsizetype seen = sim.log().size();

        const Run run = dtuctl(arguments);

        QCOMPARE(run.rc, 2);
        QVERIFY2(run.err.contains("[参数设置失败，参数表中没有可写入的参数！]"), qPrintable(run.err));
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(object.value("code").toString(), QString("nothing-to-write"));
        QCOMPARE(sim.log().size(), seen); // not a frame reached the device
        // The refused batch leaves no report file behind.
        QVERIFY(!QFile::exists(scratch.filePath("nothing.csv")));
    }

    // The device goes away during write-all: the row being written and every row after it say
    // "the link was lost", and the run fails.
    void linkLostDuringWriteAll()
    {
        // A simulator of its own, so killing it mid-run leaves the shared one up. The 300 ms
        // turnaround gives a window to kill it while a reply is awaited.
        DtuSimProcess unit;
        QVERIFY(unit.start({"--pty", "--script", ExamplesFolder() + "/script.js", "--defs",
                            ExamplesFolder() + "/main.txt", "--fault", "turnaround 300"}));
        QProcess p;
        p.setWorkingDirectory(ExamplesFolder());
        // Started directly rather than through dtuctl(), so the test can act while the run is
        // still going. It runs without --fast.
        p.start(BuiltProgram("cli/dtuctl"), {"-s", unit.ptyPath, "-d", "main.txt", "--json", "write-all"});
        QElapsedTimer waited;
        waited.start();
        // Polls every 10 ms, for up to 20 s, until the frame for 0041 has been logged.
        while (!unit.log().contains("frame 0041") && waited.elapsed() < 20000)
            QTest::qWait(10);
        unit.kill(); // while 0041 awaits its reply
        QVERIFY(p.waitForFinished(30000));

        QCOMPARE(p.exitCode(), 1);
        const QJsonObject object = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QCOMPARE(object.value("code").toString(), QString("link-lost"));
        const QJsonArray rows = object.value("rows").toArray();
        // All nine rows of write-all are reported. 0030 was answered before the kill, and 0041 and
        // every row after it show the lost link.
        QCOMPARE(rows.size(), 9);
        QCOMPARE(rows[0]["result"].toString(), QString("[参数设置成功]"));
        for (qsizetype i = 1; i < rows.size(); ++i)
            QCOMPARE(rows[i]["result"].toString(), QString("[参数设置失败，数据通道已断开！]"));
    }

    // Three units on a line, the middle one faulty: the others are still provisioned and the
    // report names each.
    void batchOverThreeUnits()
    {
        const QStringList simArguments{"--pty", "--script", ExamplesFolder() + "/script.js", "--defs",
                                       ExamplesFolder() + "/main.txt"};
        DtuSimProcess faulty, third;
        // This unit changes 0102 while acknowledging it, so only --verify can catch it.
        QVERIFY(faulty.start(simArguments + QStringList{"--fault", "alter-param 0102"}));
        QVERIFY(third.start(simArguments));
        QTemporaryDir dir;
        const QString report = dir.filePath("out.csv");
        const Run run =
            dtuctl({"batch", "--ports", pty + "," + faulty.ptyPath + "," + third.ptyPath, "--defs",
                    "main.txt", "--skip", "0030", "--verify", "--fast", "--report", report});
        // One failing unit fails the batch, yet the others are still provisioned.
        QCOMPARE(run.rc, 1);
        QFile csv(report);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        // A header plus one line per unit.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("port,imei,version,result,written,differed,seconds"));
        const QStringList ports{pty, faulty.ptyPath, third.ptyPath};
        for (int unit = 0; unit < 3; ++unit) {
            // Splitting on commas expects each field of these lines to be unquoted, which the
            // seven-field check enforces.
            const QStringList fields = lines[unit + 1].split(',');
            QCOMPARE(fields.size(), 7);
            QCOMPARE(fields[0], ports[unit]);
            QVERIFY2(!fields[1].isEmpty() && !fields[2].isEmpty(), qPrintable(lines[unit + 1]));
            QCOMPARE(fields[4], QString("8")); // the rows of write-all but the skipped 0030
            const bool passes = unit != 1;
            QCOMPARE(fields[3].startsWith("ok"), passes);
            // The faulty unit differs in one row, the others in none.
            QCOMPARE(fields[5], QString(passes ? "0" : "1"));
        }
        // Only the shared simulator needs its defaults back; the other two end with the test.
        restoreDefaults();
    }

    // --fast ends a reply at its last byte; what each command reports stays the same, also
    // when the reply comes late, in pieces, after stray text or with a bad checksum.
    void fastRepliesGiveTheSameResults_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("fault");
        // Each plain query is checked without any fault.
        for (const char *command : {"status", "csq", "version", "imei"})
            QTest::newRow(command) << QStringList{command} << "";
        QTest::newRow("read") << QStringList{"--json", "read"} << "";
        QTest::newRow("diff") << QStringList{"diff"} << "";
        QTest::newRow("verified write") << QStringList{"write", "0040=UDP-HUX", "--verify"} << "";
        // A reply 150 ms late must still be taken whole under --fast.
        QTest::newRow("late reply") << QStringList{"status"} << "turnaround 150";
        QTest::newRow("reply in pieces") << QStringList{"--json", "read"} << "split";
        QTest::newRow("stray text first") << QStringList{"version"} << "stray";
        QTest::newRow("bad checksum") << QStringList{"status"} << "badsum";
        // With no reply, both ways must fail with the same text and status.
        QTest::newRow("no reply") << QStringList{"csq"} << "silent";
    }
    void fastRepliesGiveTheSameResults()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, fault);
        if (!fault.isEmpty())
            control("fault " + fault);
        const QStringList plainSerial{"-s", pty, "-d", "main.txt"};
        const Run plain = dtuctl(plainSerial + command);
        // --fast is appended to the same arguments, so the two runs differ only by it.
        const Run fast = dtuctl(plainSerial + command << "--fast");
        control("fault none");
        QCOMPARE(fast.rc, plain.rc);
        QCOMPARE(fast.out, plain.out);
        // stdout, stderr and the exit status must match exactly.
        QCOMPARE(fast.err, plain.err);
        if (command.contains("write"))
            restoreDefaults();
    }

    void saveThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("sizeLimit");
        QTest::newRow("folder is a file") << false;
        QTest::newRow("file-size limit") << true;
    }
    void saveThatCannotBeWritten()
    {
        QFETCH(bool, sizeLimit);
        QTemporaryDir dir;
        QFile old(dir.filePath("unit.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old backup\n");
        old.close();
        // In the first case the target's folder, unit.txt, is a regular file, so the file cannot
        // be created. In the second case the target is the old backup itself.
        const QString target = sizeLimit ? old.fileName() : old.fileName() + "/unit.txt";

        const QStringList arguments = serial() << "save" << target;
        Run run;
        if (sizeLimit) {
            // SIGXFSZ ignored, so the write fails with EFBIG instead of ending the process.
            QProcess p;
            p.setWorkingDirectory(ExamplesFolder());
            // The shell ignores SIGXFSZ and limits file size, then execs dtuctl with its
            // arguments, the path being $0 after the -c script.
            p.start("sh", QStringList{"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"",
                                      BuiltProgram("cli/dtuctl")} +
                              arguments);
            QVERIFY(p.waitForFinished(60000));
            // A Run is the exit code, stdout and stderr, in that order.
            run = {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                   QString::fromUtf8(p.readAllStandardError())};
        } else {
            run = dtuctl(arguments);
        }
        QCOMPARE(run.rc, 4); // the unit was read; only its backup failed
        QVERIFY2(run.err.contains("参数文件没有保存"), qPrintable(run.err));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old backup keeps its content, so a failed save does not truncate it.
        QCOMPARE(old.readAll(), QByteArray("old backup\n"));
        // Only unit.txt is left, with no other file, hidden ones included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"unit.txt"});
    }

    void saveAfterAFailedReadWritesNothing()
    {
        QTemporaryDir dir;
        control("fault silent");
        const Run silent = dtuctl(
            {"-s", pty, "-d", scratch.filePath("one.txt"), "--fast", "save", dir.filePath("unit.txt")});
        control("fault none");
        // A read that got no reply stops the run before any file is created, and exits 1.
        QCOMPARE(silent.rc, 1);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // The check's own text comes first, then the caller's line, as in the window.
    void wrongReplyWord_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("status") << "status"
                                << "[状态读取失败，返回数据包命令字非法！]\n";
        // csq adds the caller's own line after the check's text, while status prints only the
        // check's. stderr is compared in full.
        QTest::newRow("csq") << "csq"
                             << "[信号读取失败，返回数据包命令字非法！]\n信号读取失败\n";
    }
    void wrongReplyWord()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        control("fault wrong-word");
        const Run run = dtuctl({"-s", pty, command});
        QCOMPARE(run.rc, 1);
        QCOMPARE(run.err, text);
    }

    // Root opens any device: the run drops to nobody, who may not open root's pseudo-terminal,
    // as a technician outside the dialout group may not open /dev/ttyUSB0.
    void aPortTheUserMayNotOpenExplainsTheGroup()
    {
        // Only root can drop to another user, so the test is skipped otherwise.
        if (geteuid() != 0)
            QSKIP("needs root, to run as a user without the permission");
        // setpriv runs dtuctl as nobody with no extra groups, and root's pseudo-terminal then
        // cannot be opened.
        const Run run = dtuctl({"-s", pty, "status"},
                               {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
        // The refused open is a link failure, exit 3, with the system's reason in Chinese.
        QCOMPARE(run.rc, 3);
        QVERIFY2(run.err.contains(pty + "打开失败: 没有权限\n"), qPrintable(run.err));
        // A pseudo-terminal is not dialout's (root's, or tty's where the tty group may only write):
        // the hint names the device's owner and asks for the administrator.
        QVERIFY2(run.err.contains("当前用户无权访问该串口 " + pty + "（属主 root，") &&
                     run.err.contains("请让管理员") && !run.err.contains("dialout"),
                 qPrintable(run.err));
    }

    // Why a file or a link failed reads in Chinese.
    void reasonsReadInChinese_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // A missing definition file is reported as missing with its name.
        QTest::newRow("missing definition file")
            << QStringList{"-s", "PTY", "-d", "missing.txt", "read"} << "missing.txt：文件不存在";
        QTest::newRow("missing serial device")
            << QStringList{"-s", "/dev/no-such-tty", "status"} << "/dev/no-such-tty打开失败: 设备不存在";
        QTest::newRow("refused TCP port")
            << QStringList{"-t", "127.0.0.1:1", "status"} << "TCP维护端口连接失败 (127.0.0.1:1): 连接被拒绝";
    }
    void reasonsReadInChinese()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Only PTY is replaced, since these rows use no TCP link.
        arguments.replaceInStrings(QRegularExpression("^PTY$"), pty);
        const Run run = dtuctl(arguments);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // Every command's JSON, failures included, is one object of the schema (checked in dtuctl()
    // for every --json run), with the code and the typed fields a script relies on.
    void jsonOfEveryCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("code");
        // An empty field means only the code and a non-empty result are checked.
        QTest::addColumn<QString>("field"); // present, not null, when the command succeeded
        // port has no table, for device commands. defs adds -d main.txt, for commands that need a
        // table.
        const QStringList port{"-s", "PTY", "--json", "--fast"},
            defs{"-s", "PTY", "-d", "main.txt", "--json", "--fast"};
        QTest::newRow("status") << port + QStringList{"status"} << "" << 0 << "ok"
                                << "status";
        QTest::newRow("set-status") << port + QStringList{"set-status", "5"} << "" << 0 << "ok"
                                    << "";
        QTest::newRow("csq") << port + QStringList{"csq"} << "" << 0 << "ok"
                             << "csq";
        QTest::newRow("version") << port + QStringList{"version"} << "" << 0 << "ok"
                                 << "version";
        QTest::newRow("imei") << port + QStringList{"imei"} << "" << 0 << "ok"
                              << "imei";
        QTest::newRow("clock") << port + QStringList{"clock"} << "" << 0 << "ok"
                               << "clock";
        QTest::newRow("set-clock") << port + QStringList{"set-clock", "2024-03-05 07:08:09"} << "" << 0
                                   << "ok"
                                   << "";
        QTest::newRow("reset") << port + QStringList{"reset"} << "" << 0 << "ok"
                               << "";
        QTest::newRow("defaults") << port + QStringList{"defaults"} << "" << 0 << "ok"
                                  << "";
        QTest::newRow("mode") << port + QStringList{"mode", "1"} << "" << 0 << "ok"
                              << "";
        QTest::newRow("send") << port + QStringList{"send", "--listen", "300", "AT"} << "" << 0 << "ok"
                              << "sent";
        QTest::newRow("read") << defs + QStringList{"read"} << "" << 0 << "ok"
                              << "params";
        QTest::newRow("diff") << defs + QStringList{"diff"} << "" << 0 << "ok"
                              << "differences";
        QTest::newRow("write") << defs + QStringList{"write", "0044=300"} << "" << 0 << "ok"
                               << "rows";
        QTest::newRow("write-all") << defs + QStringList{"write-all"} << "" << 0 << "ok"
                                   << "rows";
        // apply needs no -d: its file argument is the table, and a unit already holding it changes
        // nothing.
        QTest::newRow("apply") << port + QStringList{"apply", "main.txt"} << "" << 0 << "ok"
                               << "changed";
        QTest::newRow("apply --check")
            << port + QStringList{"apply", "main.txt", "--check"} << "" << 0 << "ok"
            << "check";
        QTest::newRow("save") << defs + QStringList{"save", "SCRATCH/saved.txt"} << "" << 0 << "ok"
                              << "file";
        QTest::newRow("usage error") << port + QStringList{"set-status", "3"} << "" << 2 << "usage"
                                     << "";
        // An unknown option is refused as usage before any link is named.
        QTest::newRow("unknown option") << QStringList{"--json", "--fastest"} << "" << 2 << "usage"
                                        << "";
        QTest::newRow("read without a table") << port + QStringList{"read"} << "" << 2 << "usage"
                                              << "";
        QTest::newRow("unreadable file")
            << QStringList{"-s", "PTY", "-d", "missing.txt", "--json", "read"} << "" << 2 << "file"
            << "";
        QTest::newRow("port cannot be opened")
            << QStringList{"-s", "/dev/no-such-tty", "--json", "status"} << "" << 3 << "link"
            << "";
        QTest::newRow("TCP refused") << QStringList{"-t", "127.0.0.1:1", "--json", "csq"} << "" << 3 << "link"
                                     << "";
        QTest::newRow("refused write")
            << defs + QStringList{"write", "0041=10.0.0.1"} << "refuse-param 0041" << 1 << "refused"
            << "";
        // FTP is not among 0040's list items, so the value is refused before sending, with exit 2.
        QTest::newRow("invalid value")
            << defs + QStringList{"write", "0040=FTP"} << "" << 2 << "invalid-value"
            << "";
        QTest::newRow("silent device") << port + QStringList{"version"} << "silent" << 1 << "no-reply"
                                       << "";
        QTest::newRow("bad checksum") << defs + QStringList{"read"} << "badsum" << 1 << "checksum"
                                      << "";
        QTest::newRow("wrong word") << port + QStringList{"status"} << "wrong-word" << 1 << "wrong-word"
                                    << "";
        QTest::newRow("differs") << defs + QStringList{"write", "0040=UDP-HUX", "--verify"}
                                 << "drop-param 0040" << 1 << "differs"
                                 << "";
        // The script whose prefix is too long fails as invalid-value, exit 2.
        QTest::newRow("script error")
            << port + QStringList{"--script", "SCRATCH/long.js", "status"} << "" << 2 << "invalid-value"
            << "";
        // A batch over one port exits 0 with a units array.
        QTest::newRow("batch") << QStringList{"--json", "--fast",   "batch",    "--ports",           "PTY",
                                              "-d",     "main.txt", "--report", "SCRATCH/report.csv"}
                               << "" << 0 << "ok"
                               << "units";
    }
    void jsonOfEveryCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fault);
        QFETCH(int, rc);
        QFETCH(QString, code);
        QFETCH(QString, field);
        arguments = withLinks(arguments);
        arguments.replaceInStrings(QRegularExpression("^SCRATCH"), scratch.path());
        if (!fault.isEmpty())
            control("fault " + fault);
        const Run run = dtuctl(arguments);
        control("fault none");
        QCOMPARE(run.rc, rc);
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(object.value("code").toString(), code);
        // Every run, failures included, must carry a non-empty result.
        QVERIFY(!object.value("result").toString().isEmpty());
        if (!field.isEmpty())
            QVERIFY2(object.contains(field) && !object.value(field).isNull(), qPrintable(run.out));
        // Any run that can change the unit's values puts the defaults back.
        if (arguments.contains("write") || arguments.contains("write-all") || arguments.contains("defaults"))
            restoreDefaults();
    }

    // listen prints one object per event and line; a usage error is one object too.
    void listenAsJson()
    {
        QProcess listener;
        // --port 0 leaves the choice of port to the listener, which reports it in its first event.
        listener.start(BuiltProgram("cli/dtuctl"),
                       {"listen", "--port", "0", "--host", "127.0.0.1", "--json"});
        // The first line is the listening event, whose address ends in ":PORT".
        QVERIFY(listener.waitForReadyRead(10000));
        const QJsonObject listening = QJsonDocument::fromJson(listener.readLine()).object();
        static const SchemaCheck schema(qEnvironmentVariable("DTU_SOURCE_DIR") + "/docs/dtuctl.schema.json");
        QCOMPARE(schema.check(listening), QString());
        QCOMPARE(listening.value("event").toString(), QString("listening"));
        const QString address = listening.value("address").toString();

        QTcpSocket dtu;
        dtu.connectToHost(QHostAddress::LocalHost, quint16(address.section(':', -1).toUInt()));
        QVERIFY(dtu.waitForConnected(5000));
        // The two bytes "hi" are to come back as the data event's hex "68 69".
        dtu.write("hi");
        QVERIFY(dtu.waitForBytesWritten(5000));
        QStringList events;
        QElapsedTimer timer;
        timer.start();
        // Collects up to two events within 10 s. canReadLine is tried first because one read may
        // already have buffered several lines.
        while (events.size() < 2 && timer.elapsed() < 10000) {
            if (!listener.canReadLine() && !listener.waitForReadyRead(1000))
                continue;
            const QJsonObject event = QJsonDocument::fromJson(listener.readLine()).object();
            QCOMPARE(schema.check(event), QString());
            events << event.value("event").toString();
            if (events.last() == "data")
                QCOMPARE(event.value("hex").toString(), QString("68 69"));
        }
        QCOMPARE(events, (QStringList{"connected", "data"}));
        // listen runs until stopped, so it is killed once both events are seen.
        listener.kill();
        listener.waitForFinished();

        // listen without --port is a usage error. dtuctl() does not check listen runs, so the
        // schema is checked here.
        const Run usage = dtuctl({"listen", "--json"});
        QCOMPARE(usage.rc, 2);
        const QJsonObject error = QJsonDocument::fromJson(usage.out.toUtf8()).object();
        QCOMPARE(schema.check(error), QString());
        QCOMPARE(error.value("code").toString(), QString("usage"));
    }

    // A report that cannot be written after the units exits 4 and keeps the old one.
    void batchReportThatCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString report = dir.filePath("tray.csv");
        QFile old(report);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report\n");
        old.close();
        const QStringList batch{"batch", "--ports", pty, "-d", "main.txt", "--json", "--fast", "--report"};

        // No file may grow: without SIGXFSZ ignored the process would end by the signal.
        QProcess p;
        p.setWorkingDirectory(ExamplesFolder());
        // With ulimit -f 0 no file may grow. Unlike the save test, this shell does not ignore
        // SIGXFSZ, so a normal exit means the program itself keeps the signal from ending it.
        p.start("sh", QStringList{"-c", "ulimit -f 0; exec \"$0\" \"$@\"", BuiltProgram("cli/dtuctl")} +
                          batch + QStringList{report});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 4);
        const QJsonObject failed = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QCOMPARE(failed.value("code").toString(), QString("output-failed"));
        // The unit was provisioned before the report failed, and it is still listed.
        QCOMPARE(failed.value("units").toArray().size(), 1); // the unit was done
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("could not be written"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old report\n"));
        old.close();
        // Only the old report remains, with no other file, hidden ones included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tray.csv"});
    }

    // A name whose bytes are not UTF-8 would be saved under another name: it is refused.
    void aNameThatIsNotUtf8IsRefused()
    {
        QTemporaryDir dir;
        QProcess p;
        p.setWorkingDirectory(ExamplesFolder());
        // printf's \377 puts the byte 0xFF in the name, which is not valid UTF-8.
        p.start("sh", {"-c", "exec \"$0\" -s \"$1\" -d main.txt save \"$2/$(printf 'x\\377.txt')\"",
                       BuiltProgram("cli/dtuctl"), pty, dir.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("UTF-8"));
        // The refusal comes before anything is saved, leaving the folder empty.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Without ./script.js the one in ~/dtuconf is used and named, also in the JSON.
    void scriptFoundElsewhereIsNamed()
    {
        QTemporaryDir home, work;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME points to a fresh folder holding dtuconf/script.js. The working folder is empty, so
        // no ./script.js exists.
        environment.insert("HOME", home.path());
        QVERIFY(QDir(home.path()).mkpath("dtuconf"));
        QVERIFY(QFile::copy(ExamplesFolder() + "/script.js", home.filePath("dtuconf/script.js")));
        const Run found = dtuctl({"-s", pty, "--json", "status"}, {}, work.path(), environment);
        QCOMPARE(found.rc, 0);
        // The script used is named on stderr and in the JSON script field, by its full path.
        QVERIFY2(found.err.contains(home.filePath("dtuconf/script.js")), qPrintable(found.err));
        QCOMPARE(QJsonDocument::fromJson(found.out.toUtf8()).object().value("script").toString(),
                 home.filePath("dtuconf/script.js"));
    }

    void helpShowsTheInterface()
    {
        // --help is left to dtuctl(), which skips its JSON check, and exits 0 with the usage line
        // first.
        const Run run = dtuctl({"--help"});
        QCOMPARE(run.rc, 0);
        QVERIFY(run.out.startsWith("dtuctl [OPTIONS] COMMAND [ARGS]"));
    }
};

QTEST_GUILESS_MAIN(TestDtuctl)
#include "test_dtuctl.moc"
