/*
 * Drives the edit box's input rules through two data-driven checks. InsertIntoEditBox judges a
 * text inserted at a position over a removed stretch, and TakeEditBoxChange judges a
 * before-and-after pair by the stretch that changed. Both take their limits from an EditorFill
 * made by box(). Both return an empty optional when the change is refused, which the checks
 * compare as the Refused text so one column covers both outcomes. The cursor is checked only when
 * a text was taken.
 */
#include "params/editboxinput.h"
#include "params/editorlogic.h"

#include <QTest>

namespace
{
// Only kind, maxLength and allowedChars are set; an empty allowed set means no mask, and a
// maxLength of 0 means no limit, as the no limit row shows.
EditorFill box(int maxLength, const QString &allowed = {})
{
    EditorFill fill;
    fill.kind = EditorKind::EditBox;
    fill.maxLength = maxLength;
    fill.allowedChars = allowed;
    return fill;
}
const QString HexSet = "0123456789ABCDEF";
// The expected text for a refused change; the checks compare an empty result as this text.
const QString Refused = "<refused>";
} // namespace

// Text entering the edit box by any way meets the mask and the length in GBK bytes.
class TestEditBoxInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertion_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("after"); // Refused: the box keeps its text
        QTest::addColumn<int>("cursor");

        // x, y, z and ! are outside the mask, so only 1 and B go in at position 2, giving A11B
        // with the cursor after them at 4.
        QTest::newRow("a pasted text is filtered to the mask") << 30 << HexSet << "A1" << 2 << 0 << "x1yBz!"
                                                               << "A11B" << 4;
        QTest::newRow("nothing of it in the mask: refused whole")
            << 30 << HexSet << "A1" << 2 << 0 << "xyz!" << Refused << 0;
        // Position 0 with 2 removed would delete A1, but g is refused, so the whole change is
        // dropped and the selected text stays.
        QTest::newRow("a refused key leaves the selection")
            << 30 << HexSet << "A1" << 0 << 2 << "g" << Refused << 0;
        QTest::newRow("cut at the length") << 8 << ""
                                           << "" << 0 << 0 << "abcdefghijklmnopqrstuvwxyz"
                                           << "abcdefgh" << 8;
        // 123456 already holds 6 of the 8 bytes, so only ab of abcdef fits at position 3, and the
        // cursor lands at 3 + 2 = 5.
        QTest::newRow("the length counts the text kept around it") << 8 << ""
                                                                   << "123456" << 3 << 0 << "abcdef"
                                                                   << "123ab456" << 5;
        // Removing 23 leaves 14, two bytes, so two of abc fit: 1ab4 with the cursor at 3.
        QTest::newRow("a selection makes room") << 4 << ""
                                                << "1234" << 1 << 2 << "abc"
                                                << "1ab4" << 3;
        QTest::newRow("a full box refuses more") << 4 << ""
                                                 << "1234" << 4 << 0 << "5" << Refused << 0;
        // ab uses 2 of 5 bytes and 中 takes two more; 文 would need 2 with only 1 left, so it and 字
        // are dropped. The cursor counts characters, 3, not bytes.
        QTest::newRow("two bytes a Chinese character") << 5 << ""
                                                       << "ab" << 2 << 0 << "中文字"
                                                       << "ab中" << 3;
        // One byte is left and 中 needs two; the character is not split, so nothing goes in and the
        // change is refused.
        QTest::newRow("a character that does not fit whole is left out")
            << 4 << ""
            << "abc" << 3 << 0 << "中" << Refused << 0;
        QTest::newRow("no limit") << 0 << ""
                                  << "" << 0 << 0 << QString(500, 'x') << QString(500, 'x') << 500;
        QTest::newRow("the mask is case-sensitive") << 30 << HexSet << "" << 0 << 0 << "aAbB"
                                                    << "AB" << 2;
        QTest::newRow("control characters are no mask characters")
            << 30 << HexSet << "" << 0 << 0 << QString("A\tB\b") + QChar(0x16) + "C"
            << "ABC" << 3;
        // Even with no mask and room to spare, a lone backspace is refused rather than inserted.
        QTest::newRow("a backspace character is never text") << 10 << ""
                                                             << "" << 0 << 0 << "\b" << Refused << 0;
        // ab lies outside HexSet yet stays; only the inserted CD is judged against the mask.
        QTest::newRow("what the box showed stays, even out of the mask")
            << 5 << HexSet << "ab" << 2 << 0 << "CD"
            << "abCD" << 4;
        // The result aef is three characters over a limit of 2, yet a change that only removes is
        // taken, with the cursor at the removal point.
        QTest::newRow("removing is always taken") << 2 << HexSet << "abcdef" << 1 << 3 << ""
                                                  << "aef" << 1;
        // The surrogate pair stays whole within the 3-byte limit; the cursor of 4 counts UTF-16
        // units, the pair being two of them.
        QTest::newRow("a character beyond the BMP is not split")
            << 3 << ""
            << "" << 0 << 0 << QString::fromUtf8("a\U0001F600b") << QString::fromUtf8("a\U0001F600b") << 4;
        // Position 9 and length 9 reach past the two-character text and are bounded to its end, so
        // c is appended with the cursor at 3.
        QTest::newRow("positions out of range are bounded") << 0 << ""
                                                            << "ab" << 9 << 9 << "c"
                                                            << "abc" << 3;
    }
    void insertion()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, allowed);
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        const std::optional<EditBoxText> result =
            InsertIntoEditBox(box(maxLength, allowed), before, at, removed, inserted);
        QCOMPARE(result ? result->text : Refused, after);
        if (result)
            QCOMPARE(result->cursor, cursor);
    }

    // The box's text before and after a change: the changed stretch is what is judged.
    void change_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("takenCursor");

        QTest::newRow("a typed key in the mask") << 30 << HexSet << "A1"
                                                 << "A1F" << 3 << "A1F" << 3;
        QTest::newRow("a typed key outside it") << 30 << HexSet << "A1"
                                                << "A1g" << 3 << Refused << 0;
        // The shared A and 1 bound the change, so x!B is the inserted stretch; filtering leaves
        // only B, giving AB1 and a cursor of 2, just after B.
        QTest::newRow("a paste in the middle") << 30 << HexSet << "A1"
                                               << "Ax!B1" << 4 << "AB1" << 2;
        // Around the shared 1 and 8, 234567 was replaced by abcdefghij; the kept 18 leaves 6
        // bytes, so abcdef goes in and the cursor ends at 7.
        QTest::newRow("a paste over a selection") << 8 << ""
                                                  << "12345678"
                                                  << "1abcdefghij8" << 11 << "1abcdef8" << 7;
        // Either a could be the new one; with the cursor at 3 the inserted a is the last, and the
        // text fits the limit of 3.
        QTest::newRow("an equal neighbour is no problem") << 3 << ""
                                                          << "aa"
                                                          << "aaa" << 3 << "aaa" << 3;
        // A change that only removes is taken even though x and z lie outside the mask.
        QTest::newRow("deleting") << 3 << HexSet << "xyz"
                                  << "xz" << 1 << "xz" << 1;
        QTest::newRow("unchanged") << 3 << HexSet << "xyz"
                                   << "xyz" << 2 << "xyz" << 2;
        // No shared start or end, so all of 123456 is the inserted stretch over the removed ab,
        // cut to four bytes with the cursor after them.
        QTest::newRow("a whole new text, cut") << 4 << ""
                                               << "ab"
                                               << "123456" << 6 << "1234" << 4;
    }
    void change()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, allowed);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QFETCH(QString, taken);
        QFETCH(int, takenCursor);
        const std::optional<EditBoxText> result =
            TakeEditBoxChange(box(maxLength, allowed), before, after, cursor);
        QCOMPARE(result ? result->text : Refused, taken);
        if (result)
            QCOMPARE(result->cursor, takenCursor);
    }
};

QTEST_GUILESS_MAIN(TestEditBoxInput)
#include "test_editboxinput.moc"
