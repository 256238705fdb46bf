#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/ptydevice.h"
#include "app/recordingdialogs.h"
#include "params/paramtable.h"
#include "protocol/frame.h"
#include "support/examplefiles.h"
#include "support/sessiontestaccess.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The value editor as a person meets it: text entering the edit box by any way, the list's
// shown value, typing on a row and Escape; and Tab in the log pane.
class TestEditorInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    std::unique_ptr<MainWindow> window_;

    Session &session() { return window_->session(); }
    QTableView *table() { return window_->findChild<QTableView *>("ListView1"); }
    QLineEdit *editBox() { return table()->viewport()->findChild<QLineEdit *>("GEdit"); }
    QComboBox *list() { return table()->viewport()->findChild<QComboBox *>("GComboBox"); }
    int rowOf(const QString &caption) { return session().table(TableKind::Main).findForDecode(caption); }
    QString value(const QString &caption)
    {
        return table()->model()->index(rowOf(caption), ParamTable::DisplayValueColumn).data().toString();
    }
    void select(const QString &caption)
    {
        QVERIFY2(rowOf(caption) >= 0, qPrintable(caption));
        table()->selectRow(rowOf(caption));
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir_->path());
        QVERIFY(CopyExamples(QDir(dir_->path())));
        dialogs_ = RecordingDialogs();
        window_ = std::make_unique<MainWindow>(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(session().OpenDefinitionFile(dir_->filePath("main.txt")).ok);
    }
    void cleanup() { window_.reset(); }

    // Row 004A takes upper-case hex digits: typed, pasted, dropped or from an input method,
    // whatever else comes along is left out, and a text with none of them is refused.
    void textEnteringTheBoxMeetsTheMask_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("shown");
        QTest::newRow("paste, nothing of it a hex digit") << "paste"
                                                          << "xyz!"
                                                          << "A1";
        QTest::newRow("paste, filtered") << "paste"
                                         << "x2y!C"
                                         << "A12C";
        QTest::newRow("drop") << "drop"
                              << "x2y!C"
                              << "A12C";
        QTest::newRow("input method") << "input method"
                                      << "x2y!C"
                                      << "A12C";
    }
    void textEnteringTheBoxMeetsTheMask()
    {
        QFETCH(QString, way);
        QFETCH(QString, entered);
        QFETCH(QString, shown);
        QCOMPARE(session().Unlock("plorivexmu"), 2); // the catalogue
        select("004A");
        editBox()->setFocus();
        editBox()->selectAll();
        QTest::keyClicks(editBox(), "aA1g");
        QCOMPARE(editBox()->text(), QString("A1"));

        if (way == "paste") {
            QGuiApplication::clipboard()->setText(entered);
            QTest::keyClick(editBox(), Qt::Key_V, Qt::ControlModifier);
        } else if (way == "drop") {
            QMimeData data;
            data.setText(entered);
            const QPoint end(editBox()->width() - 2, editBox()->height() / 2);
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editBox(), &enter);
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editBox(), &drop);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(entered);
            QCoreApplication::sendEvent(editBox(), &commit);
        }
        QCOMPARE(editBox()->text(), shown);
        QCOMPARE(value("004A"), shown);
        QVERIFY(session().pendingWrites().contains("004A"));
    }

    // Row 0030's OnList says Length=8: 26 pasted letters give 8, and only those are written.
    void aPasteIsCutToTheLengthAndOnlyThatIsSent()
    {
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        device.respond = [](const QByteArray &) { return FrameBytes({}, 0x00F0, {}); };
        SessionTestAccess::state(session()).ExtendedTabVisible = false; // the main table's channel

        select("0030");
        editBox()->setFocus();
        editBox()->selectAll();
        QGuiApplication::clipboard()->setText("abcdefghijklmnopqrstuvwxyz");
        QTest::keyClick(editBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editBox()->text(), QString("abcdefgh"));
        QCOMPARE(session().pendingWrites(), QStringList{"0030"});

        SerialSettings port;
        port.deviceName = device.pty.slavePath();
        QVERIFY(session().OpenPort(port).open());
        device.chunks.clear();
        QVERIFY(session().WritePendingParams().ok());
        const QByteArray sent = device.chunks.join();
        QVERIFY2(sent.contains("abcdefgh") && !sent.contains("abcdefghi"), sent.toHex().constData());
    }

    // The list shows the value last read, chosen when it is one of its items.
    void theListShowsTheValueLastRead_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("chosen");
        QTest::newRow("网络通信协议, an item") << "0040"
                                               << "TCP Client" << 2;
        QTest::newRow("a rate the list lacks") << "0045"
                                               << "76800" << -1;
    }
    void theListShowsTheValueLastRead()
    {
        QFETCH(QString, caption);
        QFETCH(QString, read);
        QFETCH(int, chosen);
        QCOMPARE(session().Unlock("plorivexmu"), 2);
        SessionTestAccess::tables(session()).main.setBuiltinValue(rowOf(caption), read, read.toLatin1());
        select(caption);
        QVERIFY(list()->isVisible());
        QCOMPARE(list()->currentText(), read);
        QCOMPARE(list()->currentIndex(), chosen);
        QVERIFY(session().pendingWrites().isEmpty());
    }

    // A key typed on the selected row replaces its value; Escape puts the row back as it was,
    // pending mark included, and returns to the table.
    void typingOnARowEditsItAndEscapeTakesItBack()
    {
        select("0030");
        table()->setFocus();
        QTest::keyClick(table(), '7');
        QVERIFY(editBox()->hasFocus());
        QTest::keyClick(editBox(), '7'); // the next key goes where the focus now is
        QCOMPARE(value("0030"), QString("77"));
        QCOMPARE(session().pendingWrites(), QStringList{"0030"});

        QTest::keyClick(editBox(), Qt::Key_Escape);
        QCOMPARE(value("0030"), QString("12345678"));
        QCOMPARE(editBox()->text(), QString("12345678"));
        QVERIFY(session().pendingWrites().isEmpty());
        QVERIFY(table()->hasFocus());
        QCOMPARE(table()->model()->index(rowOf("0030"), 0).data(Qt::ForegroundRole).value<QColor>() ==
                     QColor(0, 0, 200),
                 false);

        // F2 moves into the editor and keeps the value; arrow keys stay the table's.
        QTest::keyClick(table(), Qt::Key_F2);
        QVERIFY(editBox()->hasFocus());
        QCOMPARE(editBox()->text(), QString("12345678"));
        table()->setFocus();
        QTest::keyClick(table(), Qt::Key_Down);
        QVERIFY(table()->hasFocus());
        QVERIFY(session().pendingWrites().isEmpty());
    }

    // Escape in the list takes its last choice back.
    void escapeTakesAListChoiceBack()
    {
        select("0040");
        QVERIFY(list()->isVisible());
        list()->setCurrentIndex(0);
        Q_EMIT list()->activated(0); // chosen with the mouse
        QCOMPARE(value("0040"), QString("TCP-HUX"));
        QCOMPARE(session().pendingWrites(), QStringList{"0040"});

        QTest::keyClick(list(), Qt::Key_Escape);
        QCOMPARE(value("0040"), QString("TCP Client"));
        QCOMPARE(list()->currentText(), QString("TCP Client"));
        QVERIFY(session().pendingWrites().isEmpty());
    }

    // Tab moves on from the log pane instead of going into the log.
    void tabLeavesTheLogPane()
    {
        auto *pane = window_->findChild<LogPane *>("Memo1");
        QVERIFY(pane);
        pane->setFocus();
        const QString before = pane->toPlainText();
        QTest::keyClick(pane, Qt::Key_Tab);
        QVERIFY(!pane->hasFocus());
        QCOMPARE(pane->toPlainText(), before);
    }
};

QTEST_MAIN(TestEditorInput)
#include "test_editorinput.moc"
