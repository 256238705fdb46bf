/*
 * Checks that system error codes and the texts Qt reports for them become Chinese reasons.
 * SystemErrorText maps an errno value to a reason; SystemErrorCode recovers the code from Qt's
 * error text, and SystemErrorReason turns such a text into the reason. Texts that are no system
 * error give code 0 and come back unchanged. Real QFile and QSaveFile failures are checked as well
 * as the table.
 */
#include "core/systemerror.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

class TestSystemError : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // ENODEV and ENXIO share one reason; a code with no entry gets a general text that names the
    // number.
    void reasonsAreChinese_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << ENOENT << "文件不存在";
        QTest::newRow("no permission") << EACCES << "没有权限";
        QTest::newRow("not permitted") << EPERM << "操作不被允许";
        QTest::newRow("a folder") << EISDIR << "这是一个文件夹";
        QTest::newRow("disk full") << ENOSPC << "磁盘空间不足";
        QTest::newRow("size limit") << EFBIG << "文件过大";
        QTest::newRow("read-only") << EROFS << "文件系统只读";
        QTest::newRow("device busy") << EBUSY << "设备已被占用";
        QTest::newRow("no device") << ENODEV << "设备不存在";
        QTest::newRow("no such device address") << ENXIO << "设备不存在";
        QTest::newRow("not a serial device") << ENOTTY << "不是串口设备";
        QTest::newRow("address in use") << EADDRINUSE << "地址已被占用";
        QTest::newRow("refused") << ECONNREFUSED << "连接被拒绝";
        QTest::newRow("reset") << ECONNRESET << "连接被对方重置";
        QTest::newRow("timed out") << ETIMEDOUT << "连接超时";
        QTest::newRow("unknown code") << 9999 << "系统错误（错误码 9999）";
    }
    void reasonsAreChinese()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QCOMPARE(SystemErrorText(code), reason);
        // The text Qt reports for the code leads back to it, and so to the same reason.
        if (code != 9999) {
            QCOMPARE(SystemErrorCode(qt_error_string(code)), code);
            QCOMPARE(SystemErrorReason(qt_error_string(code)), reason);
        }
    }

    // Qt's own messages and a reason that is already Chinese must not be taken for a system error
    // or translated twice.
    void textsThatAreNoSystemErrorStayAsTheyAre_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("Qt's own") << "The device is already locked";
        QTest::newRow("already Chinese") << "文件不存在";
    }
    void textsThatAreNoSystemErrorStayAsTheyAre()
    {
        QFETCH(QString, text);
        QCOMPARE(SystemErrorCode(text), 0);
        QCOMPARE(SystemErrorReason(text), text);
    }

    // What QFile and QSaveFile really report reads in Chinese.
    void fileErrorsReadInChinese()
    {
        QTemporaryDir dir;
        QFile missing(dir.filePath("script.js"));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(SystemErrorReason(missing.errorString()), QString("文件不存在"));

        // Opening a save file in a folder that does not exist is reported like a missing file.
        QSaveFile intoMissingFolder(dir.filePath("no-such-folder/main.txt"));
        QVERIFY(!intoMissingFolder.open(QIODevice::WriteOnly));
        QCOMPARE(SystemErrorReason(intoMissingFolder.errorString()), QString("文件不存在"));
    }
};

QTEST_GUILESS_MAIN(TestSystemError)
#include "test_systemerror.moc"
