/*
 * Tests ParamEditor::CheckValue, which judges a typed text for a row by id and either accepts it
 * with the bytes and row values it would write, or refuses it with a RefusalReason and a message.
 * CheckRig builds the built-in catalogue and then appends file rows whose OnGet and OnSet run in
 * the rig's script engine; one OnSet counts its calls. The tests check that a check changes
 * nothing, that ApplyValue and WritePendingParams send exactly the checked bytes, and that
 * WriteAssignments checks every value before writing any. They also cover refusal messages, kept
 * read bytes and GbkHolds.
 */
#include "paramrig.h"
#include "params/assignments.h"
#include "params/catalogue.h"
#include "params/editorlogic.h"
#include "params/writing.h"
#include "protocol/frame.h"

#include <QTest>

// Registers RefusalReason as a metatype so it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(RefusalReason)

// A script whose WordToHex counts its calls, for rows converted by the script.
static const char *CountingScript = "var onSetCalls = 0;"
                                    "function CountedWordToHex() { onSetCalls++; return WordToHex(); }";

// The rows the checks run on: the catalogue, then file rows after it.
struct CheckRig : ParamRig {
    // Members are built after the ParamRig base, so ex and tables already exist when the editor is
    // given them.
    ParamEditor editor{ex, tables};

    // The catalogue is built before the file rows are appended, so file rows sit after every
    // built-in row. Assignment frames rely on this order (0030 goes out before 0101).
    CheckRig()
    {
        mainCurrent();
        script.evaluate(QString::fromUtf8(CountingScript));
        BuildCatalogue(tables.main, state);
        addFileRow("0101", "", "GetStr()", "SetStr()", "HEX:4142", "AB");
        addFileRow("0102", "Length=2;", "GetStr()", "SetStr()", "HEX:", "");
        addFileRow("0103", "", "GetFloat()", "SetFloat()", "HEX:", "");
        addFileRow("0104", "", "HexToWord()", "CountedWordToHex()", "HEX:0001", "1");
        // The name 开 appears twice, mapped to 01 and 02; a check of 开 takes the later match, 02.
        addFileRow("0105", R"([["开","关","开"],["01","00","02"]])", "", "", "HEX:01", "开");
        addFileRow("0106", "Mask='0123456789';", "HexToWord()", "WordToHex()", "HEX:", "");
        // This row has two names but only one value, so choosing 关 cannot convert.
        addFileRow("0107", R"([["开","关"],["01"]])", "", "", "HEX:01", "开");
        // A mask of three million characters, used to show that a refusal does not quote it in
        // full.
        addFileRow("0108", "Mask='x'.repeat(3000000);", "GetStr()", "SetStr()", "HEX:", "");
    }
    // fileRow sets the caption, OnList, OnGet and display; this adds OnSet and the stored hex
    // value, then appends the row to the end of the main table.
    void addFileRow(const QString &caption, const QString &onList, const QString &onGet, const QString &onSet,
                    const QString &hexValue, const QString &display)
    {
        ParamRow row = fileRow(caption, onList, onGet, display);
        row.OnSet = onSet;
        row.HexValue = hexValue;
        tables.main.append(row);
    }
    // Reads the script's counter, which CountedWordToHex increments on each OnSet call.
    int onSetCalls() { return script.evaluate("onSetCalls").toInt(); }
};

class TestValueCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each text is checked as the row's editor and codec take it; an accepted one comes with
    // the bytes the row will be written with.
    void check_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("accessLevel");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<RefusalReason>("reason");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // check() compares the reason only for refused rows, so the value given to accepted rows
        // is never read.
        const RefusalReason none = RefusalReason::NoSuchRow;
        QTest::newRow("built-in list item") << "0047"
                                            << "开" << 0 << true << none << hex("01") << "";
        // Ids match regardless of case, and "0A0B" is counted hex: a count byte 02 comes before
        // the two bytes.
        QTest::newRow("lower-case id") << "004a"
                                       << "0A0B" << 0 << true << none << hex("020A0B") << "";
        QTest::newRow("built-in address") << "0035"
                                          << "10.0.0.1" << 0 << true << none << hex("0A000001") << "";
        QTest::newRow("euro sign in a text") << "0032"
                                             << "€" << 0 << true << none << toGbk("€") << "";
        // SetStr writes the text's own bytes: "12" gives 31 32.
        QTest::newRow("SetStr text") << "0101"
                                     << "12" << 0 << true << none << hex("3132") << "";
        QTest::newRow("list name, the later match") << "0105"
                                                    << "开" << 0 << true << none << hex("02") << "";
        // CountedWordToHex writes 258 as the big-endian word 0x0102.
        QTest::newRow("script OnSet") << "0104"
                                      << "258" << 0 << true << none << hex("0102") << "";
        // SetFloat writes an IEEE 754 single, big-endian; 1.5 is 0x3FC00000.
        QTest::newRow("SetFloat") << "0103"
                                  << "1.5" << 0 << true << none << hex("3FC00000") << "";

        QTest::newRow("unknown id") << "0F0F"
                                    << "1" << 0 << false << RefusalReason::NoSuchRow << QByteArray()
                                    << "unknown ID 0F0F: the current table has no such row";
        // check() appends a 0091 row whenever accessLevel > 0; at level 1 it is refused as
        // protected because writing it needs level 2.
        QTest::newRow("protected row") << "0091"
                                       << "1" << 1 << false << RefusalReason::Protected << QByteArray()
                                       << "0091 is protected: writing it needs access level 2 (--builtin)";
        // The message names the row and lists every item the list offers.
        QTest::newRow("not an item")
            << "0045"
            << "1234" << 0 << false << RefusalReason::NotListItem << QByteArray()
            << "0045 (串口波特率): \"1234\" is not one of: 300, 600, 1200, 2400, 4800, "
               "9600, 14400, 19200, 28800, 38400, 57600, 115200";
        QTest::newRow("not a file list's name")
            << "0105"
            << "x" << 0 << false << RefusalReason::NotListItem << QByteArray()
            << "0105 (name 0105): \"x\" is not one of: 开, 关, 开";
        // The mask holds only upper-case hex digits, so a lower-case "a" breaks it.
        QTest::newRow("breaks the mask")
            << "004A"
            << "0a" << 0 << false << RefusalReason::BreaksMask << QByteArray()
            << "004A (心跳发送内容): \"0a\" holds a character outside \"0123456789ABCDEF\"";
        QTest::newRow("too long") << "0030"
                                  << "123456789" << 0 << false << RefusalReason::TooLong << QByteArray()
                                  << "0030 (DTU身份识别ID): \"123456789\" is longer than 8 bytes";
        // 中 takes two GBK bytes, so "中a" is three bytes against a limit of 2.
        QTest::newRow("too long in GBK bytes")
            << "0102"
            << "中a" << 0 << false << RefusalReason::TooLong << QByteArray()
            << "0102 (name 0102): \"中a\" is longer than 2 bytes";
        // The second character lies outside the BMP and has no GBK form; built-in and SetStr rows
        // both refuse it as NotGbk rather than as invalid.
        QTest::newRow("GBK lacks a character")
            << "0032"
            << "中𠮷" << 0 << false << RefusalReason::NotGbk << QByteArray()
            << "0032 (APN 名称): \"中𠮷\" holds a character that "
               "GBK cannot hold";
        QTest::newRow("SetStr text GBK lacks") << "0101"
                                               << "€𠮷" << 0 << false << RefusalReason::NotGbk << QByteArray()
                                               << "0101 (name 0101): \"€𠮷\" holds a character that GBK "
                                                  "cannot hold";
        QTest::newRow("invalid address")
            << "0035"
            << "10.0.0.256" << 0 << false << RefusalReason::Invalid << QByteArray()
            << "0035 (主DNS服务器IP地址): \"10.0.0.256\" is not a valid value";
        // A text that does not parse as a number, or that the script's OnSet refuses, is
        // NotConverted, and the message names OnSet.
        QTest::newRow("no number") << "0103"
                                   << "1.2.3" << 0 << false << RefusalReason::NotConverted << QByteArray()
                                   << "0103 (name 0103): \"1.2.3\" does not convert (OnSet)";
        QTest::newRow("script refuses") << "0104"
                                        << "abc" << 0 << false << RefusalReason::NotConverted << QByteArray()
                                        << "0104 (name 0104): \"abc\" does not convert (OnSet)";
        QTest::newRow("short hex list") << "0107"
                                        << "关" << 0 << false << RefusalReason::NotConverted << QByteArray()
                                        << "0107 (name 0107): \"关\" OnList中的参数值个数少于名称个数";
    }
    void check()
    {
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(int, accessLevel);
        QFETCH(bool, accepted);
        QFETCH(RefusalReason, reason);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        CheckRig rig;
        rig.state.AccessLevel = accessLevel;
        if (accessLevel > 0)
            rig.tables.main.append(fileRow("0091", "", "GetStr()"));
        // Snapshot of every row, so the loop below can show that the check left all stored and
        // shown values as they were.
        const QList<ParamRow> before = rig.tables.main.rows();

        const ValueCheck check = rig.editor.CheckValue(id, text);

        QCOMPARE(check.ok(), accepted);
        if (accepted) {
            QCOMPARE(check.accepted.bytes, bytes);
            // RowWriteBytes over the accepted values gives the same bytes as the check, so
            // applying the values writes exactly what the check reported.
            QCOMPARE(RowWriteBytes(check.accepted.values), bytes);
        } else {
            QCOMPARE(check.refusal->reason, reason);
            QCOMPARE(RefusalMessage(*check.refusal), message);
        }
        // A check changes nothing and says nothing.
        QVERIFY(rig.state.PendingWrites.isEmpty());
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(rig.tables.main.row(i).HexValue, before.at(i).HexValue);
            QCOMPARE(rig.tables.main.row(i).DisplayValue, before.at(i).DisplayValue);
        }
        QVERIFY(rig.ui.messages.isEmpty() && rig.ui.scriptErrors.isEmpty() && rig.ui.log.isEmpty());
    }

    // Checked, applied and written, a script row's OnSet has run once, and the bytes the check
    // promised are the bytes sent. A text equal to the shown value keeps the row's bytes.
    void onSetRunsOncePerRow()
    {
        CheckRig rig;
        // Each written frame is answered with an acknowledgement frame (word 0x00F0) after a delay
        // of 20, so the write counts as successful.
        rig.link.onWrite = [&rig](const QByteArray &) { rig.link.deliverIn(20, FrameBytes({}, 0x00F0, {})); };
        const int at = rig.tables.main.findForWrite("0104");

        const ValueCheck check = rig.editor.CheckValue("0104", "258");
        QVERIFY(check.ok());
        // Applying stores the checked bytes and text in the row and queues the caption as pending.
        rig.editor.ApplyValue(check.accepted);
        QCOMPARE(rig.state.PendingWrites, QStringList{"0104"});
        QCOMPARE(rig.tables.main.row(at).HexValue, "HEX:0102");
        QCOMPARE(rig.tables.main.row(at).DisplayValue, "258");
        const WriteOutcome outcome = WritePendingParams(rig.ex, rig.tables);
        QCOMPARE(outcome.rows.size(), 1);
        QCOMPARE(outcome.rows.at(0).sent, check.accepted.bytes);
        // The check ran OnSet once; applying and writing reuse its bytes instead of running it
        // again.
        QCOMPARE(rig.onSetCalls(), 1);

        // The text now equals the row's shown value, so the row's stored bytes are kept and OnSet
        // is not called a second time.
        const ValueCheck same = rig.editor.CheckValue("0104", "258");
        QVERIFY(same.ok());
        QCOMPARE(same.accepted.bytes, hex("0102"));
        QCOMPARE(rig.onSetCalls(), 1);
    }

    // Values by id: all are checked before anything changes; one refusal and nothing is sent.
    // Accepted, they are written in row order with the bytes the check gave them.
    void assignments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("refused"); // the captions refused, in order
        QTest::addColumn<QList<QByteArray>>("frames");
        // Frames follow row order, not argument order: the catalogue row 0030 comes before the
        // file rows 0101 and 0105, and 0105=关 writes 00.
        QTest::newRow("all accepted")
            << QStringList{"0101=12", "0030=ABCDEFGH", "0105=关"} << QStringList{}
            << QList<QByteArray>{FrameBytes({}, 0x0030, "ABCDEFGH"), FrameBytes({}, 0x0101, "12"),
                                 FrameBytes({}, 0x0105, hex("00"))};
        // One refusal stops the whole set: 0101 was valid but nothing is sent.
        QTest::newRow("a refusal after a good value")
            << QStringList{"0101=12", "0030=123456789"} << QStringList{"0030"} << QList<QByteArray>{};
        // Every refusal is collected, in argument order, rather than only the first.
        QTest::newRow("every refusal comes back") << QStringList{"0F0F=1", "0101=12", "0047=半开"}
                                                  << QStringList{"0F0F", "0047"} << QList<QByteArray>{};
        // An argument without "=" becomes an empty value, which 0101 accepts and writes as a frame
        // with no payload.
        QTest::newRow("no equals sign is an empty value")
            << QStringList{"0101"} << QStringList{} << QList<QByteArray>{FrameBytes({}, 0x0101, {})};
    }
    void assignments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, refused);
        QFETCH(QList<QByteArray>, frames);
        CheckRig rig;
        rig.link.onWrite = [&rig](const QByteArray &) { rig.link.deliverIn(20, FrameBytes({}, 0x00F0, {})); };
        const QList<ParamRow> before = rig.tables.main.rows();
        QList<ValueAssignment> assignments;
        // AssignmentFromArgument splits each "id=value" argument.
        for (const QString &argument : arguments)
            assignments.append(AssignmentFromArgument(argument));

        const AssignmentsOutcome outcome = WriteAssignments(rig.ex, rig.tables, rig.editor, assignments);

        QStringList captions;
        for (const ValueRefusal &refusal : outcome.refusals)
            captions << refusal.caption;
        QCOMPARE(captions, refused);
        QCOMPARE(rig.link.written, frames);
        QCOMPARE(outcome.written.rows.size(), frames.size());
        QCOMPARE(outcome.written.ok(), !frames.isEmpty());
        // After any refusal no row was touched: nothing is pending and every shown value is
        // unchanged.
        if (!refused.isEmpty()) {
            QVERIFY(rig.state.PendingWrites.isEmpty());
            for (int i = 0; i < before.size(); ++i)
                QCOMPARE(rig.tables.main.row(i).DisplayValue, before.at(i).DisplayValue);
        }
    }

    // A built-in text takes the typed encoder's bytes; the text the row shows for the bytes
    // it read keeps those bytes, even where the text would encode to others.
    void builtinKeepsTheReadBytes()
    {
        CheckRig rig;
        const int at = rig.tables.main.findForWrite("0049");
        // Makes the row look as if it had been read as 07 while showing 无心跳包; the encoder would
        // give that text other bytes.
        rig.tables.main.setBuiltinValue(at, "无心跳包", hex("07"));
        // The shown text, checked unchanged, keeps the read byte 07 rather than re-encoding.
        const ValueCheck kept = rig.editor.CheckValue("0049", "无心跳包");
        QCOMPARE(kept.accepted.bytes, hex("07"));
        const ValueCheck edited = rig.editor.CheckValue("0049", "有心跳包，中心应答");
        QVERIFY(edited.ok());
        rig.editor.ApplyValue(edited.accepted);
        QCOMPARE(rig.tables.main.row(at).DisplayValue, "有心跳包，中心应答");
        // An edited value drops the kept bytes, so the row is written with the encoder's bytes.
        QVERIFY(!rig.tables.main.row(at).KeptBytes);
        QCOMPARE(RowWriteBytes(rig.tables.main.row(at)), edited.accepted.bytes);
    }

    // Refusals that would quote megabytes stay short: the value, the mask, the items.
    void refusalsStayShort_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<RefusalReason>("reason");
        // 0101 refuses a 100000-character value as TooLong, and its message still stays under 1500
        // characters (checked below).
        QTest::newRow("100 KB value") << "0101" << QString(100000, 'x') << RefusalReason::TooLong;
        QTest::newRow("3 MB mask") << "0108"
                                   << "y" << RefusalReason::BreaksMask;
        // A 100000-character id is unknown; the message quoting it is also cut short.
        QTest::newRow("100 KB unknown id") << QString(100000, '1') << "1" << RefusalReason::NoSuchRow;
    }
    void refusalsStayShort()
    {
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(RefusalReason, reason);
        CheckRig rig;
        const ValueCheck check = rig.editor.CheckValue(id, text);
        QVERIFY(!check.ok());
        QCOMPARE(check.refusal->reason, reason);
        QVERIFY(RefusalMessage(*check.refusal).size() < 1500);
    }

    // A value too long for an edit box is offered no editor, so no text is taken for it.
    void valueBeyondTheEditBox()
    {
        CheckRig rig;
        // A shown value of 32768 characters gets no editor, so any text for the row is refused as
        // NoEditor.
        rig.addFileRow("0109", "", "GetStr()", "SetStr()", "HEX:41", QString(32768, 'x'));
        const ValueCheck check = rig.editor.CheckValue("0109", "A");
        QVERIFY(!check.ok());
        QCOMPARE(check.refusal->reason, RefusalReason::NoEditor);
        QCOMPARE(RefusalMessage(*check.refusal), "0109 has no value editor");
    }

    void gbkHolds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("ASCII") << "abc 123" << true;
        QTest::newRow("Chinese") << "中文测试" << true;
        QTest::newRow("euro sign") << "€100" << true;
        QTest::newRow("beyond the BMP") << "a𠮷" << false;
        QTest::newRow("not in GBK") << "ẞ" << false;
        // The replacement character U+FFFD counts as not held by GBK.
        QTest::newRow("replacement character") << "a\uFFFD" << false;
        // 0xDC81 is a lone low surrogate; GbkHolds is expected to accept it together with the "a"
        // after it.
        QTest::newRow("a kept byte") << QString(QChar(0xDC81)) + "a" << true;
    }
    void gbkHolds()
    {
        QFETCH(QString, text);
        QFETCH(bool, holds);
        QCOMPARE(GbkHolds(text), holds);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestValueCheck)
#include "test_valuecheck.moc"
