/*
 * Tests ParamEditor, which fills an editor for a table row and turns edits, list choices and
 * cancels into changes of the row and of the pending-writes list; it also tests the built-in
 * editor table and the key and length checks. Most tests build an EditorRig over the main table
 * and either append file rows through editRow or build the catalogue. They then call FillEditor
 * before EditTextChanged, EditKeyReleased, CommitListChoice or CancelEdit. The rig's state carries
 * AccessLevel, ActiveChannel and PendingWrites, which the editor reads and changes. Its ui
 * collects messages and script errors that the tests count.
 */
#include "paramrig.h"
#include "params/catalogue.h"
#include "params/editorlogic.h"
#include "params/scriptcodec.h"

#include <QColor>
#include <QTest>

// QFETCH needs these registered as metatypes to carry EditorKind and ParamRow in data columns.
Q_DECLARE_METATYPE(EditorKind)
Q_DECLARE_METATYPE(ParamRow)

static ParamRow editRow(const QString &caption, const QString &onList, const QString &onGet,
                        const QString &onSet, const QString &hexValue = "HEX:4142",
                        const QString &display = "AB")
{
    // editRow adds OnSet and the raw value to a fileRow; the defaults pair HEX:4142 with the text
    // AB, which is what GetStr() shows for it in these tests.
    ParamRow row = fileRow(caption, onList, onGet, display);
    row.OnSet = onSet;
    row.HexValue = hexValue;
    return row;
}

// A rig with the main table current and an editor over it.
struct EditorRig : ParamRig {
    // Members are built after the base, so ex and tables exist when the editor takes them;
    // mainCurrent() then makes the main table the one the editor works on.
    ParamEditor editor{ex, tables};
    EditorRig() { mainCurrent(); }
    const ParamRow &row(int at) const { return tables.main.row(at); }
};

