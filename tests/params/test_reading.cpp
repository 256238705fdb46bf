/*
 * Tests parameter reads over ParamRig's scripted link and virtual clock. answerReads stands in for
 * the device, ReadCurrentTables sends one request per current table and decodes the reply into row
 * values, and DecodeRecords walks the length-id-value records on its own. The cases cover how each
 * kind of broken reply shows in the log, the status panel and the returned outcome, and rows a
 * reply leaves out. They also cover frames too long to send, prefixed and 7000-family reply words,
 * and script errors before and after the request. The rest cover the button entry points that
 * check the link and switch channels, and script time shared by all rows.
 */
#include "paramrig.h"
#include "params/catalogue.h"
#include "params/reading.h"
#include "protocol/frame.h"
#include "protocol/hex.h"

#include <QTest>

// A parameter record: length, id, value.
static QByteArray record(quint16 id, const QByteArray &value)
{
    // The length counts the two id bytes plus the value, high byte first. For example,
    // record(0x0030, "12345678") is 00 0A 00 30 followed by the eight characters.
    return WordToBytes(quint16(value.size() + 2)) + WordToBytes(id) + value;
}

static const QByteArray Ack = hex("AA55000400F000F4");

// A device that acknowledges channel switches and answers every read request with reply.
static void answerReads(ParamRig &rig, const QByteArray &reply)
{
    // The lambda copies reply but holds rig by reference, so it must not outlive the rig. The
    // command word follows the 4 leading bytes and any prefix; with prefix 0102 it sits at offset
    // 6. Switch frames (E050) get the acknowledgement after 20 ms of rig time, and other frames
    // get the reply after 50 ms. An empty reply leaves the device silent, so the read times out.
    rig.link.onWrite = [&rig, reply](const QByteArray &frame) {
        const int p = int(rig.state.LastPrefix.size());
        if (WordAt(frame, 4 + p) == 0xE050)
            rig.link.deliverIn(20, Ack);
        else if (!reply.isEmpty())
            rig.link.deliverIn(50, reply);
    };
}

// Id 0030 carries eight characters of text and id 0040 a single byte.
static const QByteArray TwoRecords = record(0x0030, "12345678") + record(0x0040, hex("08"));

