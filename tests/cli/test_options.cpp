#include "cli/options.h"

#include <QTest>

class TestOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accepted()
    {
        const CliParse p = ParseCommandLine({"--tcp", "127.0.0.1:9000", "-p", "abc", "--json", "read"});
        QVERIFY2(p.options, qPrintable(p.error));
        QCOMPARE(p.options->tcpHost, QString("127.0.0.1"));
        QCOMPARE(int(p.options->tcpPort), 9000);
        QCOMPARE(p.options->password, QString("abc"));
        QVERIFY(p.options->json);
        QCOMPARE(p.options->command, QString("read"));

        const CliParse send = ParseCommandLine({"-s", "/dev/pts/3", "send", "--hex", "--crc", "--repeat",
                                                "10", "--listen", "0", "01 03 00 00 00 01"});
        QVERIFY2(send.options, qPrintable(send.error));
        QVERIFY(send.options->sendHex && send.options->sendCrc);
        QCOMPARE(send.options->repeat, 10);
        QCOMPARE(send.options->listenMs, 0);
        QCOMPARE(send.options->args, QStringList{"01 03 00 00 00 01"});
        QCOMPARE(send.options->tcpPort, quint16(8888));
        QCOMPARE(send.options->password, QString("908172"));

        const CliParse dashed = ParseCommandLine({"-s", "/dev/x", "send", "--", "-5 V"});
        QVERIFY2(dashed.options, qPrintable(dashed.error));
        QCOMPARE(dashed.options->args, QStringList{"-5 V"});

        // A value may hold '=' and may be empty; only the first '=' ends the ID.
        const CliParse write =
            ParseCommandLine({"-s", "/dev/x", "-d", "m.txt", "write", "0030=a=b", "0041="});
        QVERIFY2(write.options, qPrintable(write.error));
        QCOMPARE(write.options->args, (QStringList{"0030=a=b", "0041="}));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{"-s", "/dev/x"};
        QTest::newRow("unknown command") << QStringList{"-s", "/dev/x", "fly"};
        QTest::newRow("no link") << QStringList{"status"};
        QTest::newRow("two links") << QStringList{"-s", "/dev/x", "-t", "h", "status"};
        QTest::newRow("bad port") << QStringList{"-t", "h:99999", "status"};
        QTest::newRow("set-status 3") << QStringList{"-s", "/dev/x", "set-status", "3"};
        QTest::newRow("repeat 0") << QStringList{"-s", "/dev/x", "send", "--repeat", "0", "A"};
        QTest::newRow("repeat 10001") << QStringList{"-s", "/dev/x", "send", "--repeat", "10001", "A"};
        QTest::newRow("send without data") << QStringList{"-s", "/dev/x", "send"};
        QTest::newRow("bad time") << QStringList{"-s", "/dev/x", "set-clock", "2024-13-01 00:00:00"};
        QTest::newRow("mode text") << QStringList{"-s", "/dev/x", "mode", "one"};
        QTest::newRow("table other") << QStringList{"-s", "/dev/x", "--table", "side", "read"};
        QTest::newRow("write without rows") << QStringList{"-s", "/dev/x", "-d", "m.txt", "write"};
        QTest::newRow("write without a value") << QStringList{"-s", "/dev/x", "-d", "m.txt", "write", "0030"};
        QTest::newRow("write without an ID") << QStringList{"-s", "/dev/x", "-d", "m.txt", "write", "=1"};
        QTest::newRow("write-all with a row")
            << QStringList{"-s", "/dev/x", "-d", "m.txt", "write-all", "0030=1"};
        QTest::newRow("write-all without a table") << QStringList{"-s", "/dev/x", "write-all"};
        QTest::newRow("save without a file") << QStringList{"-s", "/dev/x", "-d", "m.txt", "save"};
        QTest::newRow("save without --defs") << QStringList{"-s", "/dev/x", "save", "out.txt"};
        QTest::newRow("save of the catalogue")
            << QStringList{"-s", "/dev/x", "-d", "m.txt", "--builtin", "save", "o"};
        QTest::newRow("unknown option") << QStringList{"--fastest", "-s", "/dev/x", "read"};
        QTest::newRow("missing value") << QStringList{"read", "-s"};
        QTest::newRow("extra argument") << QStringList{"-s", "/dev/x", "csq", "now"};
        QTest::newRow("unknown option after the command")
            << QStringList{"-s", "/dev/x", "send", "--fastest", "A"};
        QTest::newRow("data like an option") << QStringList{"-s", "/dev/x", "send", "-A"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const CliParse p = ParseCommandLine(arguments);
        QVERIFY(!p.options);
        QVERIFY(!p.error.isEmpty());
    }

    void helpNeedsNoCommand()
    {
        QVERIFY(ParseCommandLine({"--help"}).options->help);
        QVERIFY(UsageText().contains("send [--hex] [--crc] [--repeat N] [--listen MS] DATA"));
        QVERIFY(UsageText().contains("\n  save OUT                 read the main table, then save the "
                                     "definition file with the current "
                                     "values to OUT\n"));
        QVERIFY(UsageText().contains("\n  write-all                the batch write of the main table "
                                     "(\"批量写参数\"), values as loaded\n"));
    }
};

QTEST_APPLESS_MAIN(TestOptions)
#include "test_options.moc"