class TestEditorLogic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void builtinEditors_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QStringList>("items");
        // Each row gives the built-in fill for a parameter id: its kind, byte limit, key mask and
        // list items; list rows carry no limit or mask.
        QTest::newRow("0030 id") << 0x30 << EditorKind::EditBox << 8 << "" << QStringList{};
        QTest::newRow("0041 address") << 0x41 << EditorKind::EditBox << 32 << "" << QStringList{};
        QTest::newRow("0035 IPv4") << 0x35 << EditorKind::EditBox << 15 << "0123456789." << QStringList{};
        QTest::newRow("0048 word") << 0x48 << EditorKind::EditBox << 5 << "0123456789" << QStringList{};
        QTest::newRow("004F hex") << 0x4F << EditorKind::EditBox << 30 << "0123456789ABCDEF" << QStringList{};
        QTest::newRow("005F byte") << 0x5F << EditorKind::EditBox << 3 << "0123456789" << QStringList{};
        QTest::newRow("0008 seconds") << 0x08 << EditorKind::EditBox << 4 << "0123456789" << QStringList{};
        QTest::newRow("0047 switch") << 0x47 << EditorKind::List << 0 << "" << QStringList{"开", "关"};
        QTest::newRow("0049 heartbeat")
            << 0x49 << EditorKind::List << 0 << ""
            << QStringList{"无心跳包", "有心跳包，中心不应答", "有心跳包，中心应答"};
        // 0x0140 gets the same items as the 0040 row, so the id's low byte chooses the editor.
        QTest::newRow("low byte chooses") << 0x0140 << EditorKind::List << 0 << ""
                                          << QStringList{"TCP-HUX", "UDP-HUX", "TCP Client", "UDP Master"};
        // An id outside the catalogue gets kind None with no limit, mask or items.
        QTest::newRow("not in the catalogue") << 0x99 << EditorKind::None << 0 << "" << QStringList{};
    }
    void builtinEditors()
    {
        QFETCH(int, id);
        QFETCH(EditorKind, kind);
        QFETCH(int, maxLength);
        QFETCH(QString, allowed);
        QFETCH(QStringList, items);
        const EditorFill fill = BuiltinEditor(quint16(id));
        QCOMPARE(fill.kind, kind);
        QCOMPARE(fill.maxLength, maxLength);
        QCOMPARE(fill.allowedChars, allowed);
        QCOMPARE(fill.items, items);
    }

    // Every catalogue parameter has its editor; 0006 and the baud rates are lists.
    void everyCatalogueRowHasAnEditor()
    {
        // Each catalogue entry must get a kind other than None; a failing entry is named by its
        // caption in the message.
        for (const CatalogueEntry &entry : Catalogue())
            QVERIFY2(BuiltinEditor(entry.id).kind != EditorKind::None, qPrintable(CaptionOf(entry.id)));
        QCOMPARE(BuiltinEditor(0x0006).items.size(), 11);
        // 0007 and 0045 share one list, of 12 items.
        QCOMPARE(BuiltinEditor(0x0007).items, BuiltinEditor(0x0045).items);
        QCOMPARE(BuiltinEditor(0x0045).items.size(), 12);
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<bool>("passes");
        const QString hexSet = "0123456789ABCDEF";
        QTest::newRow("upper-case hex") << hexSet << QChar('A') << true;
        QTest::newRow("lower-case hex refused") << hexSet << QChar('a') << false;
        // Backspace, character 8, passes even though the mask lacks it, while other control
        // characters do not.
        QTest::newRow("backspace always") << hexSet << QChar(8) << true;
        QTest::newRow("other control characters refused") << hexSet << QChar(0x16) << false;
        // An empty set lets any character through.
        QTest::newRow("any without a set") << QString() << QChar(u'中') << true;
    }
    void keyFilter()
    {
        QFETCH(QString, allowed);
        QFETCH(QChar, typed);
        QFETCH(bool, passes);
        QCOMPARE(KeyAllowed(allowed, typed), passes);
    }

    void lengthCountsGbkBytes()
    {
        // 0 means no limit; each Chinese character counts two bytes, so 中文 needs 4 and fails a
        // limit of 3.
        QVERIFY(FitsMaxLength(0, QString(500, 'x')));
        QVERIFY(FitsMaxLength(4, "中文"));
        QVERIFY(!FitsMaxLength(3, "中文"));
        QVERIFY(FitsMaxLength(3, "abc"));
    }

    // Rows that get no editor, and selections that change nothing.
    void noEditor()
    {
        EditorRig rig;
        // A row with an empty caption is a group row: FillEditor returns a fill of kind None for
        // it, not an empty result.
        rig.tables.main.append(fileRow("", "", ""));
        rig.tables.main.append(editRow("0091", "", "GetStr()", "SetStr()"));
        const std::optional<EditorFill> group = rig.editor.FillEditor(0);
        QVERIFY(group && group->kind == EditorKind::None);

        // The 0091 row gets an edit box only at access level 2; at level 1 its fill is None.
        rig.state.AccessLevel = 1;
        QCOMPARE(rig.editor.FillEditor(1)->kind, EditorKind::None);
        rig.state.AccessLevel = 2;
        QCOMPARE(rig.editor.FillEditor(1)->kind, EditorKind::EditBox);

        // Row 2 does not exist, so FillEditor returns nothing and fill() still holds the edit box
        // from row 1.
        QVERIFY(!rig.editor.FillEditor(2)); // no such row: the editor stays
        QCOMPARE(rig.editor.fill().kind, EditorKind::EditBox);

        rig.state.ActiveChannel = -1; // no current table
        // With no current table FillEditor still returns a fill, of kind None.
        QCOMPARE(rig.editor.FillEditor(0)->kind, EditorKind::None);
    }

    // File rows: the list's items and selection, and the edit box's limits from OnList.
    void fileRowFills_data()
    {
        QTest::addColumn<ParamRow>("row");
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Items 开, 关, 开 with hex values 01, 00, 02, so the name 开 appears twice with different
        // values.
        const QString twice = R"([["开","关","开"],["01","00","02"]])";
        // HEX:02 is the hex of item 2 only, so that item is selected and its name becomes the
        // text.
        QTest::newRow("list, last match selected")
            << editRow("0101", twice, "", "", "HEX:02") << EditorKind::List << 0 << ""
            << QStringList{"开", "关", "开"} << 2 << "开"
            << "";
        // HEX:00 selects item 1, but a working OnGet supplies the shown text, here on.
        QTest::newRow("list, OnGet's text")
            << editRow("0101", twice, "'on'", "", "HEX:00") << EditorKind::List << 0 << ""
            << QStringList{"开", "关", "开"} << 1 << "on"
            << "";
        // A value none of the items has: the list shows the row's text, as the table does.
        QTest::newRow("list, no match") << editRow("0101", twice, "", "", "HEX:05", "05") << EditorKind::List
                                        << 0 << "" << QStringList{"开", "关", "开"} << -1 << "05"
                                        << "";
        // OnGet fails: one script error is reported and the text falls back to the matched item, 开
        // at index 0 for HEX:01.
        QTest::newRow("list, OnGet fails")
            << editRow("0101", twice, "nosuch()", "", "HEX:01") << EditorKind::List << 0 << ""
            << QStringList{"开", "关", "开"} << 0 << "开"
            << "script";
        // An OnList that does not parse is reported once as a message, and the row falls back to
        // an edit box with limit 0 and the GetStr text.
        QTest::newRow("broken list gets an edit box")
            << editRow("0101", "[[bad", "GetStr()", "") << EditorKind::EditBox << 0 << "" << QStringList{}
            << -1 << "AB"
            << "message";
        // Without an OnList the edit box gets a limit of 199 bytes; an OnList that sets only a
        // mask leaves the limit at 0, as the Mask only row shows.
        QTest::newRow("no OnList") << editRow("0101", "", "GetStr()", "SetStr()") << EditorKind::EditBox
                                   << 199 << "" << QStringList{} << -1 << "AB"
                                   << "";
        // Length=5; sets the byte limit; the text is what GetFloat() makes of the raw value.
        QTest::newRow("Length only") << editRow("0101", "Length=5;", "GetFloat()", "", "HEX:4120")
                                     << EditorKind::EditBox << 5 << "" << QStringList{} << -1 << "10.000"
                                     << "";
        QTest::newRow("Mask only") << editRow("0101", "Mask='0123456789';", "HexToWord()", "", "HEX:0102")
                                   << EditorKind::EditBox << 0 << "0123456789" << QStringList{} << -1 << "258"
                                   << "";
        // A text of 32767 characters still gets an edit box; one more and the row gets kind None
        // with an empty text.
        QTest::newRow("longest value an edit box holds")
            << editRow("0101", "", "'x'.repeat(32767)", "", "HEX:41") << EditorKind::EditBox << 199 << ""
            << QStringList{} << -1 << QString(32767, 'x') << "";
        QTest::newRow("value too long for an edit box: no editor")
            << editRow("0101", "", "'x'.repeat(32768)", "", "HEX:41") << EditorKind::None << 0 << ""
            << QStringList{} << -1 << ""
            << "";
        // An empty raw value gives an empty text and reports nothing.
        QTest::newRow("no value, no text") << editRow("0101", "", "GetStr()", "", "HEX:")
                                           << EditorKind::EditBox << 199 << "" << QStringList{} << -1 << ""
                                           << "";
    }
    void fileRowFills()
    {
        QFETCH(ParamRow, row);
        QFETCH(EditorKind, kind);
        QFETCH(int, maxLength);
        QFETCH(QString, allowed);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(QString, message);
        EditorRig rig;
        rig.tables.main.append(row);
        const EditorFill fill = *rig.editor.FillEditor(0);
        QCOMPARE(fill.kind, kind);
        QCOMPARE(fill.maxLength, maxLength);
        QCOMPARE(fill.allowedChars, allowed);
        QCOMPARE(fill.items, items);
        QCOMPARE(fill.selectedItem, selected);
        QCOMPARE(fill.text, text);
        // The message column names the counter that must hold one entry: ui.messages for message,
        // ui.scriptErrors for script, neither when empty.
        QCOMPARE(rig.ui.messages.size(), message == "message" ? 1 : 0);
        QCOMPARE(rig.ui.scriptErrors.size(), message == "script" ? 1 : 0);
    }

    // A built-in list shows the value last read, chosen when it is one of the items.
    void builtinListShowsTheReadValue_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("selected");
        // 76800 is not among 0045's items, so nothing is selected, but the text still shows it.
        QTest::newRow("a rate the list lacks") << "0045"
                                               << "76800" << -1;
        QTest::newRow("an item") << "0040"
                                 << "TCP Client" << 2;
        // The read text differs from each of 0049's items, so nothing is selected and the text is
        // the read one.
        QTest::newRow("as decoding words it") << "0049"
                                              << "有心跳，中心无应答" << -1;
    }
    void builtinListShowsTheReadValue()
    {
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(int, selected);
        EditorRig rig;
        BuildCatalogue(rig.tables.main, rig.state);
        const int at = rig.tables.main.findForDecode(caption);
        // Sets the row's shown text and kept bytes, here the text's UTF-8; FillEditor must show
        // that text.
        rig.tables.main.setBuiltinValue(at, value, value.toUtf8());
        const EditorFill fill = *rig.editor.FillEditor(at);
        QCOMPARE(fill.kind, EditorKind::List);
        QCOMPARE(fill.selectedItem, selected);
        QCOMPARE(fill.text, value);
    }

    // Escape puts back the values and the pending mark the row had when the editor was filled.
    void cancellingRestoresTheRow_data()
    {
        QTest::addColumn<bool>("pendingBefore");
        QTest::newRow("not pending before") << false;
        QTest::newRow("pending before") << true;
    }
    void cancellingRestoresTheRow()
    {
        QFETCH(bool, pendingBefore);
        EditorRig rig;
        rig.tables.main.append(editRow("0101", "", "GetStr()", "SetStr()"));
        if (pendingBefore)
            rig.state.PendingWrites = {"0101"};
        rig.editor.FillEditor(0);
        rig.editor.EditTextChanged(0, "AB"); // the fill
        // The fill's notification was absorbed by the call before, so XYZ counts as an edit; the
        // key release converts it to the bytes of XYZ.
        rig.editor.EditTextChanged(0, "XYZ");
        rig.editor.EditKeyReleased(0, "XYZ");
        QCOMPARE(rig.row(0).HexValue, "HEX:58595A");

        // CancelEdit returns true for the row the editor was filled for and puts back HexValue,
        // DisplayValue and the pending mark as they stood at FillEditor.
        QVERIFY(rig.editor.CancelEdit(0));
        QCOMPARE(rig.row(0).HexValue, "HEX:4142");
        QCOMPARE(rig.row(0).DisplayValue, "AB");
        QCOMPARE(rig.state.PendingWrites, pendingBefore ? QStringList{"0101"} : QStringList{});
        // A pending row's value column is drawn in QColor(0, 0, 200); the color must follow the
        // restored mark in both rows.
        QCOMPARE(rig.tables.main.data(rig.tables.main.index(0, 1), Qt::ForegroundRole).value<QColor>() ==
                     QColor(0, 0, 200),
                 pendingBefore);
    }

    // A built-in row gets back its read bytes; a row the editor was not filled for is left.
    void cancellingABuiltinRowAndAnotherRow()
    {
        EditorRig rig;
        BuildCatalogue(rig.tables.main, rig.state);
        const int at = rig.tables.main.findForDecode("0049");
        const int other = rig.tables.main.findForDecode("0030");
        // The read text is paired with byte 01 as the row's kept bytes.
        rig.tables.main.setBuiltinValue(at, "有心跳，中心无应答", hex("01"));
        rig.editor.FillEditor(at);
        rig.editor.CommitListChoice(at, "无心跳包");
        // other was never filled, so CancelEdit refuses it, and the choice on the filled row
        // stays.
        QVERIFY(!rig.editor.CancelEdit(other));
        QCOMPARE(rig.row(at).DisplayValue, "无心跳包");
        // Cancelling the filled row puts back the read text and its kept bytes and drops the
        // pending mark the choice made.
        QVERIFY(rig.editor.CancelEdit(at));
        QCOMPARE(rig.row(at).DisplayValue, "有心跳，中心无应答");
        QCOMPARE(rig.row(at).KeptBytes, hex("01"));
        QVERIFY(rig.state.PendingWrites.isEmpty());
    }

    // Typing into a SetStr row converts every change at once and marks the row pending.
    void typingConvertsAndMarksPending()
    {
        EditorRig rig;
        rig.tables.main.append(editRow("0101", "", "GetStr()", "SetStr()", "HEX:", ""));
        rig.editor.FillEditor(0);
        rig.editor.EditTextChanged(0, "1");
        rig.editor.EditKeyReleased(0, "1");
        rig.editor.EditTextChanged(0, "12");
        rig.editor.EditKeyReleased(0, "12");
        // After the last key the row holds the bytes of 12, and DisplayValue follows the typed
        // text.
        QCOMPARE(rig.row(0).HexValue, "HEX:3132");
        QCOMPARE(rig.row(0).DisplayValue, "12");
        QCOMPARE(rig.state.PendingWrites, QStringList{"0101"});
        QCOMPARE(rig.tables.main.data(rig.tables.main.index(0, 1), Qt::ForegroundRole).value<QColor>(),
                 QColor(0, 0, 200));
    }

    // A key that changes nothing (Shift) still marks the row pending, and leaves its bytes.
    void keyWithoutChangeMarksPending()
    {
        EditorRig rig;
        // The shown text is GetStrText of the raw bytes, so the fill places the same text the row
        // shows.
        rig.tables.main.append(
            editRow("0101", "", "GetStr()", "SetStr()", "HEX:4180", GetStrText(hex("4180"))));
        const EditorFill fill = *rig.editor.FillEditor(0);
        rig.editor.EditTextChanged(0, fill.text); // the fill placing its text is no edit
        QVERIFY(rig.state.PendingWrites.isEmpty());
        // The key release marks the row pending although the text matches the fill, and the bytes
        // stay 4180 rather than being taken again from the text.
        rig.editor.EditKeyReleased(0, fill.text);
        QCOMPARE(rig.state.PendingWrites, QStringList{"0101"});
        QCOMPARE(rig.row(0).HexValue, "HEX:4180");
    }

    // The fill's own change notification is absorbed once; a fill that places the text the
    // box already shows causes none, so the user's next change is an edit.
    void fillingEditorAbsorbsOnlyTheFill()
    {
        EditorRig rig;
        rig.tables.main.append(editRow("0101", "", "GetStr()", "SetStr()"));
        rig.tables.main.append(editRow("0102", "", "GetStr()", "SetStr()"));
        QVERIFY(rig.editor.FillEditor(0));
        // FillingEditor stays true from the fill until its own EditTextChanged arrives; that call
        // clears it and makes nothing pending.
        QVERIFY(rig.editor.FillingEditor());
        rig.editor.EditTextChanged(0, "AB");
        QVERIFY(!rig.editor.FillingEditor());
        QVERIFY(rig.state.PendingWrites.isEmpty());

        rig.editor.FillEditor(1); // the same text: no notification will come
        // Both rows show AB, so filling row 1 sets no absorb flag; the next change converts at
        // once, without a key release.
        QVERIFY(!rig.editor.FillingEditor());
        rig.editor.EditTextChanged(1, "ABC");
        QCOMPARE(rig.row(1).HexValue, "HEX:414243");
    }

    // A text that is no number changes nothing; the row keeps the last number's value.
    void setFloatKeepsTheLastNumber()
    {
        EditorRig rig;
        rig.tables.main.append(editRow("0101", "", "GetFloat()", "SetFloat()", "HEX:", ""));
        // No FillEditor comes first; each key release alone tries SetFloat, and since 1.2. and
        // 1.2.3 are no numbers, the bytes and text of 1.2 remain.
        for (const char *text : {"1", "1.", "1.2", "1.2.", "1.2.3"})
            rig.editor.EditKeyReleased(0, text);
        QCOMPARE(rig.row(0).HexValue, "HEX:3F99999A");
        QCOMPARE(rig.row(0).DisplayValue, "1.2");
        QCOMPARE(rig.state.PendingWrites, QStringList{"0101"});
    }

    // List choices: the later of two equal names wins; a short hex list is reported and the
    // matches before it stay.
    void listChoice()
    {
        EditorRig rig;
        rig.tables.main.append(editRow("0101", R"([["开","关","开"],["01","00","02"]])", "", ""));
        rig.tables.main.append(editRow("0102", R"([["开","关","开"],["01"]])", "", ""));
        // 开 is both item 0 and item 2; the later one's hex, 02, is written.
        rig.editor.CommitListChoice(0, "开");
        QCOMPARE(rig.row(0).HexValue, "HEX:02");
        QCOMPARE(rig.row(0).DisplayValue, "开");
        // Row 1 has hex only for item 0: the later 开 finds none, one message is reported, and the
        // earlier match's 01 stays.
        rig.editor.CommitListChoice(1, "开");
        QCOMPARE(rig.row(1).HexValue, "HEX:01");
        QCOMPARE(rig.ui.messages.size(), 1);
        // Both rows are pending, in the order they were committed.
        QCOMPARE(rig.state.PendingWrites, (QStringList{"0101", "0102"}));
    }

    // A built-in row keeps the typed text for the write and lets go of the read bytes; the
    // same text again keeps them.
    void builtinCommitKeepsTheText()
    {
        EditorRig rig;
        BuildCatalogue(rig.tables.main, rig.state);
        const int at = rig.tables.main.findForDecode("0049");
        rig.tables.main.setBuiltinValue(at, "有心跳，中心无应答", hex("01"));
        // Choosing the text already read keeps the read bytes.
        rig.editor.CommitListChoice(at, "有心跳，中心无应答");
        QCOMPARE(rig.row(at).KeptBytes, hex("01"));
        // A different choice becomes the display text and clears KeptBytes.
        rig.editor.CommitListChoice(at, "无心跳包");
        QCOMPARE(rig.row(at).DisplayValue, "无心跳包");
        QVERIFY(!rig.row(at).KeptBytes);
        QCOMPARE(rig.state.PendingWrites, QStringList{"0049"});
    }

    // A commit counts only from the control the row's editor is: an edit-box text for a list
    // row (the box left over from the row before) or a list choice for an edit-box row changes
    // nothing and makes nothing pending; the matching control still commits.
    void aCommitFromTheOtherControlChangesNothing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("builtin");
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Columns: caption, whether rows come from the catalogue or from the two file rows below,
        // whether the text arrives as a list choice or as typing, and whether it must be taken.
        QTest::newRow("edit text into a file list row") << "0040" << false << false << "7777" << false;
        // Even an empty edit text leaves a list row unchanged and not pending.
        QTest::newRow("empty edit text into a file list row") << "0040" << false << false << "" << false;
        QTest::newRow("list choice into a file edit-box row")
            << "0042" << false << true << "TCP-HUX" << false;
        QTest::newRow("edit text into a built-in list row") << "0047" << true << false << "7777" << false;
        QTest::newRow("list choice into a built-in edit-box row") << "0048" << true << true << "开" << false;
        QTest::newRow("list choice into a file list row") << "0040" << false << true << "TCP-HUX" << true;
        QTest::newRow("edit text into a file edit-box row") << "0042" << false << false << "7777" << true;
        QTest::newRow("list choice into a built-in list row") << "0047" << true << true << "关" << true;
        QTest::newRow("edit text into a built-in edit-box row") << "0048" << true << false << "7777" << true;
    }
    void aCommitFromTheOtherControlChangesNothing()
    {
        QFETCH(QString, caption);
        QFETCH(bool, builtin);
        QFETCH(bool, fromList);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        EditorRig rig;
        if (builtin) {
            BuildCatalogue(rig.tables.main, rig.state);
        } else {
            // 0040 is a file list row showing TCP Client; 0042 is an edit box limited to 5 by its
            // OnList.
            rig.tables.main.append(
                editRow("0040", R"([["TCP-HUX","TCP Client"],["08","01"]])", "", "", "HEX:01", "TCP Client"));
            rig.tables.main.append(
                editRow("0042", "Length=5", "GetStr()", "SetStr()", "HEX:38303830", "8080"));
        }
        const int at = rig.tables.main.findForDecode(caption);
        const ParamRow before = rig.row(at);
        if (fromList) {
            rig.editor.CommitListChoice(at, text);
        } else {
            // Typing is a text change then a key release; no FillEditor precedes either.
            rig.editor.EditTextChanged(at, text);
            rig.editor.EditKeyReleased(at, text);
        }
        // Taken means both a pending mark and a new display text; a refused commit must also leave
        // the raw value.
        QCOMPARE(rig.state.PendingWrites.contains(caption), taken);
        QCOMPARE(rig.row(at).DisplayValue != before.DisplayValue, taken);
        if (!taken)
            QCOMPARE(rig.row(at).HexValue, before.HexValue);
    }

    // No row selected, a group row or the protected row: nothing is made pending.
    void commitsNeedAnEditableRow()
    {
        EditorRig rig;
        rig.tables.main.append(fileRow("", "", ""));
        rig.tables.main.append(editRow("0091", "", "GetStr()", "SetStr()"));
        // Index -1 means no row is selected.
        rig.editor.EditKeyReleased(-1, "x");
        rig.editor.EditKeyReleased(0, "x");
        // Row 1 is 0091, which noEditor shows needs access level 2; at the rig's level neither a
        // key release nor a choice commits to it.
        rig.editor.EditKeyReleased(1, "x");
        rig.editor.CommitListChoice(1, "x");
        QVERIFY(rig.state.PendingWrites.isEmpty());
        QCOMPARE(rig.row(1).HexValue, "HEX:4142");
    }
};

QTEST_GUILESS_MAIN(TestEditorLogic)
#include "test_editorlogic.moc"
