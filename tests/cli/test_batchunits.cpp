// A batch's units from a targets file, and its report's fields as a spreadsheet takes them.

#include "cli/batchunits.h"

#include <QTest>

// Tests the batch helpers as plain functions: target parsing, quoting of report fields, report
// lines and the JSON round trip. No device or process is involved.
class TestBatchUnits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targets()
    {
        // One text covers a comment line, a blank line, leading spaces, space and tab separators,
        // a CRLF ending, a bare trailing '#', a bracketed IPv6 address with a port and a bare
        // link-local IPv6 address. 8888 is the port given to lines that name none.
        const TargetsParse parse = ParseTargets("# the field units\n"
                                                "10.8.0.17\n"
                                                "\n"
                                                "  10.8.0.18:9000   s3cret  # the one with its own password\n"
                                                "dtu-19.example:8888\tpass word\r\n"
                                                "10.8.0.20 #\n"
                                                "[::1]:20900 pw6\n"
                                                "fe80::1%2\n",
                                                8888);
        QCOMPARE(parse.error, QString());
        // The comment-only line and the blank line yield no unit, so eight lines give six units.
        QCOMPARE(parse.units.size(), 6);
        const QStringList names{"10.8.0.17:8888", "10.8.0.18:9000", "dtu-19.example:8888",
                                "10.8.0.20:8888", "[::1]:20900",    "[fe80::1%2]:8888"};
        const QList<std::optional<QString>> passwords{std::nullopt, QString("s3cret"), QString("pass word"),
                                                      std::nullopt, QString("pw6"),    std::nullopt};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(parse.units[i].name(), names[i]);
            QCOMPARE(parse.units[i].password, passwords[i]);
            // The port member stays empty for every unit parsed from the targets text.
            QVERIFY(parse.units[i].port.isEmpty());
        }
        // A link-local address's numeric scope is no placeholder for the port.
        QCOMPARE((BatchUnit{{}, "fe80::1%2", 8888, {}}.name()), QString("[fe80::1%2]:8888"));
    }

    void targetsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // A file of only comments and blank lines is refused as a whole, not accepted as an empty
        // batch.
        QTest::newRow("no unit") << "# nothing here\n\n"
                                 << "names no unit (one HOST[:PORT] [PASSWORD] per line)";
        QTest::newRow("port 0") << "a\nb:0\n"
                                << "line 2: \"b:0\" is not HOST[:PORT]";
        // 65536 is refused, so a port must lie between 1 and 65535.
        QTest::newRow("port past 65535") << "b:65536"
                                         << "line 1: \"b:65536\" is not HOST[:PORT]";
        // A password after the field does not make up for a missing host. Only the HOST[:PORT]
        // field is quoted in the message.
        QTest::newRow("no host") << ":8888 pw"
                                 << "line 1: \":8888\" is not HOST[:PORT]";
        QTest::newRow("port not a number") << "b:http"
                                           << "line 1: \"b:http\" is not HOST[:PORT]";
        // An opening bracket without its closing one cannot be split into host and port.
        QTest::newRow("IPv6 bracket not closed") << "[::1:8888"
                                                 << "line 1: \"[::1:8888\" is not HOST[:PORT]";
    }
    void targetsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const TargetsParse parse = ParseTargets(text, 8888);
        QCOMPARE(parse.error, error);
        // One bad line empties the whole result, even when earlier lines were valid, as "a" in the
        // port 0 row is.
        QVERIFY(parse.units.isEmpty());
    }

    // A field a spreadsheet would run as a formula shows as text; the quoting keeps commas,
    // quotes and line breaks inside their field.
    void reportFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "DTUSIM V1.0"
                               << "DTUSIM V1.0";
        QTest::newRow("Chinese") << "[参数设置成功]"
                                 << "[参数设置成功]";
        // A comma or a quote makes the field quoted, and each inner quote is doubled: a,"b"
        // becomes "a,""b""".
        QTest::newRow("comma and quote") << "a,\"b\""
                                         << "\"a,\"\"b\"\"\"";
        // A field starting with =, +, -, @ or a tab gets a leading apostrophe and is always
        // quoted. This holds even with no comma, as "-2+3" becoming "'-2+3" in quotes shows.
        QTest::newRow("formula") << "=HYPERLINK(\"http://x\",\"y\")"
                                 << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        QTest::newRow("plus") << "+1+cmd|' /C calc'!A0"
                              << "\"'+1+cmd|' /C calc'!A0\"";
        QTest::newRow("minus") << "-2+3"
                               << "\"'-2+3\"";
        QTest::newRow("at") << "@SUM(1)"
                            << "\"'@SUM(1)\"";
        QTest::newRow("tab") << "\t=1"
                             << "\"'\t=1\"";
        // Only the first character decides: an '=' later in the text leaves the field as it is.
        QTest::newRow("equals later") << "a=b"
                                      << "a=b";
        // An empty field stays empty rather than becoming a pair of quotes.
        QTest::newRow("empty") << ""
                               << "";
    }
    void reportFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvField(text), field);
    }

    void reportLine()
    {
        UnitReport unit;
        unit.port = "=cmd";
        unit.imei = "861234567890123";
        unit.version = "@V1";
        unit.result = "write failed: 0041 [参数设置失败，设备拒绝！]";
        unit.written = 3;
        unit.differed = 1;
        // Seconds are written with two decimals, so 1.234 becomes 1.23.
        unit.seconds = 1.234;
        // Port and version are neutralised, the all-digit IMEI stays plain, and the result is not
        // quoted. Its comma is the full-width "，", not an ASCII comma.
        QCOMPARE(ReportLine(unit), QString("\"'=cmd\",861234567890123,\"'@V1\",write failed: 0041 "
                                           "[参数设置失败，设备拒绝！],3,1,1.23"));
    }

    // A unit's process reports the unit as JSON; the batch reads it back whole.
    void unitThroughJson()
    {
        UnitReport unit;
        unit.port = "/dev/ttyUSB0";
        unit.imei = "861234567890123";
        unit.result = "ok (changed 0041 0042)";
        unit.passed = true;
        unit.written = 2;
        unit.seconds = 0.5;
        unit.changed = QStringList{"0041", "0042"};
        // The report is dumped to text and parsed again, so it crosses JSON text as it would
        // between processes.
        const UnitReport back = UnitFromJson(nlohmann::json::parse(UnitJson(unit).dump()));
        QCOMPARE(back.port, unit.port);
        QCOMPARE(back.imei, unit.imei);
        QCOMPARE(back.result, unit.result);
        // code was never set on unit, yet it is expected to come back as "ok".
        QCOMPARE(back.code, QString("ok"));
        QCOMPARE(back.passed, true);
        QCOMPARE(back.written, 2);
        QCOMPARE(back.seconds, 0.5);
        QCOMPARE(back.changed, unit.changed);
        // JSON that is not an object gives a report that did not pass.
        QCOMPARE(UnitFromJson(nlohmann::json::parse("[1]")).passed, false);
    }
};

// Creates a QCoreApplication and runs every private slot of TestBatchUnits as a test function.
QTEST_GUILESS_MAIN(TestBatchUnits)
#include "test_batchunits.moc"
