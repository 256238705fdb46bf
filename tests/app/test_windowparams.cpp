/*
 * Drives MainWindow through its menu actions and controls, found by object name, with
 * RecordingDialogs standing in for every dialog, so each test can read what would have been asked,
 * shown or chosen. Before each test, init gives it a fresh temporary folder holding the example
 * definition files and makes that folder current. Relative paths such as lastfile.log and main.txt
 * therefore resolve inside it.
 */
#include "app/choicecombo.h"
#include "app/commstab.h"
#include "app/controltab.h"
#include "app/extendedtab.h"
#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/ptydevice.h"
#include "app/recordingdialogs.h"
#include "app/windowtesting.h"
#include "protocol/frame.h"
#include "support/examplefiles.h"
#include "support/sessiontestaccess.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The value that row 0030 of the example main.txt holds before any device read.
const QString MainRow0030Value = QStringLiteral("12345678");

QString modelText(QTableView *view, int row, int column)
{
    // Reads the display text through the model. An invalid index, as for row -1, gives an empty
    // string, so a missing row fails the comparison instead of crashing.
    return view->model()->index(row, column).data().toString();
}

// Returns the first row whose column 0 equals the caption, or -1 when no row does.
int rowOf(QTableView *view, const QString &caption)
{
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (modelText(view, row, 0) == caption)
            return row;
    return -1;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so the comparisons fail cleanly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Definition files, reading and the access field, clicked through the window with the
// example files beside it.
class TestWindowParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Each test gets a new folder; replacing the pointer deletes the previous test's folder.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QDir::setCurrent(dir_->path());
        QVERIFY(CopyExamples(QDir(dir_->path())));
    }

    void loadingFromTheMenuFillsTheWindow()
    {
        RecordingDialogs dialogs;
        dialogs.fileToOpen = dir_->filePath("main.txt");
        MainWindow window(dialogs);
        window.show();
        // N5 opens whatever file RecordingDialogs offers, here the example main.txt.
        find<QAction>(window, "N5")->trigger();

        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("参数配置程序 示例DTU"));
        QTableView *table = find<QTableView>(window, "ListView1");
        QCOMPARE(table->model()->rowCount(), 13);
        const int row = rowOf(table, "0030");
        QVERIFY(row >= 0);
        QCOMPARE(modelText(table, row, 3), MainRow0030Value);
        QVERIFY(table->isColumnHidden(2)); // the hex value column has no width
        QVERIFY(!table->isColumnHidden(1));

        QCOMPARE(find<QComboBox>(window, "Edit1")->currentText(), QStringLiteral("/tmp/dtusim"));
        QCOMPARE(find<ChoiceCombo>(window, "ComboBox1")->currentText(), QStringLiteral("57600"));
        QVERIFY(find<QGroupBox>(window, "GroupBox16")->isVisible());
        QCOMPARE(find<QLineEdit>(window, "Edit8")->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(find<QPushButton>(window, "Button6")->isHidden()); // signal read only without the TCP group
        QVERIFY(
            find<QTabWidget>(window, "PageControl1")
                ->isTabVisible(
                    find<QTabWidget>(window, "PageControl1")->indexOf(find<QWidget>(window, "TabSheet5"))));
        QCOMPARE(find<QTableView>(window, "ListView2")->model()->rowCount(), 5);
        // Loading records the opened path in lastfile.log, the file start-up reads back.
        QCOMPARE(readFile("lastfile.log").trimmed(), dialogs.fileToOpen.toLocal8Bit());
    }

    void aBrokenFileFromTheMenuIsExplained()
    {
        QFile broken(dir_->filePath("broken.txt"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Truncated JSON, so parsing fails and exactly one error is reported.
        broken.write("{ \"Title\": ");
        broken.close();
        RecordingDialogs dialogs;
        dialogs.fileToOpen = broken.fileName();
        MainWindow window(dialogs);
        find<QAction>(window, "N5")->trigger();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains("broken.txt"));
        QCOMPARE(find<QTableView>(window, "ListView1")->model()->rowCount(), 0);
        // A failed load leaves the window empty: no rows and no title.
        QVERIFY(window.windowTitle().isEmpty());
    }

    void theLastFileIsReloadedSilentlyAtStartUp()
    {
        {
            QFile log("lastfile.log");
            QVERIFY(log.open(QIODevice::WriteOnly));
            // The inner scope closes the file, so its contents are written before the window reads
            // it.
            log.write(dir_->filePath("main.txt").toLocal8Bit());
        }
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        // QTRY_COMPARE is used because the reload is checked by polling after construction, not
        // right away.
        QTRY_COMPARE(find<QTableView>(window, "ListView1")->model()->rowCount(), 13);
        QCOMPARE(window.windowTitle(), QStringLiteral("参数配置程序 示例DTU"));

        // A path that has gone away: nothing loads and nothing is said.
        QFile::remove(dir_->filePath("main.txt"));
        MainWindow second(dialogs);
        // Gives the start-up reload time to run before checking that nothing was loaded or
        // reported.
        QTest::qWait(250);
        QCOMPARE(find<QTableView>(second, "ListView1")->model()->rowCount(), 0);
        QVERIFY(dialogs.errors.isEmpty() && dialogs.messages.isEmpty());
    }

    void automaticReadWithTheCableUnpluggedOnlyAsksForThePowerCycle()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        // 76800 is set first so the later check shows the rate changed to 9600 with format 8N1,
        // even though no device answered.
        find<ChoiceCombo>(window, "ComboBox1")->setChoiceText(QStringLiteral("76800"));
        find<QAction>(window, "N3")->trigger();
        QCOMPARE(dialogs.messages, QStringList{"请先将DTU断电，点击确定按钮(OK)后，立即给DTU上电"});
        QCOMPARE(find<ChoiceCombo>(window, "ComboBox1")->currentText(), QStringLiteral("9600"));
        QCOMPARE(find<ChoiceCombo>(window, "ComboBox6")->currentText(), QStringLiteral("8N1"));
        QVERIFY(find<LogPane>(window, "Memo1")->toPlainText().isEmpty());
        QVERIFY(dialogs.errors.isEmpty());
    }

    void accessCodes()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        // Ctrl+A on the log pane brings up the access field. It is pressed again further down
        // because a correct code hides the field.
        QTest::keyClick(find<LogPane>(window, "Memo1"), Qt::Key_A, Qt::ControlModifier);
        AccessField *field = find<AccessField>(window, "MaskEdit3");

        QTest::keyClicks(field, "wrong");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->isVisible());
        QVERIFY(field->text().isEmpty());
        // A wrong code clears the field, keeps it shown and leaves the level at 0.
        QCOMPARE(window.session().accessLevel(), 0);

        QTest::keyClicks(field, "brond");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!field->isVisible());
        QCOMPARE(window.session().accessLevel(), 1);
        QVERIFY(SessionTestAccess::state(window.session()).AdvancedMode);
        // Level 1 turns on advanced mode, and the table then lists 48 rows.
        QCOMPARE(find<QTableView>(window, "ListView1")->model()->rowCount(),
                 48); // the whole built-in catalogue

        QTest::keyClick(find<LogPane>(window, "Memo1"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "plorivexmu");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(window.session().accessLevel(), 2);
    }

    // "读取" against a device that answers the read request with one record; opening the port
    // also stores the link settings in the loaded file.
    void readingFillsTheValues()
    {
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        // A record for caption 0030 carrying a value different from MainRow0030Value, so the read
        // is seen to replace it.
        QByteArray record = QByteArray::fromHex("000A0030") + "87654321";
        // Every request gets the same 0xE001 frame with that one record.
        device.respond = [&](const QByteArray &) { return FrameBytes({}, 0xE001, record); };

        RecordingDialogs dialogs;
        dialogs.fileToOpen = dir_->filePath("main.txt");
        MainWindow window(dialogs);
        window.show();
        find<QAction>(window, "N5")->trigger();
        // Hiding the extended tab and clearing ExtendedTabVisible keeps the read to the main
        // table.
        find<QTabWidget>(window, "PageControl1")
            ->setTabVisible(
                find<QTabWidget>(window, "PageControl1")->indexOf(find<QWidget>(window, "TabSheet5")), false);
        SessionTestAccess::state(window.session()).ExtendedTabVisible =
            false; // read the main table on its own channel

        QVERIFY(openPort(window, device.pty.slavePath()));
        // Saved in the definition file's own form, which escapes the slashes.
        const QString stored = "\"Comport\": \"" + QString(device.pty.slavePath()).replace("/", "\\/") + "\"";
        QVERIFY2(readFile("main.txt").contains(stored.toLocal8Bit()), qPrintable(stored));

        find<QPushButton>(window, "btRead")->click();
        QCOMPARE(find<QLabel>(window, "StatusPanel4")->text(), QStringLiteral("[参数读取完毕]"));
        QTableView *table = find<QTableView>(window, "ListView1");
        QCOMPARE(modelText(table, rowOf(table, "0030"), 3), QStringLiteral("87654321"));
    }

    // The file dialogs start in the working folder while nothing is loaded, then in the loaded
    // file's folder (saving is offered once a file is loaded): never in the program's folder,
    // which a user may not write.
    void theFileDialogsStartInTheLoadedFilesFolder()
    {
        // Moving the examples into defs makes the loaded file's folder differ from the working
        // folder.
        QVERIFY(QDir(dir_->path()).mkdir("defs"));
        for (const char *name : {"main.txt", "ext.txt"})
            QVERIFY(QFile::rename(dir_->filePath(name), dir_->filePath(QString("defs/") + name)));
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        // fileToOpen is still empty here, so the dialog counts as cancelled. The request is
        // recorded as folder and filter joined by '|'.
        find<QAction>(window, "N5")->trigger(); // cancelled
        QCOMPARE(dialogs.openRequests, QStringList{dir_->path() + "|参数文件 (*.txt)"});

        dialogs.fileToOpen = dir_->filePath("defs/main.txt");
        find<QAction>(window, "N5")->trigger();
        QVERIFY(dialogs.errors.isEmpty());
        // ba1 opens a save dialog, which is recorded in saveRequests.
        find<QAction>(window, "ba1")->trigger();
        find<QAction>(window, "N5")->trigger();
        QCOMPARE(dialogs.saveRequests.last(), dir_->filePath("defs") + "|参数文件 (*.txt)");
        QCOMPARE(dialogs.openRequests.last(), dir_->filePath("defs") + "|参数文件 (*.txt)");
    }

private:
    // Owned here so each init can replace the folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(TestWindowParams)
#include "test_windowparams.moc"
