// Runs the dtusim program and talks to it the way the tool does: over its pseudo-terminal and
// over a loopback TCP port, with raw frames, the reply checks and the device commands.

#include "core/eventloopwaiter.h"
#include "paramrecords.h"
#include "protocol/devicecommands.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"
#include "support/dtusimprocess.h"
#include "support/fakes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Tool evaluates this same text, so the frames it builds use the words and the prefix given here.
static const char *const Script = R"(
function PrevCmd() { return "0102"; }
function GetCmd(name) {
  return { CMD_GETPARAM: "E001", CMD_REPLYCONFIG: "E081", CMD_RESET: "E002", CMD_SETDEFAULT: "E003",
           CMD_GETSTATUS: "E004", CMD_SETSTATUS: "E005", CMD_GETCSQ: "E023", CMD_GETDTUVER: "E024" }[name];
}
)";
// The two bytes PrevCmd returns; reply offsets below are counted past them.
static const QByteArray Prefix = QByteArray::fromHex("0102");

// Starts dtusim with the script above as the script.js of its working directory.
static bool startWithScript(DtuSimProcess &sim, const QStringList &arguments)
{
    QFile script(sim.workDir.filePath("script.js"));
    if (!script.open(QIODevice::WriteOnly) || script.write(Script) < 0)
        return false;
    // Closing flushes the file before the process can read it.
    script.close();
    return sim.start(arguments);
}

// The tool's side of the pseudo-terminal.
class PtyLink : public DeviceLink
{
public:
    explicit PtyLink(const QString &path)
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal and
        // O_NONBLOCK lets read return at once when nothing waits; a failed open leaves fd_ at -1,
        // which isValid reports.
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios raw{};
        // cfmakeraw turns off echo, line editing and character translation, so frame bytes pass
        // through unchanged.
        if (fd_ >= 0 && ::tcgetattr(fd_, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(fd_, TCSANOW, &raw);
        }
    }
    ~PtyLink() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isValid() const { return fd_ >= 0; }
    // The exchange sees this link as an open serial port, never as a TCP one.
    bool serialOpen() const override { return true; }
    bool tcpConnected() const override { return false; }
    void write(const QByteArray &bytes) override
    {
        // Counts calls, not bytes; faultsOnTheFly uses it to count the work-mode switch's frames.
        ++writes;
        qsizetype done = 0;
        // Loops over partial writes; an error or a full buffer (n <= 0) stops it and leaves the
        // rest unwritten.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
    }
    QByteArray read() override
    {
        QByteArray bytes;
        char buffer[512];
        ssize_t n;
        // With O_NONBLOCK the loop ends once read reports no data or an error, so an empty result
        // means nothing was waiting.
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        return bytes;
    }
    int writes = 0;

private:
    int fd_ = -1;
};

class SocketLink : public DeviceLink
{
public:
    explicit SocketLink(QTcpSocket &socket) : socket_(socket) {}
    bool serialOpen() const override { return false; }
    bool tcpConnected() const override { return socket_.state() == QAbstractSocket::ConnectedState; }
    void write(const QByteArray &bytes) override
    {
        // flush hands the bytes to the socket at once rather than when the event loop next runs.
        socket_.write(bytes);
        socket_.flush();
    }
    QByteArray read() override { return socket_.readAll(); }

private:
    QTcpSocket &socket_;
};

// The tool's exchange machinery on a real link and a real clock.
struct Tool {
    // ex is declared last because it takes state, script, link, waiter and ui; the script is
    // evaluated in the body, once every member exists.
    explicit Tool(DeviceLink &deviceLink) : link(deviceLink) { script.evaluate(Script); }
    QByteArray ask(quint16 word, const QByteArray &data = {}, int timeoutMs = 3000)
    {
        // Sends one frame and returns whatever CollectReply gathers within timeoutMs, raw and
        // unchecked.
        link.write(ex.BuildFrame(word, data));
        return ex.CollectReply(timeoutMs);
    }

    DeviceLink &link;
    AppState state;
    ScriptHost script;
    EventLoopWaiter waiter;
    RecordingFrontend ui;
    Exchange ex{state, script, link, waiter, ui};
};

