#include "app/logpane.h"
#include "app/mainwindow.h"
#include "app/ptydevice.h"
#include "app/recordingdialogs.h"
#include "app/textbox.h"
#include "app/windowtesting.h"
#include "params/paramtable.h"
#include "protocol/frame.h"
#include "support/examplefiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// One frame the window sent: its command word and data (the example script gives no prefix).
struct Sent {
    quint16 word;
    QByteArray data;
    bool operator==(const Sent &) const = default;
};

QList<Sent> framesIn(const QByteArray &bytes)
{
    QList<Sent> frames;
    for (qsizetype at = bytes.indexOf("\xAA\x55"); at >= 0 && at + 6 <= bytes.size();
         at = bytes.indexOf("\xAA\x55", at + 1)) {
        const int length = (quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]);
        if (length < 4 || at + 2 + length + 2 > bytes.size())
            continue;
        frames.append(
            {quint16((quint8(bytes[at + 4]) << 8) | quint8(bytes[at + 5])), bytes.mid(at + 6, length - 4)});
    }
    return frames;
}

QByteArray record(quint16 id, const QByteArray &value)
{
    return QByteArray::fromHex(QByteArray::number(value.size() + 2, 16).rightJustified(4, '0') +
                               QByteArray::number(id, 16).rightJustified(4, '0')) +
           value;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The set frames in what was sent: those whose word is a parameter's (not a read, not the
// channel switch).
QList<Sent> setFrames(const QList<Sent> &frames)
{
    QList<Sent> sets;
    for (const Sent &frame : frames)
        if (frame.word < 0xE000)
            sets.append(frame);
    return sets;
}
} // namespace

