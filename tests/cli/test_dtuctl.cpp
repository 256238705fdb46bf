// Runs dtuctl the way a production line would: as a process, against the simulator on a
// pseudo-terminal and on a loopback port, with the example script and definition files.

#include "support/dtusimprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <unistd.h>

static QString binary(const char *relative)
{
    return qEnvironmentVariable("DTU_BINARY_DIR") + "/" + relative;
}
static QString examples()
{
    return qEnvironmentVariable("DTU_SOURCE_DIR") + "/examples";
}

struct Run {
    int rc = -1;
    QString out, err;
};

// dtuctl in the examples folder, so ./script.js is the example script; runAs is a command that
// runs it (setpriv with its options), empty to run it directly.
static Run dtuctl(const QStringList &arguments, const QStringList &runAs = {})
{
    QProcess p;
    p.setWorkingDirectory(examples());
    if (runAs.isEmpty())
        p.start(binary("cli/dtuctl"), arguments);
    else
        p.start(runAs.first(), runAs.mid(1) + QStringList{binary("cli/dtuctl")} + arguments);
    Run run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.err = "timed out";
        return run;
    }
    run.rc = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

class TestDtuctl : public QObject
{
    Q_OBJECT

    DtuSimProcess sim;
    QString pty;
    QString tcp;

    void control(const QString &line) { sim.control(line); }
    QStringList serial() const { return {"-s", pty, "-d", "main.txt"}; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(sim.start({"--pty", "--tcp", "127.0.0.1:0", "--script", examples() + "/script.js", "--defs",
                           examples() + "/main.txt"}));
        pty = sim.ptyPath;
        tcp = QStringLiteral("127.0.0.1:%1").arg(sim.tcpPort);
    }
    void init() { control("fault none"); }

    void readsTheMainTableAsText()
    {
        const Run run = dtuctl(serial() << "read");
        QCOMPARE(run.rc, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 5);
        QVERIFY2(lines.contains("0030\tDTU身份识别ID\t12345678\tHEX:3132333435363738"), qPrintable(run.out));
        QVERIFY(run.err.contains("[参数读取完毕]"));
    }

