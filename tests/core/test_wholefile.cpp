/*
 * Checks WriteWholeFile, CanWriteWholeFile and IsSameFile against the real file system in
 * temporary folders. Writes must keep the replaced file's mode and owner, follow symbolic links to
 * the file they name, and leave no extra entries in the folder. Refused names must make or change
 * nothing, and CanWriteWholeFile must give the same reason as the write that would follow. Some
 * cases depend on running as root or not and are skipped otherwise.
 */
#include "core/wholefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Whole files are replaced whole or not at all, keep what they were (mode, owner, the link that
// leads to them) and never replace what is no file.

namespace
{

// Returns empty bytes when the file cannot be opened, so a missing file and an empty file compare
// the same.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stops the whole test run if the setup file cannot be written, since the later checks would mean
// nothing.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// lstat describes a link itself and not the file it leads to, which the check that a link is still
// a link relies on.
struct stat statOf(const QString &path)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        qFatal("no %s", qPrintable(path));
    return info;
}

// readlink does not end the text with a zero byte, so only the n bytes it returns are used; an
// error gives an empty string.
QString linkTextOf(const QString &link)
{
    char text[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(text, n));
}

// Hidden and system entries are listed too, so any file left over beside the target shows up in
// the comparisons.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// umask can only be read by setting it, so it is set to 022 and the old mask put back at once.
mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newFileGetsTheUsualMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.txt");
        const WholeFileWrite result = WriteWholeFile(path, "new\r\n");
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.written, path);
        QVERIFY(!result.inPlace);
        QCOMPARE(contents(path), QByteArray("new\r\n"));
        // A new file gets 0666 less the umask; with umask 022 that is 0644.
        QCOMPARE(statOf(path).st_mode & 07777, 0666 & ~currentUmask());
        // The folder holds only the written file, so nothing written along the way was left
        // behind.
        QCOMPARE(entries(dir.path()), QStringList{"new.txt"});
    }

    // The replaced file's mode carries over, a read-only one included (root may replace it).
    void replacedFileKeepsItsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("private") << 0600;
        QTest::newRow("group and others read") << 0644;
        QTest::newRow("anyone writes") << 0666;
        QTest::newRow("read-only") << 0444;
    }
    void replacedFileKeepsItsMode()
    {
        QFETCH(int, mode);
        // 0444 lacks the owner-write bit 0200, so only root can replace that file.
        if (!(mode & 0200) && geteuid() != 0)
            QSKIP("only root may replace a read-only file");
        QTemporaryDir dir;
        const QString path = dir.filePath("main.txt");
        put(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const WholeFileWrite result = WriteWholeFile(path, "new");
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(contents(path), QByteArray("new"));
        QCOMPARE(int(statOf(path).st_mode & 07777), mode);
        QCOMPARE(entries(dir.path()), QStringList{"main.txt"});
    }

    // Root saving a technician's file leaves it theirs.
    void replacedFileKeepsItsOwner()
    {
        if (geteuid() != 0)
            QSKIP("only root may give a file to another user");
        const passwd *nobody = getpwnam("nobody");
        QVERIFY(nobody);
        QTemporaryDir dir;
        const QString path = dir.filePath("main.txt");
        put(path, "old");
        // Giving the file to nobody needs root, so the owner can differ from the user who writes
        // it.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        QVERIFY(WriteWholeFile(path, "new").ok);
        QCOMPARE(statOf(path).st_uid, nobody->pw_uid);
        QCOMPARE(statOf(path).st_gid, nobody->pw_gid);
    }

    // A symbolic link keeps pointing where it did; the file it names gets the bytes.
    void symbolicLinkLeadsToItsFile_data()
    {
        // "ABS" stands for the target's absolute path, set below; "second" makes the link lead to
        // a second link in the same folder, which leads to the target.
        QTest::addColumn<QString>("linkText"); // what the link says, relative to the link's folder
        QTest::newRow("absolute") << "ABS";
        QTest::newRow("relative, into another folder") << "../files/main.txt";
        QTest::newRow("through a second link") << "second";
    }
    void symbolicLinkLeadsToItsFile()
    {
        QFETCH(QString, linkText);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("files") && QDir(dir.path()).mkpath("links"));
        const QString target = dir.filePath("files/main.txt");
        put(target, "old");
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        if (linkText == "ABS")
            linkText = target;
        if (linkText == "second")
            QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                               QFile::encodeName(dir.filePath("links/second")).constData()),
                     0);
        const QString link = dir.filePath("links/main.txt");
        QCOMPARE(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()), 0);

        const WholeFileWrite result = WriteWholeFile(link, "new");
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(QFileInfo(result.written).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
        // The link is still a link with the same text, so the write did not replace it with a
        // plain file.
        QVERIFY(S_ISLNK(statOf(link).st_mode));
        QCOMPARE(linkTextOf(link), linkText);
        QCOMPARE(contents(target), QByteArray("new"));
        QCOMPARE(statOf(target).st_mode & 07777, mode_t(0640));
        // The target's folder holds only the target afterwards.
        QCOMPARE(entries(dir.filePath("files")), QStringList{"main.txt"});
    }

    // Refused, and nothing is made or changed: a link to nothing (writing would make its
    // target somewhere), what is no regular file, a name whose bytes were not UTF-8.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("dangling link") << "dangling"
                                       << "符号链接指向的文件不存在";
        QTest::newRow("link loop") << "loop"
                                   << "符号链接层数过多";
        QTest::newRow("FIFO") << "fifo"
                              << "不是普通文件";
        QTest::newRow("folder") << "folder"
                                << "不是普通文件";
        QTest::newRow("link to a folder") << "link to folder"
                                          << "不是普通文件";
        QTest::newRow("name not UTF-8") << "not utf-8" << NotUtf8NameText();
        QTest::newRow("missing folder") << "missing folder"
                                        << "文件不存在";
    }
    void refusedNames()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("target");
        const QByteArray name = QFile::encodeName(path);
        // The "loop" link is named target and leads to target, so it leads to itself.
        if (kind == "dangling")
            QCOMPARE(::symlink("nowhere/else.txt", name.constData()), 0);
        else if (kind == "loop")
            QCOMPARE(::symlink("target", name.constData()), 0);
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("target"));
        else if (kind == "link to folder")
            QCOMPARE(::symlink(".", name.constData()), 0);
        else if (kind == "not utf-8") // as a file dialog or a command line hands such a name on
            path = QFile::decodeName(QFile::encodeName(dir.path()) + "/x\xFF.txt");
        else if (kind == "missing folder")
            path = dir.filePath("no-such-folder/main.txt");
        // Taken after the setup, so it includes the link, FIFO or folder made for the case.
        const QStringList before = entries(dir.path());

        // The check before the work says what the write would.
        QString refusal;
        QVERIFY(!CanWriteWholeFile(path, &refusal));
        QCOMPARE(refusal, reason);
        const WholeFileWrite result = WriteWholeFile(path, "new");
        QVERIFY(!result.ok);
        QCOMPARE(result.error, reason);
        QCOMPARE(entries(dir.path()), before);
        // The dangling link's target folder must not have been made.
        QVERIFY(!QFile::exists(dir.filePath("nowhere")));
    }

    // What the writer takes, the check takes, and it makes nothing: a new name, a file, a link
    // to a file, a file in a folder that is not ours (overwritten in place), but no new file there.
    void writableNamesPassTheCheck()
    {
        QTemporaryDir dir;
        put(dir.filePath("main.txt"), "old");
        QCOMPARE(::symlink("main.txt", QFile::encodeName(dir.filePath("link.txt")).constData()), 0);
        const QStringList before = entries(dir.path());
        // The text starts out non-empty, so each passing check is shown to clear it.
        QString reason = "stale";
        for (const char *name : {"new.txt", "main.txt", "link.txt"}) {
            QVERIFY2(CanWriteWholeFile(dir.filePath(name), &reason), name);
            QVERIFY(reason.isEmpty());
        }
        QCOMPARE(entries(dir.path()), before);

        if (geteuid() == 0)
            QSKIP("root may make a file in any folder");
        // Mode 0500 makes the folder read-only for its owner, so no new entry can be made in it.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
        const bool existing = CanWriteWholeFile(dir.filePath("main.txt"));
        const bool fresh = CanWriteWholeFile(dir.filePath("new.txt"), &reason);
        const WholeFileWrite written = WriteWholeFile(dir.filePath("new.txt"), "x");
        // Write access is given back before the checks, so that the temporary folder can still be
        // removed if one of them fails.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
        QVERIFY(existing);
        QVERIFY(!fresh && !written.ok);
        // The check and the write refuse the new name for the same reason.
        QCOMPARE(reason, written.error);
    }

    // Past the file-size limit (SIGXFSZ ignored, as our programs do) the write fails with
    // EFBIG, and the old file stays as it was.
    void fileSizeLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("main.txt");
        put(path, "old contents");
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // A 1000-byte limit with 5000 bytes to write makes the write fail part way through.
        small.rlim_cur = 1000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const WholeFileWrite result = WriteWholeFile(path, QByteArray(5000, 'x'));
        // The limit and the signal handler are restored before any check, so a failed check leaves
        // neither behind.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("文件过大"));
        QCOMPARE(contents(path), QByteArray("old contents"));
        QCOMPARE(entries(dir.path()), QStringList{"main.txt"});
    }

    void sameFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("main.txt");
        const QString other = dir.filePath("other.txt");
        put(file, "a");
        put(other, "a");
        // hard.txt is a second name for the same file, made with link.
        QCOMPARE(::link(QFile::encodeName(file).constData(),
                        QFile::encodeName(dir.filePath("hard.txt")).constData()),
                 0);
        QCOMPARE(::symlink("main.txt", QFile::encodeName(dir.filePath("soft.txt")).constData()), 0);

        QVERIFY(IsSameFile(file, dir.filePath("hard.txt")));
        QVERIFY(IsSameFile(file, dir.filePath("soft.txt")));
        // Removing "sub/../" leaves a path with "./" in it, which still names main.txt.
        QVERIFY(IsSameFile(file, dir.filePath("./sub/../main.txt").replace("sub/../", "")));
        // A different file with the same contents is not the same file.
        QVERIFY(!IsSameFile(file, other));
        QVERIFY(!IsSameFile(file, dir.filePath("missing.txt")));
        // A missing file is not the same file even as itself, and an empty path matches nothing.
        QVERIFY(!IsSameFile(dir.filePath("missing.txt"), dir.filePath("missing.txt")));
        QVERIFY(!IsSameFile(file, QString()));
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "test_wholefile.moc"
