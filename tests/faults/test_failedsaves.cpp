#include "app/ptydevice.h"
#include "integration/toolrig.h"
#include "protocol/frame.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Saves that cannot be completed, through the session: the file-size limit stands in for a
// full disk, an unprivileged user for a read-only file (the tests run as root, who may write
// anywhere). The previous file keeps its bytes, no temporary file is left, the user is told
// why, and once the cause is gone the same save succeeds. A file the user may write in a
// folder that takes no new file is written in place, its old bytes put back should that fail.
//
// The file-size limit on "保存参数文件" alone is in tests/params/test_saving.cpp (failedSave),
// through dtuctl in tests/cli/test_dtuctl.cpp (saveThatCannotBeWritten).

namespace
{

enum class Cause { FileSizeLimit, ReadOnlyFolderAndFileSizeLimit, ReadOnlyFile };
// "保存参数文件", or the link keys that opening the port stores in the loaded file.
enum class Save { DefinitionFile, LinkKeys };

// The file-size limit, with SIGXFSZ ignored so a write past it fails with EFBIG instead of
// ending the process. Lifted when the object goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (ok_)
            setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

// The process acts as "nobody" until the object goes: the real and the effective user change
// (access() asks the real one), the saved one stays root, so root comes back.
class UnprivilegedUser
{
public:
    UnprivilegedUser()
    {
        const passwd *nobody = getpwnam("nobody");
        ok_ = nobody && setresuid(nobody->pw_uid, nobody->pw_uid, 0) == 0;
    }
    ~UnprivilegedUser()
    {
        if (ok_)
            setresuid(0, 0, 0);
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// Anyone may read the folder and write the file, only the folder takes no new file: the atomic
// write needs one beside the target.
void makeFolderTakeNoNewFile(const QString &folder, const QString &file)
{
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther));
    QCOMPARE(chmod(QFile::encodeName(file).constData(), 0666), 0);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(Cause)
Q_DECLARE_METATYPE(Save)

class TestFailedSaves : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSaveThatCannotBeCompletedKeepsThePreviousFile_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<Cause>("cause");
        QTest::addColumn<QString>("reason"); // told when the save fails; the link keys fail silently
        QTest::newRow("link keys, file-size limit") << Save::LinkKeys << Cause::FileSizeLimit << QString();
        QTest::newRow("link keys, in place past the file-size limit")
            << Save::LinkKeys << Cause::ReadOnlyFolderAndFileSizeLimit << QString();
        QTest::newRow("definition file, in place past the file-size limit")
            << Save::DefinitionFile << Cause::ReadOnlyFolderAndFileSizeLimit << "文件过大";
        QTest::newRow("definition file, read-only file")
            << Save::DefinitionFile << Cause::ReadOnlyFile << "没有权限";
    }
    void aSaveThatCannotBeCompletedKeepsThePreviousFile()
    {
        QFETCH(Save, save);
        QFETCH(Cause, cause);
        QFETCH(QString, reason);
        if (cause != Cause::FileSizeLimit && geteuid() != 0)
            QSKIP("needs root, to act as a user who may not write the folder");

        // The device acknowledges the channel selection that follows the opening.
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        device.respond = [](const QByteArray &) { return FrameBytes({}, 0x00F0, {}); };
        const PseudoTerminal &pty = device.pty;
        ToolRig tool;
        QVERIFY(tool.loadExamples());
        const QString folder = tool.dir.path();
        const QString target = save == Save::LinkKeys ? tool.definitionPath : tool.dir.filePath("saved.txt");
        if (save == Save::DefinitionFile) {
            QFile previous(target);
            QVERIFY(previous.open(QIODevice::WriteOnly));
            previous.write("previous contents\r\n");
        }
        const QByteArray before = contents(target);
        const QStringList filesBefore = filesIn(folder);
        if (cause == Cause::ReadOnlyFolderAndFileSizeLimit) {
            makeFolderTakeNoNewFile(folder, target);
            QCOMPARE(chmod(QFile::encodeName(pty.slavePath()).constData(), 0666), 0);
        } else if (cause == Cause::ReadOnlyFile) {
            // Anyone may write the folder, only the file is its owner's.
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0777), 0);
            QCOMPARE(chmod(QFile::encodeName(target).constData(), 0644), 0);
        }

        const auto saveNow = [&] {
            if (save == Save::LinkKeys) {
                const PortState port = tool.openPort(pty.slavePath());
                return port.open() ? QString() : port.panelText();
            }
            const SaveOutcome outcome = tool.session.SaveDefinitionFile([&] { return target; });
            return outcome.status == SaveOutcome::Status::Saved ? QString() : SaveFailureMessage(outcome);
        };
        QString failure;
        if (cause == Cause::FileSizeLimit) {
            const FileSizeLimit limit(1024); // the port's lock file fits, the definition file does not
            QVERIFY(limit.ok());
            failure = saveNow();
        } else if (cause == Cause::ReadOnlyFolderAndFileSizeLimit) {
            const UnprivilegedUser nobody;
            QVERIFY(nobody.ok());
            const FileSizeLimit limit(1024);
            QVERIFY(limit.ok());
            failure = saveNow();
        } else {
            const UnprivilegedUser nobody;
            QVERIFY(nobody.ok());
            failure = saveNow();
        }

        if (save == Save::LinkKeys) {
            // Storing the keys is a convenience: the port is open all the same, nothing said.
            QCOMPARE(failure, QString());
            QVERIFY(tool.serial.isOpen());
            QCOMPARE(tool.ui.messages, QStringList{});
        } else {
            QCOMPARE(failure, QStringLiteral("参数文件没有保存：%1\n%2").arg(target, reason));
        }
        QCOMPARE(contents(target), before);
        QCOMPARE(filesIn(folder), filesBefore);

        // The cause gone, the same save goes through.
        if (save == Save::LinkKeys)
            tool.openPort(pty.slavePath()); // closes the port
        QCOMPARE(saveNow(), QString());
        QVERIFY(contents(target) != before);
        if (save == Save::LinkKeys)
            QCOMPARE(fileMember(target, "Comport"), pty.slavePath());
        QCOMPARE(filesIn(folder), filesBefore);
    }

    // A file the user may write, in a folder where they may make no file: the save writes it
    // in place, and it keeps its mode.
    void aFolderThatTakesNoNewFileIsWrittenInPlace_data()
    {
        QTest::addColumn<Save>("save");
        QTest::newRow("link keys") << Save::LinkKeys;
        QTest::newRow("definition file") << Save::DefinitionFile;
    }
    void aFolderThatTakesNoNewFileIsWrittenInPlace()
    {
        QFETCH(Save, save);
        if (geteuid() != 0)
            QSKIP("needs root, to act as a user who may not write the folder");
        PtyDevice device;
        QVERIFY(device.pty.isValid());
        device.respond = [](const QByteArray &) { return FrameBytes({}, 0x00F0, {}); };
        ToolRig tool;
        QVERIFY(tool.loadExamples());
        const QString folder = tool.dir.path();
        const QString target = save == Save::LinkKeys ? tool.definitionPath : tool.dir.filePath("saved.txt");
        if (save == Save::DefinitionFile) {
            QFile previous(target);
            QVERIFY(previous.open(QIODevice::WriteOnly));
            previous.write("previous contents\r\n");
        }
        makeFolderTakeNoNewFile(folder, target);
        QCOMPARE(chmod(QFile::encodeName(device.pty.slavePath()).constData(), 0666), 0);
        const QByteArray before = contents(target);
        const QStringList filesBefore = filesIn(folder);

        {
            const UnprivilegedUser nobody;
            QVERIFY(nobody.ok());
            if (save == Save::LinkKeys) {
                QVERIFY(tool.openPort(device.pty.slavePath()).open());
            } else {
                const SaveOutcome outcome = tool.session.SaveDefinitionFile([&] { return target; });
                QVERIFY2(outcome.saved(), qPrintable(outcome.error));
            }
        }
        QVERIFY(contents(target) != before);
        QVERIFY(contents(target).contains("\"Params\""));
        if (save == Save::LinkKeys)
            QCOMPARE(fileMember(target, "Comport"), device.pty.slavePath());
        QCOMPARE(filesIn(folder), filesBefore);
        struct stat info {
        };
        QCOMPARE(stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0666));
        QCOMPARE(tool.ui.messages, QStringList{});
    }

    // The same through a program of our own run by setpriv as nobody without root's groups,
    // a file of mode 666 in root's folder of mode 755: written in place; past the file-size
    // limit the write fails as any failed save does (SIGXFSZ kills nothing) and the old bytes
    // are back.
    void unprivilegedUserWritesInPlace_data()
    {
        QTest::addColumn<bool>("sizeLimit");
        QTest::addColumn<QString>("said");
        QTest::newRow("written") << false << "ok in place\n";
        QTest::newRow("file-size limit") << true << "文件过大\n";
    }
    void unprivilegedUserWritesInPlace()
    {
        QFETCH(bool, sizeLimit);
        QFETCH(QString, said);
        if (geteuid() != 0)
            QSKIP("needs root, to run as a user who may not write the folder");
        QTemporaryDir dir;
        const QString target = dir.filePath("main.txt");
        const QByteArray old = "old contents\r\n";
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(target).constData(), 0666), 0);
        const QByteArray text(4000, 'n');

        QProcess writer;
        writer.setChildProcessModifier([sizeLimit] {
            std::signal(SIGXFSZ, SIG_DFL); // the program must ignore it itself
            if (sizeLimit) {
                rlimit small{1024, 1024};
                setrlimit(RLIMIT_FSIZE, &small);
            }
        });
        writer.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                                 qEnvironmentVariable("DTU_BINARY_DIR") + "/tests/writewhole", target,
                                 QString::fromLatin1(text)});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(writer.readAllStandardOutput()), said);
        QCOMPARE(writer.exitCode(), sizeLimit ? 1 : 0);
        QCOMPARE(contents(target), sizeLimit ? old : text);
        QCOMPARE(filesIn(dir.path()), QStringList{"main.txt"});
        struct stat info {
        };
        QCOMPARE(stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0666));
        QCOMPARE(info.st_uid, uid_t(0));
    }

    // As root the atomic rename replaces whatever has the name, a device node included (a
    // save chosen onto /dev/ttyUSB0). A FIFO stands in for the device here.
    void aSaveNeverReplacesWhatIsNoFile()
    {
        ToolRig tool;
        QVERIFY(tool.loadExamples());
        const QString target = tool.dir.filePath("line");
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        const QStringList filesBefore = filesIn(tool.dir.path());

        const SaveOutcome outcome = tool.session.SaveDefinitionFile([&] { return target; });
        QCOMPARE(outcome.status, SaveOutcome::Status::Failed);
        QCOMPARE(SaveFailureMessage(outcome),
                 QStringLiteral("参数文件没有保存：%1\n不是普通文件").arg(target));
        struct stat info {
        };
        QCOMPARE(stat(QFile::encodeName(target).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QCOMPARE(filesIn(tool.dir.path()), filesBefore);
    }
};

QTEST_GUILESS_MAIN(TestFailedSaves)
#include "test_failedsaves.moc"
