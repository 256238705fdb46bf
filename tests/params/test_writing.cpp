#include "paramrig.h"
#include "params/catalogue.h"
#include "params/editorlogic.h"
#include "params/reading.h"
#include "params/writing.h"
#include "protocol/frame.h"
#include "protocol/hex.h"

#include <QTest>

static const QByteArray Ack = FrameBytes({}, 0x00F0, {});
static const QByteArray Refusal = FrameBytes({}, 0x00F1, {});

// Stands for the frame just written: a line that echoes it.
static const QByteArray EchoOfRequest = "echo";

// A device that answers each set frame with the next of the given replies (an empty reply:
// silence) and acknowledges once they run out.
static void answerWrites(ParamRig &rig, QList<QByteArray> replies)
{
    rig.link.onWrite = [&rig, replies](const QByteArray &frame) mutable {
        const QByteArray reply = replies.isEmpty() ? Ack : replies.takeFirst();
        if (!reply.isEmpty())
            rig.link.deliverIn(30, reply == EchoOfRequest ? frame : reply);
    };
}

static ParamRow hexRow(const QString &caption, const QString &hexValue, const QString &display = "prev")
{
    ParamRow row = fileRow(caption, "", "GetStr()", display);
    row.HexValue = hexValue;
    return row;
}

// What a write run told the window: rows selected, progress and editor clearings.
struct HookRecord {
    QStringList selected, progress;
    int editorCleared = 0;

    WriteHooks hooks()
    {
        WriteHooks h;
        h.selectRow = [this](const ParamTable &table, int row) { selected << table.row(row).Caption; };
        h.progress = [this](const WriteProgress &p) {
            progress << QStringLiteral("%1 %2/%3").arg(p.caption).arg(p.number).arg(p.total);
        };
        h.clearEditor = [this] { ++editorCleared; };
        return h;
    }
};

static int rowOf(const ParamTable &table, const char *caption)
{
    return table.findForDecode(QString::fromLatin1(caption));
}