class TestDtuSim : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ptyAnswersCommands()
    {
        DtuSimProcess sim;
        QVERIFY(startWithScript(sim, {"--pty"}));
        // dtusim announces the path of its pseudo-terminal, which the test opens as the tool's
        // end.
        QVERIFY2(sim.ptyPath.startsWith("/dev/"), qPrintable(sim.ptyPath));
        PtyLink link(sim.ptyPath);
        QVERIFY(link.isValid());
        Tool tool(link);

        const CodeByteCheck status = CheckCodeByte(tool.ask(0xE004), 0xE004);
        QCOMPARE(status.value, 2);

        // Asks for two parameters at once: the data is their ids, 0030 and 0040.
        const QByteArray reply = tool.ask(0xE001, hex("00300040"));
        // With the two-byte prefix the checked byte is at index 6.
        QCOMPARE(quint8(reply[4 + Prefix.size()]), quint8(0xE0));
        // Expected records: 0030 with its eight-byte value has length 10 (000A) and 0040 with one
        // byte has length 3, giving 000A 0030, the value, then 0003 0040 08.
        QCOMPARE(CheckData(reply, true, int(Prefix.size())).value(),
                 records({{0x0030, "12345678"}, {0x0040, hex("08")}}));

        // The device commands of the tool itself.
        QCOMPARE(SetStatus(tool.ex, 5), 0);
        // The status set just before is read back, so the simulator keeps state between commands.
        QCOMPARE(GetStatus(tool.ex), 5);
        QCOMPARE(GetCsq(tool.ex), 23);
        QCOMPARE(GetVersion(tool.ex), QString("DTUSIM V1.0"));
        QCOMPARE(GetImei(tool.ex), QString("861234567890123"));
        QCOMPARE(SetClock(tool.ex, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), 0);
        // Compared only down to the tens of minutes, so the time passed since the set does not
        // fail it.
        QVERIFY(GetClock(tool.ex).startsWith("2024-03-05 07:0"));
        // A write then a read of the same id shows the new value stored; the 2 passed to CheckData
        // is the prefix length.
        QCOMPARE(tool.ex.Command(0x0030, "87654321"), 0);
        QCOMPARE(CheckData(tool.ask(0xE001, hex("0030")), true, 2).value(), records({{0x0030, "87654321"}}));

        // Bytes outside a frame come back as transparent data.
        link.write("hello");
        QCOMPARE(tool.ex.CollectReply(3000), QByteArray("hello"));
    }

    void faultsOnTheFly()
    {
        DtuSimProcess sim;
        QVERIFY(startWithScript(sim, {"--pty"}));
        PtyLink link(sim.ptyPath);
        Tool tool(link);

        // Each control line is answered with ok and the line itself.
        QCOMPARE(sim.control("fault refuse"), QString("ok: fault refuse"));
        QCOMPARE(tool.ex.Command(0x0030, "87654321"), FrameResult::Refused);

        // Every fault below is preceded by fault none, so one fault is tested at a time.
        QCOMPARE(sim.control("fault none"), QString("ok: fault none"));
        QCOMPARE(sim.control("fault badsum"), QString("ok: fault badsum"));
        QCOMPARE(tool.ex.Command(0x0030, "87654321"), FrameResult::BadChecksum);

        sim.control("fault none");
        sim.control("fault stray");
        QCOMPARE(tool.ex.Command(0x0030, "87654321"), 0); // acknowledgements skip leading garbage
        // Unlike acknowledgements, a status reply behind stray bytes is refused as a bad header.
        QCOMPARE(GetStatus(tool.ex), FrameResult::BadHeader);

        sim.control("fault none");
        sim.control("fault split");
        QCOMPARE(GetStatus(tool.ex), 2); // pieces 300 ms apart are one reply

        sim.control("fault none");
        QCOMPARE(sim.control("fault ack-after 3"), QString("ok: fault ack-after 3"));
        // Reset just before the switch so the count holds only its frames; the simulator answers
        // the third, as asked.
        link.writes = 0;
        QCOMPARE(SwitchWorkMode(tool.ex, 1), 0);
        QCOMPARE(link.writes, 3);
        QCOMPARE(tool.ui.log.last(), QString("[工作模式切换成功]"));

        QCOMPARE(sim.control("fault silent"), QString("ok: fault silent"));
        // A short wait keeps the silent case quick; no reply at all gives NoReply.
        QCOMPARE(CheckCodeByte(tool.ask(0xE004, {}, 1000), 0xE004).value, FrameResult::NoReply);

        // An unknown fault name and a status of 300 are refused with an error line.
        QVERIFY(sim.control("fault explode").startsWith("error: "));
        QVERIFY(sim.control("status 300").startsWith("error: "));

        // A megabyte without a newline is dropped whole; the next line is heard again.
        sim.process().write(QByteArray(1 << 20, 'x') + "\n");
        QCOMPARE(sim.control("fault none"), QString("ok: fault none"));
    }

    void tcpWantsThePasswordFirst()
    {
        DtuSimProcess sim;
        // Port 0 lets the simulator pick a free port; tcpAddress and tcpPort come from what it
        // announces.
        QVERIFY(startWithScript(sim, {"--tcp", "127.0.0.1:0", "--password", "secret"}));
        QVERIFY2(sim.tcpAddress.startsWith("127.0.0.1:"), qPrintable(sim.tcpAddress));
        const quint16 port = sim.tcpPort;

        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", port);
        QVERIFY(socket.waitForConnected(3000));
        SocketLink link(socket);
        Tool tool(link);

        // The password and a status read, trickling in a few bytes at a time.
        const QByteArray stream = "secret" + tool.ex.BuildFrame(0xE004);
        // Three bytes at a time, 20 ms apart, so the password and the frame arrive split across
        // many reads and must be joined.
        for (qsizetype i = 0; i < stream.size(); i += 3) {
            link.write(stream.mid(i, 3));
            tool.waiter.sleep(20);
        }
        QCOMPARE(CheckCodeByte(tool.ex.CollectReply(3000), 0xE004).value, 2);
        // The connection keeps serving commands once the password has been taken.
        QCOMPARE(GetCsq(tool.ex), 23);

        // A second client sending something other than the password is disconnected.
        QTcpSocket intruder;
        intruder.connectToHost("127.0.0.1", port);
        QVERIFY(intruder.waitForConnected(3000));
        intruder.write("908172");
        QVERIFY(intruder.waitForDisconnected(3000));
    }

    void linkAndChatter()
    {
        DtuSimProcess sim;
        const QString linkPath = sim.workDir.filePath("dtu");
        // --link asks for a symlink to the pseudo-terminal, and --chatter makes it send numbered
        // lines unprompted.
        QVERIFY(startWithScript(sim, {"--pty", "--link", linkPath, "--chatter", "100"}));
        QCOMPARE(QFileInfo(linkPath).symLinkTarget(), sim.ptyPath);
        PtyLink link(linkPath);
        Tool tool(link);
        QByteArray heard; // chatter never falls silent, so no reply collector here
        // At most 300 rounds of 10 ms, about three seconds, ending once the second chatter line
        // has arrived.
        for (int i = 0; i < 300 && !heard.contains("DTUSIM chatter 2\r\n"); ++i) {
            tool.waiter.sleep(10);
            heard += link.read();
        }
        // Chatter is numbered from 1 and nothing else comes before it.
        QVERIFY2(heard.startsWith("DTUSIM chatter 1\r\nDTUSIM chatter 2\r\n"), heard.constData());

        // quit on standard input ends the simulator with exit code 0.
        sim.process().write("quit\n");
        QVERIFY(sim.process().waitForFinished(3000));
        QCOMPARE(sim.process().exitCode(), 0);
        // exists follows the link, so a dangling symlink would pass it; isSymLink checks that the
        // link itself was removed.
        QVERIFY(!QFileInfo::exists(linkPath) && !QFileInfo(linkPath).isSymLink());
    }

    // One process, several units: each its own pseudo-terminal, symlink and consecutive port,
    // and its own state; a control line reaches every unit or the one it names.
    void severalUnits()
    {
        QTemporaryDir dir;
        // DtuSimProcess is not used here, so the script is written by hand into the working
        // directory.
        QFile script(dir.filePath("script.js"));
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write(Script) > 0);
        script.close();
        QProcess sim;
        sim.setWorkingDirectory(dir.path());
        sim.start(DtuSimProcess::program(),
                  {"--units", "3", "--pty", "--link", dir.filePath("dtu"), "--tcp", "127.0.0.1:0"});
        QStringList lines;
        QElapsedTimer waited;
        waited.start();
        // Up to five seconds for six announcements; the checks below expect three pty lines, then
        // three tcp lines, in unit order.
        while (lines.size() < 6 && waited.elapsed() < 5000)
            if (sim.canReadLine() || sim.waitForReadyRead(100))
                lines << QString::fromUtf8(sim.readLine()).trimmed();
        QCOMPARE(lines.size(), 6);
        QList<quint16> ports;
        for (int unit = 0; unit < 3; ++unit) {
            QVERIFY2(lines[unit].startsWith("pty: "), qPrintable(lines[unit]));
            // Each unit's symlink is the --link path with its number appended; mid(5) strips the
            // "pty: " label.
            QCOMPARE(QFileInfo(dir.filePath("dtu%1").arg(unit)).symLinkTarget(), lines[unit].mid(5));
            QVERIFY2(lines[3 + unit].startsWith("tcp: 127.0.0.1:"), qPrintable(lines[3 + unit]));
            // The port is the text after the last colon.
            ports << quint16(lines[3 + unit].section(':', -1).toUInt());
        }
        QCOMPARE(ports[1], quint16(ports[0] + 1));
        QCOMPARE(ports[2], quint16(ports[0] + 2));

        // Sends one control line on standard input and returns the first reply line, waiting up to
        // three seconds.
        const auto control = [&sim](const QByteArray &line) {
            sim.write(line + "\n");
            sim.waitForReadyRead(3000);
            return QString::fromUtf8(sim.readLine()).trimmed();
        };
        // A unit prefix sends the line to that unit only, counting from 0; without one it reaches
        // every unit, and unit 3 of three does not exist.
        QCOMPARE(control("unit 1 status 5"), QString("ok: unit 1 status 5"));
        QCOMPARE(control("csq 17"), QString("ok: csq 17"));
        QVERIFY(control("unit 3 status 1").startsWith("error: "));
        for (int unit = 0; unit < 3; ++unit) {
            QTcpSocket socket;
            socket.connectToHost("127.0.0.1", ports[unit]);
            QVERIFY(socket.waitForConnected(3000));
            SocketLink link(socket);
            Tool tool(link);
            link.write("908172" + tool.ex.BuildFrame(0xE004));
            // Only unit 1 took status 5, the others keep the starting 2, while every unit took csq
            // 17.
            QCOMPARE(CheckCodeByte(tool.ex.CollectReply(3000), 0xE004).value, unit == 1 ? 5 : 2);
            QCOMPARE(GetCsq(tool.ex), 17);
        }
        sim.write("quit\n");
        QVERIFY(sim.waitForFinished(3000));
        QVERIFY(!QFileInfo(dir.filePath("dtu0")).isSymLink());
    }

    // A name listens where it resolves, never on every address; IPv6 in brackets, as announced.
    void listensExactlyWhereAsked_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("announced");
        // localhost is announced as the IPv4 address it resolves to, not as a wildcard.
        QTest::newRow("a name") << "localhost:0"
                                << "127.0.0.1:";
        QTest::newRow("IPv4") << "127.0.0.1:0"
                              << "127.0.0.1:";
        QTest::newRow("IPv6 in brackets") << "[::1]:0"
                                          << "[::1]:";
    }
    void listensExactlyWhereAsked()
    {
        QFETCH(QString, address);
        QFETCH(QString, announced);
        // Binding a throwaway server to ::1 tells whether this machine has IPv6 loopback before
        // the IPv6 row runs.
        if (address.contains("::1") && !QTcpServer().listen(QHostAddress::LocalHostIPv6))
            QSKIP("this machine has no IPv6 loopback (::1)");
        DtuSimProcess sim;
        QVERIFY(startWithScript(sim, {"--tcp", address}));
        QVERIFY2(sim.tcpAddress.startsWith(announced), qPrintable(sim.tcpAddress));
        QTcpSocket socket;
        // Connects with the address family the announcement shows, so the connect fails if the
        // simulator listened elsewhere.
        socket.connectToHost(sim.tcpAddress.startsWith('[') ? QHostAddress::LocalHostIPv6
                                                            : QHostAddress::LocalHost,
                             sim.tcpPort);
        QVERIFY(socket.waitForConnected(3000));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Rows expecting 2 cannot be parsed or are out of range; rows expecting 1 parse but fail
        // when used.
        QTest::newRow("tcp port not a number") << QStringList{"--tcp", "localhost:http"} << 2;
        QTest::newRow("tcp bracket not closed") << QStringList{"--tcp", "[::1:0"} << 2;
        QTest::newRow("tcp host that does not resolve") << QStringList{"--tcp", "nosuch.invalid:0"} << 1;
        QTest::newRow("centre without port") << QStringList{"--centre", "localhost"} << 2;
        QTest::newRow("unknown fault") << QStringList{"--fault", "explode"} << 2;
        QTest::newRow("seed not a number") << QStringList{"--seed", "x"} << 2;
        QTest::newRow("missing definition file") << QStringList{"--pty", "--defs", "missing.txt"} << 1;
        QTest::newRow("no units") << QStringList{"--units", "0"} << 2;
        // Three units from 65534 would need ports 65534, 65535 and 65536, one past the last.
        QTest::newRow("units past the last port")
            << QStringList{"--units", "3", "--tcp", "127.0.0.1:65534"} << 1;
    }
    void badArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        DtuSimProcess sim;
        startWithScript(sim, arguments); // it announces nothing, whatever the arguments ask for
        // Waits up to five seconds for the process to exit on its own.
        QTRY_VERIFY_WITH_TIMEOUT(!sim.isRunning(), 5000);
        // A normal exit means it stopped itself with that code rather than crashing.
        QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.process().exitCode(), exitCode);
    }
};

QTEST_GUILESS_MAIN(TestDtuSim)
#include "test_dtusim.moc"