    void readsAsJson_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("id");
        QTest::newRow("main over TCP")
            << QStringList{"-t", tcp, "-d", "main.txt", "--json", "read"} << "0030";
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
        QVERIFY(run.out.startsWith("{\"result\":"));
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
        QTest::newRow("clock") << QStringList{"clock"} << "20";
        QTest::newRow("set-clock") << QStringList{"set-clock", "2024-03-05 07:08:09"}
                                   << "设置设备时钟=2024-03-05 07:08:09\n[设备时钟设置成功]";
        QTest::newRow("reset") << QStringList{"reset"} << "[复位设备成功]";
        QTest::newRow("defaults") << QStringList{"defaults"} << "[参数设置成功]";
        QTest::newRow("mode") << QStringList{"mode", "1"} << "[工作模式切换成功]";
    }
    void deviceCommands()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, output);
        const Run run = dtuctl(QStringList{"-s", pty} + command);
        QVERIFY2(run.rc == 0, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(output), qPrintable(run.out));
    }

    void statusOverTcp_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("logged in") << "5"
                                   << "DTU状态=5,在线状态，已登录到数据中心\n";
        QTest::newRow("no text: the bare number") << "7"
                                                  << "DTU状态=7\n";
    }
    void statusOverTcp()
    {
        QFETCH(QString, state);
        QFETCH(QString, line);
        control("status " + state);
        const Run run = dtuctl({"-t", tcp, "status"});
        QCOMPARE(run.rc, 0);
        QCOMPARE(run.out, line);
        control("status 2");
    }

    void sendsModbusRequestAndListens()
    {
        const Run run = dtuctl(
            {"-s", pty, "send", "--hex", "--crc", "--repeat", "2", "--listen", "1500", "01 03 00 00 00 01"});
        QCOMPARE(run.rc, 0);
        // The CRC's low byte 0x0A breaks the sent line, as it does in the dialogue display.
        QVERIFY2(run.out.contains(" 发送数据：{01 03 00 00 00 01 84 0A }"), qPrintable(run.out));
        QVERIFY(run.out.contains("[2次]\n"));
        QVERIFY2(run.out.contains(" 收到数据：{01 03 00 00 00 01 84 0A"), qPrintable(run.out));
    }

    // A hex dump given over several lines sends its bytes; the line breaks are no data.
    void sendsHexOverSeveralLines_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("sent");
        QTest::newRow("plain") << QStringList{"--hex"} << "{01 03 0A 0B }";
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
        QTest::newRow("usage error") << QStringList{"-s", "PTY", "set-status", "3"} << "" << 2 << "0, 2 or 5";
        QTest::newRow("unreadable file")
            << QStringList{"-s", "PTY", "-d", "missing.txt", "read"} << "" << 2 << "missing.txt";
        QTest::newRow("broken file") << QStringList{"-s", "PTY", "-d", "script.js", "read"} << "" << 2
                                     << "行";
        QTest::newRow("no extended table")
            << QStringList{"-s", "PTY", "--table", "ext", "read"} << "" << 2 << "ExParamFile";
        QTest::newRow("missing serial device")
            << QStringList{"-s", "/dev/no-such-tty", "status"} << "" << 3 << "打开失败";
        QTest::newRow("refused TCP port")
            << QStringList{"-t", "127.0.0.1:1", "status"} << "" << 3 << "TCP维护端口连接失败";
        QTest::newRow("mode over TCP") << QStringList{"-t", "TCP", "mode", "1"} << "" << 1 << "serial";
    }
    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fault);
        QFETCH(int, rc);
        QFETCH(QString, message);
        if (!fault.isEmpty())
            control("fault " + fault);
        arguments.replaceInStrings(QRegularExpression("^PTY$"), pty);
        arguments.replaceInStrings(QRegularExpression("^TCP$"), tcp);
        const Run run = dtuctl(arguments);
        QCOMPARE(run.rc, rc);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // Root opens any device: the run drops to nobody, who may not open root's pseudo-terminal,
    // as a technician outside the dialout group may not open /dev/ttyUSB0.
    void aPortTheUserMayNotOpenExplainsTheGroup()
    {
        if (geteuid() != 0)
            QSKIP("needs root, to run as a user without the permission");
        const Run run = dtuctl({"-s", pty, "status"},
                               {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
        QCOMPARE(run.rc, 3);
        QVERIFY2(run.err.contains(pty + "打开失败: 没有权限\n"), qPrintable(run.err));
        QVERIFY2(run.err.contains("当前用户无权访问该串口：请将用户加入 dialout 组，然后重新登录"),
                 qPrintable(run.err));
    }

    // Why a file or a link failed reads in Chinese.
    void reasonsReadInChinese_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing definition file")
            << QStringList{"-s", "PTY", "-d", "missing.txt", "read"} << "missing.txt：文件不存在";
        QTest::newRow("missing serial device") << QStringList{"-s", "/dev/no-such-tty", "status"}
                                               << "/dev/no-such-tty打开失败: 设备不存在或已被占用";
        QTest::newRow("refused TCP port")
            << QStringList{"-t", "127.0.0.1:1", "status"} << "TCP维护端口连接失败 (127.0.0.1:1): 连接被拒绝";
    }
    void reasonsReadInChinese()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        arguments.replaceInStrings(QRegularExpression("^PTY$"), pty);
        const Run run = dtuctl(arguments);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void helpShowsTheInterface()
    {
        const Run run = dtuctl({"--help"});
        QCOMPARE(run.rc, 0);
        QVERIFY(run.out.startsWith("dtuctl [OPTIONS] COMMAND [ARGS]"));
    }
};

QTEST_GUILESS_MAIN(TestDtuctl)
#include "test_dtuctl.moc"