class TestWriting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pending rows go out in row order, whatever order they were edited in, each with its own
    // frame and log lines; a refusal does not stop the run, and nothing stays pending.
    void pendingRowsInRowOrder()
    {
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(fileRow("", "", ""));
        rig.tables.main.append(hexRow("0101", "HEX:01"));
        rig.tables.main.append(hexRow("0103", "HEX:FF"));
        rig.tables.main.append(hexRow("0102", "HEX:0203", ""));
        AddPending(rig.state, "0102");
        AddPending(rig.state, "0101");
        answerWrites(rig, {Refusal, Ack});
        HookRecord record;

        const WriteOutcome outcome = WritePendingParams(rig.ex, rig.tables, record.hooks());

        QCOMPARE(rig.link.written,
                 (QList<QByteArray>{FrameBytes({}, 0x0101, hex("01")), FrameBytes({}, 0x0102, hex("0203"))}));
        QCOMPARE(rig.ui.log, (QStringList{"设置参数：name 0101=prev", "[参数设置失败]",
                                          "设置参数：name 0102=(空)", "[参数设置成功]"}));
        QCOMPARE(record.selected, (QStringList{"0101", "0102"}));
        QCOMPARE(record.progress, (QStringList{"0101 1/2", "0102 2/2"}));
        QVERIFY(rig.state.PendingWrites.isEmpty());
        QVERIFY(outcome.linkOpen && !outcome.ok());
        QCOMPARE(outcome.rows.size(), 2);
        QCOMPARE(outcome.rows[0].result, FrameResult::Refused);
        QCOMPARE(outcome.rows[1].result, FrameResult::Acknowledged);
    }

    // One file row's write against each kind of reply: frame, texts and the row afterwards.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QByteArray badSum = Ack;
        badSum[badSum.size() - 1] = char(badSum.back() + 1);
        QTest::newRow("accepted") << Ack << "[参数设置成功]" << 0;
        QTest::newRow("refused") << Refusal << "[参数设置失败]" << -1;
        QTest::newRow("silent") << QByteArray() << "[参数设置失败，设备无响应！]" << -2;
        QTest::newRow("bad header") << QByteArray("xxxxxxxx") << "[参数设置失败，输入了非法内容！]" << -3;
        // A write that has ended never leaves the panel saying that it runs.
        QTest::newRow("bad checksum") << badSum << "[参数设置失败，返回帧校验错误！]" << -4;
        QTest::newRow("other acknowledgement word")
            << FrameBytes({}, 0x00F2, {}) << "[参数设置失败]" << int(FrameResult::UnknownWord);
        // The line answered: not "设备无响应", but what a read says of an echo.
        QTest::newRow("echo") << EchoOfRequest << "[参数设置失败，返回数据包命令字非法！]"
                              << int(FrameResult::Echo);
    }
    void replies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        QFETCH(int, result);
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(hexRow("0120", "HEX:0A0B", "0A0B"));
        AddPending(rig.state, "0120");
        answerWrites(rig, {reply});

        const WriteOutcome outcome = WritePendingParams(rig.ex, rig.tables);

        QCOMPARE(rig.link.written, QList<QByteArray>{FrameBytes({}, 0x0120, hex("0A0B"))});
        QCOMPARE(rig.ui.log, (QStringList{"设置参数：name 0120=0A0B", text}));
        QCOMPARE(rig.ui.panel, text);
        QCOMPARE(outcome.rows.size(), 1);
        const WriteOutcome::Row &written = outcome.rows.at(0);
        QCOMPARE(written.result, result);
        QCOMPARE(written.text, text);
        QCOMPARE(written.acknowledged(), result == FrameResult::Acknowledged);
        QCOMPARE(outcome.ok(), result == FrameResult::Acknowledged);
        QCOMPARE(written.caption, "0120");
        QCOMPARE(written.name, "name 0120");
        QCOMPARE(written.value, "0A0B");
        QCOMPARE(written.sent, hex("0A0B"));
        QCOMPARE(rig.tables.main.row(0).HexValue, "HEX:0A0B");
        QCOMPARE(rig.tables.main.row(0).DisplayValue, "0A0B");
    }

    // A value that is no hex (a list value "0G", an OnSet result "Q77", a row refused when
    // loaded) is a refused write: Invalid, nothing sent, the run going on with the next row.
    void valuesThatAreNoHexAreRefused_data()
    {
        QTest::addColumn<QString>("hexValue");
        QTest::addColumn<bool>("unusable");
        QTest::newRow("list value 0G") << "HEX:0G" << false;
        QTest::newRow("OnSet result Q77") << "HEX:Q77" << false;
        QTest::newRow("letter O") << "HEX:1F9O" << false;
        QTest::newRow("row refused when loaded") << "HEX:01" << true;
    }
    void valuesThatAreNoHexAreRefused()
    {
        QFETCH(QString, hexValue);
        QFETCH(bool, unusable);
        ParamRig rig;
        rig.mainCurrent();
        ParamRow bad = hexRow("0120", hexValue);
        bad.Unusable = unusable;
        rig.tables.main.append(bad);
        rig.tables.main.append(hexRow("0121", "HEX:01"));
        HookRecord record;
        answerWrites(rig, {});
        QVERIFY(!RowWriteBytes(bad));

        // The window's batch write reaches the row by its place, as the run after an edit does.
        const WriteOutcome outcome = WriteAllParams(rig.ex, rig.tables, record.hooks());

        QCOMPARE(rig.link.written, QList<QByteArray>{FrameBytes({}, 0x0121, hex("01"))});
        QCOMPARE(outcome.rows.size(), 2);
        QCOMPARE(outcome.rows[0].result, WriteResult::Invalid);
        QCOMPARE(outcome.rows[0].text, "[参数设置失败，输入了非法内容！]");
        QVERIFY(outcome.rows[0].sent.isEmpty());
        QVERIFY(!outcome.ok());
        QCOMPARE(record.editorCleared, 1);
    }

    // Rows that share a caption are each written with their own value, by their own place
    // (pending goes by caption, so a batch's run for either row writes both).
    void rowsSharingACaptionEachWriteTheirOwn()
    {
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(hexRow("0042", "HEX:01"));
        rig.tables.main.append(hexRow("0041", "HEX:02"));
        rig.tables.main.append(hexRow("0042", "HEX:03"));
        answerWrites(rig, {});

        const WriteOutcome outcome = WriteAllParams(rig.ex, rig.tables);

        QCOMPARE(rig.link.written,
                 (QList<QByteArray>{FrameBytes({}, 0x0042, hex("01")), FrameBytes({}, 0x0042, hex("03")),
                                    FrameBytes({}, 0x0041, hex("02")), FrameBytes({}, 0x0042, hex("01")),
                                    FrameBytes({}, 0x0042, hex("03"))}));
        QVERIFY(outcome.ok());
    }

    void protectedRow_data()
    {
        QTest::addColumn<int>("accessLevel");
        QTest::addColumn<int>("frames");
        QTest::newRow("level 1 skips it") << 1 << 0;
        QTest::newRow("level 2 writes it") << 2 << 1;
    }
    void protectedRow()
    {
        QFETCH(int, accessLevel);
        QFETCH(int, frames);
        ParamRig rig;
        rig.mainCurrent();
        rig.state.AccessLevel = accessLevel;
        rig.tables.main.append(hexRow("0091", "HEX:01"));
        AddPending(rig.state, "0091");
        answerWrites(rig, {});
        WritePendingParams(rig.ex, rig.tables);
        QCOMPARE(rig.link.written.size(), frames);
        QCOMPARE(rig.ui.log.size(), 2 * frames);
        QVERIFY(rig.state.PendingWrites.isEmpty());
    }

    // A caption pending from the other table is not written, and is dropped.
    void otherTablesCaptionIsDropped()
    {
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(hexRow("0101", "HEX:01"));
        rig.tables.ext.append(hexRow("0201", "HEX:02"));
        AddPending(rig.state, "0201");
        const WriteOutcome outcome = WritePendingParams(rig.ex, rig.tables);
        QVERIFY(rig.link.written.isEmpty());
        QVERIFY(outcome.rows.isEmpty());
        QVERIFY(rig.state.PendingWrites.isEmpty());
    }

    // Without a link the run says so and keeps every pending caption; a batch says so per row.
    void noLink()
    {
        ParamRig rig;
        rig.mainCurrent();
        rig.link.serial = false;
        rig.tables.main.append(hexRow("0101", "HEX:01"));
        rig.tables.main.append(fileRow("", "", ""));
        rig.tables.main.append(hexRow("0102", "HEX:02"));
        AddPending(rig.state, "0102");
        QVERIFY(!WritePendingParams(rig.ex, rig.tables).linkOpen);
        QCOMPARE(rig.ui.messages, QStringList{NoLinkMessage});

        rig.ui.messages.clear();
        const WriteOutcome batch = WriteAllParams(rig.ex, rig.tables);
        QVERIFY(!batch.linkOpen && !batch.ok());
        QCOMPARE(rig.ui.messages, (QStringList{NoLinkMessage, NoLinkMessage}));
        QCOMPARE(rig.state.PendingWrites, (QStringList{"0102", "0101"}));
        QVERIFY(rig.link.written.isEmpty());
    }

    // A typed text reaches the typed encoder; after it was sent the row keeps those bytes,
    // and the refilled editor still shows the typed text. An invalid one is not sent: a text
    // the device's GBK cannot hold is invalid too.
    void builtinRowTypedText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("result");
        QTest::newRow("valid") << "0035"
                               << "10.0.0.1" << FrameBytes({}, 0x0035, hex("0A000001")) << "[参数设置成功]";
        QTest::newRow("invalid") << "0035"
                                 << "10.0.0.256" << QByteArray() << "[参数设置失败，输入了非法内容！]";
        QTest::newRow("euro sign") << "0032"
                                   << "€中" << FrameBytes({}, 0x0032, hex("80D6D0")) << "[参数设置成功]";
        QTest::newRow("beyond GBK") << "0032"
                                    << "中𠮷" << QByteArray() << "[参数设置失败，输入了非法内容！]";
    }
    void builtinRowTypedText()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QByteArray, frame);
        QFETCH(QString, result);
        ParamRig rig;
        rig.mainCurrent();
        BuildCatalogue(rig.tables.main, rig.state);
        ParamEditor editor(rig.ex, rig.tables);
        const int at = rowOf(rig.tables.main, qPrintable(caption));
        editor.FillEditor(at);
        for (int i = 1; i <= typed.size(); ++i)
            editor.EditKeyReleased(at, typed.left(i));
        answerWrites(rig, {});
        HookRecord record;
        WriteHooks hooks = record.hooks();
        std::optional<EditorFill> refill;
        hooks.selectRow = [&](const ParamTable &, int row) { refill = editor.FillEditor(row); };

        WritePendingParams(rig.ex, rig.tables, hooks);

        QCOMPARE(rig.link.written, frame.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{frame});
        QCOMPARE(rig.ui.panel, result);
        QCOMPARE(rig.ui.log.last(), result);
        QVERIFY(refill);
        QCOMPARE(refill->text, typed);
        QCOMPARE(record.editorCleared, frame.isEmpty() ? 1 : 0);
        const ParamRow &row = rig.tables.main.row(at);
        QCOMPARE(row.DisplayValue, typed);
        QCOMPARE(row.KeptBytes, frame.isEmpty() ? std::optional<QByteArray>{}
                                                : std::optional(frame.mid(6, frame.size() - 8)));
    }

    // Values read from the device go back byte for byte, also those whose text does not encode
    // back to them; an edited one is encoded from its text. Each row has a run of its own.
    void batchAfterReadIsByteExact()
    {
        ParamRig rig;
        rig.mainCurrent();
        BuildCatalogue(rig.tables.main, rig.state);
        const QList<QPair<quint16, QByteArray>> values{
            {0x0032, hex("4180")}, {0x0033, hex("411F90")}, {0x0034, hex("41A1")},
            {0x0038, hex("A1")},   {0x0049, hex("01")},     {0x0040, hex("08")},
            {0x0047, hex("01")},   {0x004A, hex("020A0B")}, {0x0044, hex("00F0")},
        };
        QByteArray records;
        for (const auto &[id, value] : values)
            records += WordToBytes(quint16(value.size() + 2)) + WordToBytes(id) + value;
        rig.link.onWrite = [&rig, records](const QByteArray &) {
            rig.link.deliverIn(20, FrameBytes({}, 0xE001, records));
        };
        QVERIFY(ReadCurrentTables(rig.ex, rig.tables).ok());
        QCOMPARE(rig.tables.main.row(rowOf(rig.tables.main, "0049")).DisplayValue, "有心跳，中心无应答");

        ParamEditor editor(rig.ex, rig.tables);
        const int edited = rowOf(rig.tables.main, "0047");
        editor.CommitListChoice(edited, "关");
        // A key that changed nothing leaves the read bytes in place.
        const int untouched = rowOf(rig.tables.main, "0032");
        editor.EditKeyReleased(untouched, rig.tables.main.row(untouched).DisplayValue);

        rig.link.written.clear();
        answerWrites(rig, {});
        HookRecord record;
        const WriteOutcome outcome = WriteAllParams(rig.ex, rig.tables, record.hooks());

        QHash<quint16, QByteArray> sent;
        for (const QByteArray &frame : rig.link.written)
            sent[WordAt(frame, 4)] = frame.mid(6, frame.size() - 8);
        for (const auto &[id, value] : values) {
            const QByteArray expected = id == 0x0047 ? hex("00") : value;
            QVERIFY2(sent.value(id) == expected, qPrintable(CaptionOf(id)));
        }
        // Only the rows that hold a value are written; the other catalogue rows are named.
        QCOMPARE(record.progress.size(), values.size());
        QCOMPARE(sent.size(), values.size());
        const QStringList notWritten = rig.ui.log.filter(QStringLiteral("未写入"));
        QCOMPARE(notWritten.size(), 24 - values.size());
        // The row edited before the batch goes out with its first run, and again in its own turn.
        QCOMPARE(outcome.rows.size(), values.size() + 1);
        QVERIFY(rig.state.PendingWrites.isEmpty());
        QCOMPARE(rig.tables.main.row(edited).KeptBytes, hex("00"));
    }

    // A script error ends the run, and still nothing stays pending.
    void scriptErrorStillEmptiesPending()
    {
        ParamRig rig;
        rig.mainCurrent();
        rig.tables.main.append(hexRow("0101", "HEX:01"));
        AddPending(rig.state, "0101");
        rig.script.evaluate("PrevCmd = function() { throw new Error('no prefix'); };");
        QVERIFY_THROWS_EXCEPTION(ScriptError, WritePendingParams(rig.ex, rig.tables));
        QVERIFY(rig.state.PendingWrites.isEmpty());
    }

    // The link goes while the second of four rows awaits its reply: that row and the two after
    // it get "the link was lost", said once, and nothing more is sent; the run has failed.
    void linkLostDuringTheRun_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pending rows, serial") << false << false;
        QTest::newRow("pending rows, TCP") << false << true;
        QTest::newRow("batch, serial") << true << false;
        QTest::newRow("batch, TCP") << true << true;
    }
    void linkLostDuringTheRun()
    {
        QFETCH(bool, batch);
        QFETCH(bool, tcp);
        ParamRig rig;
        rig.mainCurrent();
        rig.link.serial = !tcp;
        rig.link.tcp = tcp;
        const QStringList captions{"0101", "0102", "0103", "0104"};
        for (const QString &caption : captions) {
            rig.tables.main.append(hexRow(caption, "HEX:01"));
            if (!batch)
                AddPending(rig.state, caption);
        }
        rig.link.onWrite = [&rig](const QByteArray &) {
            if (rig.link.written.size() == 1)
                rig.link.deliverIn(30, Ack);
            else
                rig.link.serial = rig.link.tcp = false;
        };

        const WriteOutcome outcome =
            batch ? WriteAllParams(rig.ex, rig.tables) : WritePendingParams(rig.ex, rig.tables);

        QCOMPARE(rig.link.written.size(), 2);
        QCOMPARE(outcome.rows.size(), 4);
        QVERIFY(outcome.rows.at(0).acknowledged());
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(outcome.rows.at(i).caption, captions.at(i));
            QCOMPARE(outcome.rows.at(i).result, WriteResult::LinkLost);
            QCOMPARE(outcome.rows.at(i).text, LinkLostText);
        }
        QVERIFY(!outcome.ok());
        QCOMPARE(rig.ui.log.count(LinkLostText), 2); // the row that was being written, then the rest
        QCOMPARE(rig.ui.panel, LinkLostText);
        QVERIFY(rig.ui.messages.isEmpty());
        QVERIFY(rig.state.PendingWrites.isEmpty());
    }

    // The rows a batch writes; a table without one makes the batch a failure of its own.
    void rowsToWriteAll_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("accessLevel");
        QTest::addColumn<QStringList>("skip");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("empty table") << QStringList{} << 0 << QStringList{} << QStringList{};
        QTest::newRow("group rows only") << QStringList{"", ""} << 0 << QStringList{} << QStringList{};
        QTest::newRow("the protected row below level 2")
            << QStringList{"", "0091"} << 1 << QStringList{} << QStringList{};
        QTest::newRow("the protected row at level 2")
            << QStringList{"", "0091"} << 2 << QStringList{} << QStringList{"0091"};
        QTest::newRow("everything skipped")
            << QStringList{"0030", "0101"} << 0 << QStringList{"0030", "0101"} << QStringList{};
        QTest::newRow("skip ignores case")
            << QStringList{"00AB", "0101"} << 0 << QStringList{"00ab"} << QStringList{"0101"};
    }
    void rowsToWriteAll()
    {
        QFETCH(QStringList, captions);
        QFETCH(int, accessLevel);
        QFETCH(QStringList, skip);
        QFETCH(QStringList, written);
        ParamRig rig;
        rig.mainCurrent();
        rig.state.AccessLevel = accessLevel;
        for (const QString &caption : captions)
            rig.tables.main.append(hexRow(caption, "HEX:01"));
        QStringList rows;
        for (int at : RowsToWriteAll(rig.tables.main, rig.state, skip))
            rows << rig.tables.main.row(at).Caption;
        QCOMPARE(rows, written);

        answerWrites(rig, {});
        const WriteOutcome outcome = WriteAllParams(rig.ex, rig.tables, {}, skip);
        QCOMPARE(rig.link.written.size(), written.size());
        QCOMPARE(outcome.rows.size(), written.size());
    }

    // Closing the window ends a batch between two rows.
    void closingStopsTheBatch()
    {
        ParamRig rig;
        rig.mainCurrent();
        for (const char *caption : {"0101", "0102", "0103"})
            rig.tables.main.append(hexRow(caption, "HEX:01"));
        rig.link.onWrite = [&rig](const QByteArray &) {
            rig.state.AppClosing = true;
            rig.link.deliverNow(Ack);
        };
        WriteAllParams(rig.ex, rig.tables);
        QCOMPARE(rig.link.written.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWriting)
#include "test_writing.moc"
