/*
 * Saves a display's text to a file whole and keeps an appending log that stamps each line with
 * date and time. AppendingLog is driven by Start, Append and Stop, with its clock replaceable
 * through its now member. Start refuses names that are no regular file, and a failed write stops
 * the log and emits stopped once with the path and a reason.
 */
#include "consoles/displaylog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
// An unreadable or missing file reads as empty, so comparisons need no separate check.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Five milliseconds past the second, so the stamps show the milliseconds as three digits.
const QDateTime Noon(QDate(2026, 12, 12), QTime(12, 0, 1, 5));
} // namespace

// The displays' texts in files: saved whole, or appended line by line with date and time.
class TestDisplayLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savingWritesTheWholeText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        QVERIFY(QFile(path).open(QIODevice::WriteOnly)); // an old file is replaced
        const QString text = "07:08:09 发送数据：ABCDE[3次]\n07:08:10 收到数据：OK\n";
        const WholeFileWrite saved = SaveDisplayText(path, text);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(QString::fromUtf8(readFile(path)), text);

        // The parent folder does not exist, so the save fails and gives an error text.
        const WholeFileWrite failed = SaveDisplayText(dir.filePath("missing/log.txt"), text);
        QVERIFY(!failed.ok);
        QCOMPARE(DisplayNotSavedText(dir.filePath("missing/log.txt"), failed.error),
                 "日志没有保存：" + dir.filePath("missing/log.txt") + "\n" + failed.error);
    }

    // Each line gets its date and time; a second start appends to what is there.
    void appendingStampsEveryLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.log");
        AppendingLog log;
        log.now = [] { return Noon; };
        log.Append("not yet"); // no log runs
        QString reason = "old";
        // Start clears a reason passed in, here from "old" to empty, when it succeeds.
        QVERIFY(log.Start(path, &reason));
        QVERIFY(reason.isEmpty());
        QVERIFY(log.active());
        log.Append("串口打开成功");
        // A CR LF inside one message splits it into two lines, each with its own stamp.
        log.Append("收到数据：A\r\nB");
        log.Stop();
        log.Append("after the stop");
        // Start on a file that exists appends to it, and the reason pointer may be left out.
        QVERIFY(log.Start(path));
        log.Append("again");
        log.Stop();
        QCOMPARE(QString::fromUtf8(readFile(path)), QString("2026-12-12 12:00:01.005 串口打开成功\n"
                                                            "2026-12-12 12:00:01.005 收到数据：A\n"
                                                            "2026-12-12 12:00:01.005 B\n"
                                                            "2026-12-12 12:00:01.005 again\n"));
    }

    void namesThatCannotBeAppendedToAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "这是一个文件夹";
        QTest::newRow("a FIFO") << "fifo"
                                << "不是普通文件";
        QTest::newRow("a folder that is not there") << "missing/run.log"
                                                    << "文件不存在";
        QTest::newRow("a device") << "/dev/null"
                                  << "不是普通文件";
    }
    void namesThatCannotBeAppendedToAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0644), 0);
        AppendingLog log;
        QString why;
        // Absolute names such as /dev/null are used as they are; the rest are placed in the
        // temporary folder.
        QVERIFY(!log.Start(name.startsWith('/') ? name : dir.filePath(name), &why));
        QCOMPARE(why, reason);
        QVERIFY(!log.active());
        // Append after a refused Start writes nothing and must not fail.
        log.Append("nothing happens");
    }

    // A write that fails (here past the file-size limit) ends the log and is said once.
    void aFailedAppendIsReportedOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.log");
        AppendingLog log;
        QSignalSpy stopped(&log, &AppendingLog::stopped);
        QVERIFY(log.Start(path));

        // Ignoring SIGXFSZ turns a write past the size limit into a failed write instead of ending
        // the process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Only the soft limit drops to 100 bytes; the hard limit is kept so the old limit can be
        // set back.
        const rlimit small{100, limit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // With stamps as shown above, each line is about 45 bytes, so the third append crosses the
        // limit and later appends find the log already stopped.
        for (int i = 0; i < 20; ++i)
            log.Append(QString(20, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(stopped.size(), 1);
        QCOMPARE(stopped.first().at(0).toString(), path);
        QCOMPARE(stopped.first().at(1).toString(), QString("文件过大"));
        QVERIFY(!log.active());
        QVERIFY(readFile(path).size() <= 100);
    }
};

QTEST_GUILESS_MAIN(TestDisplayLog)
#include "test_displaylog.moc"