class TestReading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With only catalogue rows and no file ids, the request body is empty. The callback passed to
    // ReadCurrentTables runs before the read.
    void readsTheCatalogueRows()
    {
        ParamRig rig;
        rig.mainCurrent();
        BuildCatalogue(rig.tables.main, rig.state);
        answerReads(rig, FrameBytes({}, 0xE001, TwoRecords));
        bool editorHidden = false;
        const ReadOutcome outcome = ReadCurrentTables(rig.ex, rig.tables, [&] { editorHidden = true; });
        QVERIFY(editorHidden);
        QVERIFY(outcome.ok());
        QCOMPARE(rig.link.written, QList<QByteArray>{FrameBytes({}, 0xE000, {})});
        QCOMPARE(rig.tables.main.row(rig.tables.main.findForDecode("0030")).DisplayValue, "12345678");
        // The catalogue row for 0040 turns the byte 08 into a named choice rather than showing it
        // as hex.
        QCOMPARE(rig.tables.main.row(rig.tables.main.findForDecode("0040")).DisplayValue, "TCP-HUX");
        QCOMPARE(rig.ui.log, QStringList{"[参数读取完毕]"});
        QCOMPARE(rig.ui.panel, "[参数读取完毕]");
    }

    // Each reply against a file row whose value starts as "prev".
    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("value");
        const QByteArray good = FrameBytes({}, 0xE001, record(0x0101, "Z"));
        QByteArray badSum = good;
        // Raises the last byte, the low byte of the checksum word, so only the checksum is wrong.
        badSum[badSum.size() - 1] = char(badSum.back() + 1);
        // A length field two bytes longer than what came, with a checksum over what came.
        QByteArray cutShort = good.left(good.size() - 2);
        // Byte 3 is the low byte of the length word.
        cutShort[3] = char(cutShort[3] + 2);
        // The checksum skips the first two bytes of the frame.
        cutShort += WordToBytes(Sum16(cutShort, 2, cutShort.size() - 2));

        const QString done = "[参数读取完毕]";
        QTest::newRow("good") << good << false << done << done << "Z";
        // Text arriving before the frame header is skipped.
        QTest::newRow("stray bytes first") << QByteArray("AT+OK\r\n") + good << false << done << done << "Z";
        // Only the high byte of the reply word is checked: E1 is rejected, while E0FF further down
        // is taken like E001.
        QTest::newRow("wrong command byte") << FrameBytes({}, 0xE101, record(0x0101, "Z")) << false
                                            << "[参数读取失败，返回数据包命令字非法！]" << done << "prev";
        QTest::newRow("low byte ignored")
            << FrameBytes({}, 0xE0FF, record(0x0101, "Z")) << false << done << done << "Z";
        QTest::newRow("bad checksum")
            << badSum << false << "[参数读取失败，返回数据包校验错！]" << done << "prev";
        QTest::newRow("cut short") << cutShort << false << "[参数读取失败，返回数据包校验错！]" << done
                                   << "prev";
        // A header with nothing after it is reported as a checksum error, not as a missing header.
        QTest::newRow("header only") << hex("AA55") << false << "[参数读取失败，返回数据包校验错！]" << done
                                     << "prev";
        QTest::newRow("no header") << QByteArray("garbage") << false << "[参数读取失败，返回数据包头非法！]"
                                   << done << "prev";
        QTest::newRow("no reply") << QByteArray() << false << "[参数读取失败，设备无响应！]" << done
                                  << "prev";
        // An echoing line hands the request back: it shares the reply word's high byte.
        QTest::newRow("echo of the request") << FrameBytes({}, 0xE000, hex("0101")) << false
                                             << "[参数读取失败，返回数据包命令字非法！]" << done << "prev";
        // Outside advanced mode the panel ends on the completion text whatever the log says. In
        // advanced mode it keeps the in-progress text after a good read and shows the failure on a
        // silent device.
        QTest::newRow("advanced, good") << good << true << done << "[参数读取中，请稍候...]"
                                        << "Z";
        QTest::newRow("advanced, no reply") << QByteArray() << true << "[参数读取失败，设备无响应！]"
                                            << "[参数读取失败，设备无响应！]"
                                            << "prev";
    }
    void replies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, advanced);
        QFETCH(QString, logLine);
        QFETCH(QString, panel);
        QFETCH(QString, value);
        ParamRig rig;
        rig.mainCurrent();
        rig.state.AdvancedMode = advanced;
        rig.tables.main.append(fileRow("0101", "", "GetStr()"));
        // appendId puts 0101 into the request body.
        rig.tables.main.appendId(0x0101);
        answerReads(rig, reply);
        const ReadOutcome outcome = ReadCurrentTables(rig.ex, rig.tables);
        // Each case writes exactly one frame, so no failure leads to a retry.
        QCOMPARE(rig.link.written.size(), 1);
        QCOMPARE(rig.link.written[0], FrameBytes({}, 0xE000, hex("0101")));
        QCOMPARE(rig.ui.log, QStringList{logLine});
        QCOMPARE(outcome.text, logLine);
        QCOMPARE(rig.ui.panel, panel);
        QCOMPARE(rig.tables.main.row(0).DisplayValue, value);
        // On a silent device the virtual clock moves by exactly the timeout, so the read waits
        // once.
        if (reply.isEmpty())
            QCOMPARE(rig.clock.now(), qint64(ReadReplyTimeoutMs));
    }

    // A reply may leave out rows that were asked for: they keep the values they had, which are
    // not the device's, so the outcome names them and the log says how many.
    void rowsTheReplyLeftOut_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("every row") << record(0x0101, "Z") + record(0x0102, "Y") << QStringList{};
        QTest::newRow("one left out") << record(0x0102, "Y") << QStringList{"0101"};
        QTest::newRow("none carried") << QByteArray() << QStringList{"0101", "0102"};
        // A record for an id that was not asked for counts for nothing, so both requested rows are
        // still missing.
        QTest::newRow("a row no one asked for") << record(0x0103, "X") << QStringList{"0101", "0102"};
    }
    void rowsTheReplyLeftOut()
    {
        QFETCH(QByteArray, records);
        QFETCH(QStringList, missing);
        ParamRig rig;
        rig.mainCurrent();
        for (const quint16 id : {0x0101, 0x0102}) {
            rig.tables.main.append(fileRow(CaptionOf(id), "", "GetStr()"));
            rig.tables.main.appendId(id);
        }
        answerReads(rig, FrameBytes({}, 0xE001, records));
        const ReadOutcome outcome = ReadCurrentTables(rig.ex, rig.tables);
        // Missing rows do not make the read fail.
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.missing, missing);
        QStringList log{"[参数读取完毕]"};
        // The count line comes after the completion line.
        if (!missing.isEmpty())
            log << QStringLiteral("应答中缺少%1个参数，其值未读到").arg(missing.size());
        QCOMPARE(rig.ui.log, log);
    }

    // 40,000 ids do not fit the frame's 16-bit length: the read ends before anything is sent.
    void tooManyIdsSendNothing()
    {
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(fileRow("0101", "", "GetStr()"));
        // 40,000 two-byte ids make an 80,000-byte body, past the 65,535 a 16-bit length can hold.
        for (int id = 1; id <= 40000; ++id)
            rig.tables.main.appendId(quint16(id));
        answerReads(rig, FrameBytes({}, 0xE001, record(0x0101, "Z")));
        // The overflow comes out as an exception, not as a ReadOutcome. The checks after it show
        // that no frame went out, no value changed and no completion line was logged.
        QVERIFY_THROWS_EXCEPTION(FrameTooLong, ReadCurrentTables(rig.ex, rig.tables));
        QVERIFY(rig.link.written.isEmpty());
        QCOMPARE(rig.tables.main.row(0).DisplayValue, "prev");
        QVERIFY(!rig.ui.log.contains("[参数读取完毕]"));
    }

    void recordWalk_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("two records") << record(0x0001, "a") + record(0x0002, "bc") << QStringList{"a", "bc"};
        QTest::newRow("N = 2 is an empty value")
            << record(0x0001, {}) + record(0x0002, "b") << QStringList{"", "b"};
        // A length of 9 claims more than the four bytes that follow, and the value is what remains
        // after the id.
        QTest::newRow("past the end decodes what remains")
            << record(0x0001, "a") + hex("00090002") + "bc" << QStringList{"a", "bc"};
        // Two bytes are too few for a length and an id, so the walk stops.
        QTest::newRow("fewer than four bytes left")
            << record(0x0001, "a") + hex("0003") << QStringList{"a", "prev"};
        // A record whose id matches no row is skipped and the walk goes on.
        QTest::newRow("unknown id skipped")
            << record(0x0777, "x") + record(0x0002, "b") << QStringList{"prev", "b"};
        // Row 0003's list text cannot be used, so decoding its record ends the walk before 0002.
        QTest::newRow("broken list ends the walk")
            << record(0x0003, hex("01")) + record(0x0002, "b") << QStringList{"prev", "prev"};
        // A length below 2 gives an empty value and still moves on, so the walk always ends;
        // here the next "record" starts inside this one and reaches the broken row 0003.
        QTest::newRow("length 0") << hex("00000001") + record(0x0002, "b") << QStringList{"", "prev"};
    }
    void recordWalk()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, values);
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(fileRow("0001", "", "GetStr()"));
        rig.tables.main.append(fileRow("0002", "", "GetStr()"));
        rig.tables.main.append(fileRow("0003", "[[bad", ""));
        // The records are decoded directly, without a frame or a request.
        DecodeRecords(rig.ex, rig.tables, data);
        // Row 2 is only there to break the walk, so it is not compared.
        QCOMPARE(rig.tables.main.row(0).DisplayValue, values[0]);
        QCOMPARE(rig.tables.main.row(1).DisplayValue, values[1]);
    }

    void prefixAndFamily7000()
    {
        ParamRig rig;
        // The prefix comes from a script global. The reply built below carries the same bytes
        // before its command word.
        rig.script.evaluate("prefix = '0102';");
        rig.mainCurrent();
        rig.tables.main.append(fileRow("0101", "", "GetStr()"));
        answerReads(rig, FrameBytes(hex("0102"), 0xE001, record(0x0101, "Z")));
        QVERIFY(ReadCurrentTables(rig.ex, rig.tables).ok());
        QCOMPARE(rig.tables.main.row(0).DisplayValue, "Z");

        // The 7000 family answers on a channel above 0 with the high byte F0.
        rig.state.Family7000 = true;
        answerReads(rig, FrameBytes(hex("0102"), 0xF000, record(0x0101, "Y")));
        QVERIFY(ReadCurrentTables(rig.ex, rig.tables).ok());
        QCOMPARE(rig.tables.main.row(0).DisplayValue, "Y");
        // Once Family7000 is set, the ordinary E0 reply is refused as a bad command.
        answerReads(rig, FrameBytes(hex("0102"), 0xE001, record(0x0101, "X")));
        QCOMPARE(ReadCurrentTables(rig.ex, rig.tables).code, ReadResult::BadCommand);
    }

    void scriptErrorSendsNothing()
    {
        ParamRig rig;
        rig.mainCurrent();
        // GetCmd fails when asked for the request word, so the ScriptError escapes before any
        // frame is written.
        rig.script.evaluate("GetCmd = function(n) { throw new Error('no ' + n); };");
        QVERIFY_THROWS_EXCEPTION(ScriptError, ReadCurrentTables(rig.ex, rig.tables));
        QVERIFY(rig.link.written.isEmpty());
    }

    // The reply word is asked for when the reply is checked: a script without it still sends
    // the request, and a reply then ends the read in a script error.
    void replyWordIsAskedForAtTheCheck_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("scriptError");
        QTest::newRow("reply to check") << FrameBytes({}, 0xE001, record(0x0101, "Z")) << true;
        QTest::newRow("silent device") << QByteArray() << false;
    }
    void replyWordIsAskedForAtTheCheck()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, scriptError);
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(fileRow("0101", "", "GetStr()"));
        rig.tables.main.appendId(0x0101);
        // GetCmd fails only for CMD_REPLYCONFIG and answers E000 for every other name, so the
        // request can still be built.
        rig.script.evaluate("GetCmd = function(n) { if (n == 'CMD_REPLYCONFIG') throw new Error('no ' + n);"
                            " return 'E000'; };");
        answerReads(rig, reply);
        if (scriptError) {
            QVERIFY_THROWS_EXCEPTION(ScriptError, ReadCurrentTables(rig.ex, rig.tables));
        } else {
            QCOMPARE(ReadCurrentTables(rig.ex, rig.tables).code, ReadResult::NoReply);
            QCOMPARE(rig.ui.log, QStringList{"[参数读取失败，设备无响应！]"});
        }
        // In both cases the request alone was written, and the row keeps its value.
        QCOMPARE(rig.link.written, QList<QByteArray>{FrameBytes({}, 0xE000, hex("0101"))});
        QCOMPARE(rig.tables.main.row(0).DisplayValue, "prev");
    }

    void buttonsCheckTheLink()
    {
        ParamRig rig;
        rig.link.serial = false;
        rig.state.WorkMode = 1;
        QCOMPARE(ReadMainTable(rig.ex, rig.tables).code, ReadResult::LinkClosed);
        QCOMPARE(ReadExtendedTable(rig.ex, rig.tables).code, ReadResult::LinkClosed);
        QCOMPARE(rig.ui.messages, QStringList(2, "数据通道未打开，请先打开串口或建立TCP链接"));
        QVERIFY(rig.link.written.isEmpty());
        // WorkMode stays at 1, which shows the link is checked before the mode is touched.
        QCOMPARE(rig.state.WorkMode, quint8(1));
    }

    // With the extended tab present and no channel chosen yet, each tab's button switches the
    // device to its own table's channel and reads that table.
    void buttonsChooseTheChannel()
    {
        ParamRig rig;
        rig.state.ExtendedTabVisible = true;
        rig.state.MainChannel = 1;
        rig.state.ActiveChannel = -1;
        rig.state.WorkMode = 1;
        rig.tables.main.append(fileRow("0101", "", "GetStr()"));
        rig.tables.main.appendId(0x0101);
        rig.tables.ext.append(fileRow("0201", "", "GetStr()"));
        rig.tables.ext.appendId(0x0201);
        // One reply carries both tables' records, yet after the main read the extended row still
        // shows prev. Decoding goes only into the table being read.
        answerReads(rig, FrameBytes({}, 0xE001, record(0x0101, "M") + record(0x0201, "E")));

        QVERIFY(ReadMainTable(rig.ex, rig.tables).ok());
        QCOMPARE(rig.state.WorkMode, quint8(0));
        // The main button switches to the main channel, 1, with an E050 frame carrying 01, and
        // only then sends the request.
        QCOMPARE(rig.state.ActiveChannel, 1);
        QCOMPARE(rig.link.written,
                 (QList<QByteArray>{FrameBytes({}, 0xE050, hex("01")), FrameBytes({}, 0xE000, hex("0101"))}));
        QCOMPARE(rig.tables.main.row(0).DisplayValue, "M");
        QCOMPARE(rig.tables.ext.row(0).DisplayValue, "prev");

        rig.link.written.clear();
        QVERIFY(ReadExtendedTable(rig.ex, rig.tables).ok());
        // The extended button switches to channel 0 and requests only its own table's id.
        QCOMPARE(rig.state.ActiveChannel, 0);
        QCOMPARE(rig.link.written,
                 (QList<QByteArray>{FrameBytes({}, 0xE050, hex("00")), FrameBytes({}, 0xE000, hex("0201"))}));
        QCOMPARE(rig.tables.ext.row(0).DisplayValue, "E");
    }

    // Rows whose ONGET loops cost one action's script time in all, not the time limit each:
    // once it is used the remaining rows fail at once and keep their values.
    void loopingRowsShareTheActionsScriptTime()
    {
        ParamRig rig;
        rig.mainCurrent();
        // calls counts how many ONGET calls actually started.
        rig.script.evaluate("var calls = 0; function Loop() { calls++; for (;;) {} }");
        QByteArray records;
        for (quint16 id = 0x0101; id <= 0x0105; ++id) {
            rig.tables.main.append(fileRow(CaptionOf(id), "", "Loop()"));
            records += record(id, "Z");
        }
        answerReads(rig, FrameBytes({}, 0xE001, records));
        {
            // The scope gives the whole read a single budget of 300, shared by every row's script.
            const ScriptHost::ActionScope action(rig.script, 300);
            // Rows whose scripts time out do not make the read fail.
            QVERIFY(ReadCurrentTables(rig.ex, rig.tables).ok());
        }
        // Only the first row entered Loop. Once it used up the budget, the other four failed
        // without running.
        QCOMPARE(rig.script.evaluate("calls"), "1");
        for (int row = 0; row < 5; ++row) {
            // The raw value is still stored (Z is byte 5A), while the shown value stays prev
            // because ONGET produced nothing.
            QCOMPARE(rig.tables.main.row(row).HexValue, "HEX:5A");
            QCOMPARE(rig.tables.main.row(row).DisplayValue, "prev");
        }
    }

    void nothingCurrentReadsNothing()
    {
        ParamRig rig;
        // With no channel chosen no table is current: nothing is read or sent, the outcome is not
        // ok, and the panel still shows the completion text.
        rig.state.ActiveChannel = -1;
        const ReadOutcome outcome = ReadCurrentTables(rig.ex, rig.tables);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.tablesRead, 0);
        QVERIFY(rig.link.written.isEmpty());
        QCOMPARE(rig.ui.panel, "[参数读取完毕]");
    }
};

// No GUI types are used here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestReading)
#include "test_reading.moc"
