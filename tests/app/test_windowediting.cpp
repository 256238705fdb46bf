/*
 * Loads the example files into a fresh window before each test and works the parameter table
 * (ListView1) through its in-place editors, the save action and the question raised when leaving
 * the tab with edits pending. Every test gets a new temporary directory with copies of the
 * examples and main.txt opened through N5, so edits and saved files never carry over. The window
 * uses dialogs_ for its dialogs throughout its life; cleanup destroys the window before init
 * replaces dialogs_ and the directory.
 */
#include "app/commstab.h"
#include "app/mainwindow.h"
#include "app/parameditorview.h"
#include "app/recordingdialogs.h"
#include "app/windowtesting.h"
#include "params/paramtable.h"
#include "support/examplefiles.h"
#include "support/sessiontestaccess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Returns the first row whose column-0 text equals the caption, or -1 when none does.
int rowOf(QTableView *view, const QString &caption)
{
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->model()->index(row, 0).data().toString() == caption)
            return row;
    return -1;
}
} // namespace

// The in-place editor, the write and save menu items and the tab-change question, clicked
// and typed through the window with the example files loaded.
class TestWindowEditing : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared before window_, so it is destroyed after the window that uses it.
    RecordingDialogs dialogs_;
    std::unique_ptr<MainWindow> window_;

    QTableView *table() { return find<QTableView>(*window_, "ListView1"); }
    // Both editors are looked up by object name among the children of the table's viewport.
    QLineEdit *editBox() { return table()->viewport()->findChild<QLineEdit *>("GEdit"); }
    QComboBox *list() { return table()->viewport()->findChild<QComboBox *>("GComboBox"); }
    // A failing QVERIFY2 here returns only from select, not from the calling test.
    void select(const QString &caption)
    {
        const int row = rowOf(table(), caption);
        QVERIFY2(row >= 0, qPrintable(caption));
        table()->selectRow(row);
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir_->path());
        QVERIFY(CopyExamples(QDir(dir_->path())));
        // Reset so that messages, errors, questions and answers from the previous test do not leak
        // in.
        dialogs_ = RecordingDialogs();
        dialogs_.fileToOpen = dir_->filePath("main.txt");
        window_ = std::make_unique<MainWindow>(dialogs_);
        window_->show();
        // N5 opens fileToOpen, main.txt; the loaded table has 13 rows, group rows included.
        find<QAction>(*window_, "N5")->trigger();
        QCOMPARE(table()->model()->rowCount(), 13);
    }
    void cleanup() { window_.reset(); }

    void theEditorFollowsTheSelectedRow()
    {
        // Selecting a plain value row shows the line edit, filled with the current value, exactly
        // over that row's DisplayValueColumn cell.
        select("0030");
        QVERIFY(editBox()->isVisible());
        QCOMPARE(editBox()->text(), QString("12345678"));
        const QRect cell = table()->visualRect(
            table()->model()->index(rowOf(table(), "0030"), ParamTable::DisplayValueColumn));
        QCOMPARE(editBox()->geometry(), cell);

        select("0040"); // a list row
        QVERIFY(list()->isVisible() && !editBox()->isVisible());
        QCOMPARE(list()->currentText(), QString("TCP Client"));

        table()->selectRow(0); // a group row
        QVERIFY(!list()->isVisible() && !editBox()->isVisible());
    }

    void theProtectedRowNeedsLevelTwo()
    {
        // AccessLevel is set directly through SessionTestAccess; at level 1, row 0091 opens no
        // editor.
        SessionTestAccess::state(window_->session()).AccessLevel = 1;
        select("0091");
        QVERIFY(!editBox()->isVisible());
        SessionTestAccess::state(window_->session()).AccessLevel = 2;
        // Moving to row 0 first makes the next select choose 0091 anew under level 2.
        table()->selectRow(0);
        select("0091");
        QVERIFY(editBox()->isVisible());
    }

    void typingMakesTheRowPendingWithItsNewBytes()
    {
        select("0030");
        editBox()->selectAll();
        // "12" replaces the value and is stored as its ASCII bytes 0x31 0x32, shown as HEX:3132.
        // The row joins the pending writes, and its caption turns blue (0, 0, 200).
        QTest::keyClicks(editBox(), "12");
        const int row = rowOf(table(), "0030");
        QCOMPARE(table()->model()->index(row, ParamTable::HexValueColumn).data().toString(),
                 QString("HEX:3132"));
        QCOMPARE(window_->session().pendingWrites(), QStringList{"0030"});
        QCOMPARE(table()->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 200));
    }

    void theMaskKeepsOutOtherCharacters()
    {
        select("0042"); // digits only
        editBox()->selectAll();
        // The mask rejects the letter, so of "8a1" only "81" remains.
        QTest::keyClicks(editBox(), "8a1");
        QCOMPARE(editBox()->text(), QString("81"));
    }

    void theListChangesOnlyWithTheMouse()
    {
        select("0040");
        // A key press neither moves the list off "TCP Client" nor queues a write.
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(list()->currentText(), QString("TCP Client"));
        QVERIFY(window_->session().pendingWrites().isEmpty());
    }

    void leavingATabWithPendingEditsAsks_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void leavingATabWithPendingEditsAsks()
    {
        QFETCH(bool, answer);
        dialogs_.answer = answer;
        select("0030");
        editBox()->selectAll();
        QTest::keyClicks(editBox(), "12");
        // Leaving the parameter tab with a pending edit raises the write question once, whatever
        // the answer.
        find<QTabWidget>(*window_, "PageControl1")->setCurrentIndex(1); // the transparent test
        QCOMPARE(dialogs_.questions, QStringList{"参数设置|您修改了参数，请问需要写入吗？"});
        // OK writes (no link: the message box), Cancel keeps the edit for the next change.
        QCOMPARE(window_->session().pendingWrites().isEmpty(), false);
        QCOMPARE(dialogs_.messages.contains("数据通道未打开，请先打开串口或建立TCP链接"), answer);
        // Going back to tab 0 raises the question a second time.
        find<QTabWidget>(*window_, "PageControl1")->setCurrentIndex(0);
        QCOMPARE(dialogs_.questions.size(), 2);
        QVERIFY(window_->session().pendingWrites().isEmpty()); // dropped on the parameter tab
    }

    void savingWritesTheValuesAndAFailureSaysSo()
    {
        dialogs_.fileToSave = dir_->filePath("saved.txt");
        find<QAction>(*window_, "ba1")->trigger();
        QVERIFY(QFile::exists(dialogs_.fileToSave));
        QVERIFY(dialogs_.errors.isEmpty());

        // A plain file named "folder" makes "folder/saved.txt" impossible to create, so the save
        // fails and the one error names that path.
        QFile blocker(dir_->filePath("folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        dialogs_.fileToSave = dir_->filePath("folder/saved.txt");
        find<QAction>(*window_, "ba1")->trigger();
        QCOMPARE(dialogs_.errors.size(), 1);
        QVERIFY(dialogs_.errors.first().contains("folder/saved.txt"));
    }

    // The values may go back into the loaded main file; the loaded script and extended file
    // are refused, also under another name.
    void savingOntoTheLoadedFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("main file") << "main.txt" << QString();
        QTest::newRow("script") << "script.js"
                                << "这是已调入的脚本文件，保存会把它覆盖";
        QTest::newRow("script through a link") << "script-link.js"
                                               << "这是已调入的脚本文件，保存会把它覆盖";
        QTest::newRow("extended file") << "ext.txt"
                                       << "这是已调入的扩展参数文件，保存会把它覆盖";
    }
    void savingOntoTheLoadedFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        // The link's relative target resolves inside the directory, so script-link.js reaches the
        // loaded script.js under another name.
        QVERIFY(QFile::link("script.js", dir_->filePath("script-link.js")));
        QFile file(dir_->filePath(target));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes before saving, kept to prove that a refused save leaves the file unchanged.
        const QByteArray before = file.readAll();
        file.close();

        dialogs_.fileToSave = dir_->filePath(target);
        find<QAction>(*window_, "ba1")->trigger();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An accepted save onto main.txt writes lines ending in CRLF; a refused one reports the
        // prefix, the path and the reason on a new line.
        if (refusal.isEmpty()) {
            QCOMPARE(dialogs_.errors, QStringList{});
            QVERIFY(file.readAll().contains("\r\n"));
        } else {
            QCOMPARE(dialogs_.errors,
                     QStringList{"参数文件没有保存：" + dialogs_.fileToSave + "\n" + refusal});
            QCOMPARE(file.readAll(), before);
        }
    }
};

QTEST_MAIN(TestWindowEditing)
#include "test_windowediting.moc"