// The window as a technician meets it, against a device on a pseudo-terminal: no key, click,
// paste or load makes it send a value nobody chose, or report a failure as a success.
class TestWindowChoices : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    std::unique_ptr<PtyDevice> device_;
    QByteArray readReply_; // the records the device answers a read with
    std::unique_ptr<MainWindow> window_;

    Session &session() { return window_->session(); }
    QTableView *table(const char *name = "ListView1") { return find<QTableView>(*window_, name); }
    QLineEdit *editBox(const char *name = "ListView1")
    {
        return table(name)->viewport()->findChild<QLineEdit *>("GEdit");
    }
    QComboBox *list() { return table()->viewport()->findChild<QComboBox *>("GComboBox"); }
    QString panel() { return find<QLabel>(*window_, "StatusPanel4")->text(); }
    QString log() { return find<LogPane>(*window_, "Memo1")->toPlainText(); }
    QTabWidget *pages() { return find<QTabWidget>(*window_, "PageControl1"); }
    int rowOf(const QString &caption, const char *name = "ListView1")
    {
        QAbstractItemModel *model = table(name)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == caption)
                return row;
        return -1;
    }
    QString shown(const QString &caption)
    {
        return table()->model()->index(rowOf(caption), ParamTable::DisplayValueColumn).data().toString();
    }
    // A person's click on the row's name.
    void click(const QString &caption, const char *name = "ListView1", bool twice = false)
    {
        QTableView *view = table(name);
        const QPoint at = view->visualRect(view->model()->index(rowOf(caption, name), 1)).center();
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // A key as a person presses it: to whatever has the focus.
    void press(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : table(), key);
    }
    void typeOnSelectedRow(const QString &text)
    {
        QTest::keyClicks(table(), text.left(1));
        QTest::keyClicks(editBox(), text.mid(1));
    }
    QList<Sent> sent() { return framesIn(device_->chunks.join()); }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir_->path());
        QVERIFY(CopyExamples(QDir(dir_->path())));
        dialogs_ = RecordingDialogs();
        dialogs_.fileToOpen = dir_->filePath("main.txt");
        readReply_ = record(0x0042, QByteArray::fromHex("1F90")) + record(0x0040, QByteArray::fromHex("01"));
        device_ = std::make_unique<PtyDevice>();
        QVERIFY(device_->pty.isValid());
        device_->respond = [this](const QByteArray &chunk) {
            const QList<Sent> frames = framesIn(chunk);
            if (!frames.isEmpty() && frames.first().word == 0xE000)
                return FrameBytes({}, 0xE001, readReply_);
            return FrameBytes({}, 0x00F0, {});
        };
        window_ = std::make_unique<MainWindow>(dialogs_);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        find<QAction>(*window_, "N5")->trigger();
        QCOMPARE(table()->model()->rowCount(), 13);
    }
    void cleanup()
    {
        window_.reset();
        device_.reset();
    }

    // Typing into 数据中心端口, then arrow keys onto other rows: only the row typed into is
    // pending, and only its value is written.
    void arrowKeysCarryNoTextToTheNextRow_data()
    {
        QTest::addColumn<int>("downs");
        QTest::newRow("onto the list row below") << 1;
        QTest::newRow("twice") << 2;
        QTest::newRow("three times") << 3;
    }
    void arrowKeysCarryNoTextToTheNextRow()
    {
        QFETCH(int, downs);
        QVERIFY(openPort(*window_, device_->pty.slavePath()));
        find<QPushButton>(*window_, "btRead")->click();
        QStringList before;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            before << table()->model()->index(row, ParamTable::HexValueColumn).data().toString();
        click("0042");
        typeOnSelectedRow("7777");
        press(Qt::Key_Down);
        QCOMPARE(table()->currentIndex().row(), rowOf("0040"));
        for (int i = 1; i < downs; ++i)
            press(Qt::Key_Down);
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            if (row != rowOf("0042"))
                QCOMPARE(table()->model()->index(row, ParamTable::HexValueColumn).data().toString(),
                         before.at(row));
        QCOMPARE(shown("0040"), QString("TCP Client"));
        QCOMPARE(session().pendingWrites(), QStringList{"0042"});

        find<QCheckBox>(*window_, "VerifyCheck")->setChecked(true);
        device_->chunks.clear();
        find<QPushButton>(*window_, "btWrite")->click();
        QCOMPARE(setFrames(sent()), (QList<Sent>{{0x0042, QByteArray::fromHex("1E61")}}));
    }

    // Escape puts the row back; the release of Escape commits nothing.
    void escapeTakesTheTypingBack()
    {
        click("0042");
        typeOnSelectedRow("77");
        QCOMPARE(shown("0042"), QString("77"));
        press(Qt::Key_Escape);
        QCOMPARE(shown("0042"), QString("8080"));
        QVERIFY(session().pendingWrites().isEmpty());
    }

    // A paste of clipboard data without any format (a clipboard no program owns) is ignored by
    // every multi-line box of the window, and each of them is one that ignores it.
    void anEmptyClipboardPastesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("log pane") << "Memo1";
        QTest::newRow("transparent input") << "Memo3";
        QTest::newRow("transparent dialogue") << "Memo2";
        QTest::newRow("control dialogue") << "Memo4";
    }
    void anEmptyClipboardPastesNothing()
    {
        QFETCH(QString, box);
        for (QPlainTextEdit *each : window_->findChildren<QPlainTextEdit *>())
            QVERIFY2(qobject_cast<TextBox *>(each), qPrintable(each->objectName()));
        auto *text = find<TextBox>(*window_, box);
        text->setPlainText("kept");
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QMimeData empty;
        QVERIFY(!text->canInsertFromMimeData(&empty));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), QString("kept"));
        QGuiApplication::clipboard()->setText("more");
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), QString("keptmore"));
    }

    // After the extended tab was shown, a file without an extended table leaves the main table
    // current: 读取 reads it, and an edit of a main row is written to that row.
    void aLoadWithoutTheExtendedTableLeavesTheMainOneCurrent()
    {
        QByteArray text = readFile("main.txt");
        const QByteArray member = "\"ExParamFile\": \"ext.txt\",";
        QVERIFY(text.contains(member));
        text.replace(member, "");
        QFile plain(dir_->filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write(text) == text.size());
        plain.close();

        QVERIFY(openPort(*window_, device_->pty.slavePath()));
        pages()->setCurrentWidget(find<QWidget>(*window_, "TabSheet5"));
        QCOMPARE(table("ListView2")->model()->rowCount(), 5);
        dialogs_.fileToOpen = plain.fileName();
        find<QAction>(*window_, "N5")->trigger();
        pages()->setCurrentWidget(find<QWidget>(*window_, "TabSheet1"));

        device_->chunks.clear();
        find<QPushButton>(*window_, "btRead")->click();
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().word, quint16(0xE000));
        QCOMPARE(shown("0042"), QString("8080"));

        click("0041");
        QVERIFY(editBox()->isVisible());
        QCOMPARE(editBox()->text(), QString("192.168.1.10"));
        typeOnSelectedRow("10.0.0.1");
        find<QCheckBox>(*window_, "VerifyCheck")->setChecked(false);
        device_->chunks.clear();
        find<QPushButton>(*window_, "btWrite")->click();
        QCOMPARE(setFrames(sent()), (QList<Sent>{{0x0041, QByteArray("10.0.0.1")}}));
        QCOMPARE(panel(), QString("[参数设置成功]"));
    }

    // Loading a file with an extended table while its tab is shown leaves that table current:
    // an edit on the tab is written to its own row.
    void aLoadKeepsTheShownExtendedTableCurrent()
    {
        QVERIFY(openPort(*window_, device_->pty.slavePath()));
        pages()->setCurrentWidget(find<QWidget>(*window_, "TabSheet5"));
        find<QAction>(*window_, "N5")->trigger();
        QVERIFY(pages()->currentWidget() == find<QWidget>(*window_, "TabSheet5"));

        click("0202", "ListView2");
        QVERIFY(editBox("ListView2")->isVisible());
        QCOMPARE(editBox("ListView2")->text(), QString("1"));
        QTest::keyClicks(table("ListView2"), "9");
        QCOMPARE(session().pendingWrites(), QStringList{"0202"});
        device_->chunks.clear();
        find<QPushButton>(*window_, "Button17")->click();
        QCOMPARE(setFrames(sent()), (QList<Sent>{{0x0202, QByteArray::fromHex("09")}}));
    }

    // A read that fails says so in the result panel as in the log pane.
    void aFailedReadSaysSoInTheResultPanel_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        QTest::newRow("wrong command word")
            << FrameBytes({}, 0x1201, {}) << "[参数读取失败，返回数据包命令字非法！]";
        QTest::newRow("bad header") << QByteArray("no frame") << "[参数读取失败，返回数据包头非法！]";
    }
    void aFailedReadSaysSoInTheResultPanel()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        device_->respond = [reply](const QByteArray &) { return reply; };
        QVERIFY(openPort(*window_, device_->pty.slavePath()));
        find<QPushButton>(*window_, "btRead")->click();
        QCOMPARE(panel(), failure);
        QVERIFY(log().contains(failure));
        QVERIFY(!log().contains("[参数读取完毕]"));
    }

    // After a read hid the editor, a click or a double click on the selected row opens it
    // again, and typing edits that row.
    void clickingTheSelectedRowAgainOpensItsEditor_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("click") << false;
        QTest::newRow("double click") << true;
    }
    void clickingTheSelectedRowAgainOpensItsEditor()
    {
        QFETCH(bool, doubleClick);
        QVERIFY(openPort(*window_, device_->pty.slavePath()));
        click("0042");
        find<QPushButton>(*window_, "btRead")->click();
        QVERIFY(!editBox()->isVisible());
        click("0042", "ListView1", doubleClick);
        QVERIFY(editBox()->isVisible());
        if (doubleClick)
            QTest::keyClicks(editBox(), "1");
        else
            typeOnSelectedRow("1");
        QCOMPARE(session().pendingWrites(), QStringList{"0042"});
    }

    // A code no item of a list row has is shown as the code, in the table and in its list.
    void anUnknownListCodeShowsAsTheCode()
    {
        readReply_ = record(0x0040, QByteArray::fromHex("05"));
        QVERIFY(openPort(*window_, device_->pty.slavePath()));
        find<QPushButton>(*window_, "btRead")->click();
        QCOMPARE(shown("0040"), QString("05"));
        click("0040");
        QVERIFY(list()->isVisible());
        QCOMPARE(list()->currentText(), QString("05"));
    }

    // "追加日志到文件" refuses the files the window has loaded, whatever the name; another
    // file gets the lines.
    void theLogIsNotAppendedToALoadedFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("what");
        QTest::newRow("main file") << "main.txt"
                                   << "已调入的参数文件";
        QTest::newRow("main file through a link") << "main-link.txt"
                                                  << "已调入的参数文件";
        QTest::newRow("extended file") << "ext.txt"
                                       << "已调入的扩展参数文件";
        QTest::newRow("script") << "script.js"
                                << "已调入的脚本文件";
        QTest::newRow("another file") << "session.log" << QString();
    }
    void theLogIsNotAppendedToALoadedFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, what);
        QVERIFY(QFile::link("main.txt", dir_->filePath("main-link.txt")));
        QVERIFY(openPort(*window_, device_->pty.slavePath())); // stores the port in main.txt
        const QByteArray before = readFile(dir_->filePath(target));
        dialogs_.fileToAppend = dir_->filePath(target);
        QAction *append = find<QAction>(*window_, "AppendLog");
        append->trigger();
        QCOMPARE(append->isChecked(), what.isEmpty());
        find<QPushButton>(*window_, "btRead")->click(); // lines for the log
        if (what.isEmpty()) {
            QVERIFY(!readFile(dialogs_.fileToAppend).isEmpty());
            QVERIFY(dialogs_.errors.isEmpty());
        } else {
            QCOMPARE(readFile(dialogs_.fileToAppend), before);
            QCOMPARE(dialogs_.errors.size(), 1);
            QVERIFY2(dialogs_.errors.first().contains(what), qPrintable(dialogs_.errors.first()));
        }
    }

    // Over the TCP connection showing the extended tab says once that the device's channel
    // was not switched; a new connection says it again.
    void theExtendedTabOverTcpSaysTheChannelStays()
    {
        QTcpServer unit;
        QVERIFY(unit.listen(QHostAddress::LocalHost));
        TcpSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = unit.serverPort();
        const QString notice = "通过TCP连接无法将设备切换到接口参数表的通道";
        for (int connection = 1; connection <= 2; ++connection) {
            QCOMPARE(session().ConnectTcpAndWait(settings).result, TcpConnectOutcome::Result::Connected);
            for (int shows = 0; shows < 2; ++shows) {
                pages()->setCurrentWidget(find<QWidget>(*window_, "TabSheet5"));
                pages()->setCurrentWidget(find<QWidget>(*window_, "TabSheet1"));
            }
            QCOMPARE(log().count(notice), connection);
            session().DisconnectTcp();
            QTRY_VERIFY(!session().tcpConnected());
        }
    }

    // 批量写参数 over the unlocked catalogue writes the rows read or given a value and names
    // each built-in row that holds none, without sending it.
    void theBatchWriteLeavesOutBuiltinRowsWithoutAValue()
    {
        QCOMPARE(session().Unlock("plorivexmu"), 2);
        QVERIFY(openPort(*window_, device_->pty.slavePath()));
        find<QPushButton>(*window_, "btRead")->click(); // 0042 and 0040 answer
        click("0030");
        typeOnSelectedRow("87654321");
        device_->chunks.clear();
        find<QAction>(*window_, "N4")->trigger();
        QList<quint16> words;
        for (const Sent &set : setFrames(sent()))
            words.append(set.word);
        std::sort(words.begin(), words.end());
        QCOMPARE(words, (QList<quint16>{0x0030, 0x0040, 0x0042}));
        int rows = 0;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            rows += !table()->model()->index(row, 0).data().toString().isEmpty();
        const QStringList lines = log().split('\n').filter("未写入：没有读到或给定的数值");
        QCOMPARE(lines.size(), rows - 3);
        QCOMPARE(lines.filter("0031 ").size(), 1);
        QVERIFY(lines.filter("0030 ").isEmpty() && lines.filter("0042 ").isEmpty());
    }
};

QTEST_MAIN(TestWindowChoices)
#include "test_windowchoices.moc"
