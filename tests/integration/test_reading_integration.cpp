// Parameter reads with the real core: dtusim on a pseudo-terminal holding values other than
// the example files', read into the main and the extended table through the serial link.

#include "params/reading.h"
#include "protocol/devicecommands.h"
#include "serialbench.h"

#include <QTest>

namespace
{
QString displayOf(ToolRig &tool, TableKind kind, quint16 id)
{
    const ParamRow *row = tool.row(kind, id);
    return row ? row->DisplayValue : QStringLiteral("<no row %1>").arg(CaptionOf(id));
}

QStringList displays(const ParamTable &table)
{
    QStringList texts;
    for (const ParamRow &row : table.rows())
        texts.append(row.HexValue + QLatin1Char('|') + row.DisplayValue);
    return texts;
}

} // namespace

class TestReadingIntegration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readMainAndExtendedTables()
    {
        SerialBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        QCOMPARE(displayOf(tool, TableKind::Main, 0x0030), QString("12345678")); // the example file's value
        const QStringList extBefore = displays(tool.tables.ext);

        // "读取" on the main tab.
        ReadOutcome outcome = ReadMainTable(tool.ex, tool.tables);
        QVERIFY(outcome.ok());
        QVERIFY(tool.sent(0xE000, tool.tables.MainIdList()));
        QCOMPARE(tool.ui.panel, QString("[参数读取完毕]"));
        QCOMPARE(tool.logLines(), QStringList{"[参数读取完毕]"});
        QString mismatch;
        QVERIFY2(showsDeviceValues(tool, TableKind::Main, &mismatch), qPrintable(mismatch));
        QCOMPARE(displays(tool.tables.ext), extBefore);

        // To the extended tab and "读取" there: the device goes to channel 0 first.
        QCOMPARE(tool.framesSent(CmdSelectChannel), 1);
        SelectChannel(tool.ex, 0);
        QVERIFY(tool.sent(CmdSelectChannel, QByteArray(1, '\0')));
        outcome = ReadExtendedTable(tool.ex, tool.tables);
        QVERIFY(outcome.ok());
        QCOMPARE(tool.framesSent(CmdSelectChannel), 2);
        QVERIFY(tool.sent(0xE000, tool.tables.ExtIdList()));
        QCOMPARE(tool.ui.panel, QString("[参数读取完毕]"));
        QCOMPARE(tool.logLines(), (QStringList{"[参数读取完毕]", "[参数读取完毕]"}));
        QVERIFY2(showsDeviceValues(tool, TableKind::Extended, &mismatch), qPrintable(mismatch));

        // Back to the main tab: channel 1 again, and its read still finds the main values.
        SelectChannel(tool.ex, tool.state.MainChannel);
        QCOMPARE(tool.framesSent(CmdSelectChannel), 3);
        QVERIFY(ReadMainTable(tool.ex, tool.tables).ok());
        QVERIFY2(showsDeviceValues(tool, TableKind::Main, &mismatch), qPrintable(mismatch));
        QCOMPARE(tool.ui.scriptErrors, QStringList{});
    }

    void readThroughLinkFaults_data()
    {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("logText");

        QTest::newRow("stray text before the reply") << "fault stray" << ReadResult::Done << "[参数读取完毕]";
        QTest::newRow("reply in three pieces") << "fault split" << ReadResult::Done << "[参数读取完毕]";
        QTest::newRow("stray text and pieces")
            << "fault stray;fault split" << ReadResult::Done << "[参数读取完毕]";
        QTest::newRow("bad checksum")
            << "fault badsum" << ReadResult::BadChecksum << "[参数读取失败，返回数据包校验错！]";
        QTest::newRow("refused") << "fault refuse" << ReadResult::BadCommand
                                 << "[参数读取失败，返回数据包命令字非法！]";
        // 3 seconds of silence.
        QTest::newRow("silent") << "fault silent" << ReadResult::NoReply << "[参数读取失败，设备无响应！]";
    }
    void readThroughLinkFaults()
    {
        QFETCH(QString, faults);
        QFETCH(int, code);
        QFETCH(QString, logText);

        SerialBench bench;
        QVERIFY(bench.start(faults));
        ToolRig &tool = bench.tool;
        const QStringList before = displays(tool.tables.main);

        const ReadOutcome outcome = ReadMainTable(tool.ex, tool.tables);
        QCOMPARE(outcome.code, code);
        QCOMPARE(tool.logLines(), QStringList{logText});
        // Without the advanced mode the panel ends on the read's end, whatever happened; the
        // log holds what did.
        QCOMPARE(tool.ui.panel, QString("[参数读取完毕]"));
        QString mismatch;
        if (code == ReadResult::Done)
            QVERIFY2(showsDeviceValues(tool, TableKind::Main, &mismatch), qPrintable(mismatch));
        else
            QCOMPARE(displays(tool.tables.main), before);
    }
};

QTEST_GUILESS_MAIN(TestReadingIntegration)
#include "test_reading_integration.moc"
