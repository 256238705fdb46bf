/*
 * Checks the data-centre path end to end with real processes. `dtuctl listen` is started on port
 * 0, and the address it announces on its first stdout line is handed to the simulator as its
 * centre. A reading written to the simulator's pseudo-terminal must then show up in the listener's
 * output. `waitForLine` appends to a buffer the caller holds, so all of the listener's output
 * builds up in `Listener::out` across waits. Two data-driven tests check that bad `listen` and
 * `--centre` arguments end the program with exit code 2 and nothing on stdout.
 */
#include "link/datacentrelistener.h"
#include "support/dtusimprocess.h"

#include <QProcess>
#include <QSerialPort>
#include <QTest>

namespace
{
QString exampleScriptPath()
{
    return qEnvironmentVariable("DTU_SOURCE_DIR") + QStringLiteral("/examples/script.js");
}

QString dtuctlProgram()
{
    return qEnvironmentVariable("DTU_BINARY_DIR") + QStringLiteral("/cli/dtuctl");
}

// Reads the process's stdout until a line contains text; all of it so far.
QString waitForLine(QProcess &process, const QString &text, QString &seen)
{
    QElapsedTimer timer;
    timer.start();
    // The buffer is tested before any read, so text gathered by an earlier call ends the wait at
    // once. After 5 s, or once the process exits, the loop returns what it has, so callers must
    // check the result themselves.
    while (!seen.contains(text) && timer.elapsed() < 5000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(50);
        seen += QString::fromUtf8(process.readAllStandardOutput());
    }
    return seen;
}

// The listener, ended by its own id when the test ends.
struct Listener {
    QProcess process;
    QString out;
    ~Listener()
    {
        // Kills the listener only if a failed check left it running, then waits up to 3 s for it
        // to end.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
};
} // namespace

// The whole path on one PC: a serial device sends through the simulated DTU, which carries it to
// the data-centre listener.
class TestCentreIntegration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theListenerShowsWhatTheDtuDelivers()
    {
        Listener centre;
        // Port 0 lets the system pick a free port, which is known only from the listener's first
        // line.
        centre.process.start(dtuctlProgram(), {"listen", "--port", "0", "--host", "127.0.0.1"});
        QVERIFY(centre.process.waitForStarted());
        waitForLine(centre.process, "\n", centre.out);
        QVERIFY2(centre.out.startsWith("listening: 127.0.0.1:"), qPrintable(centre.out));
        const QString address = centre.out.trimmed().mid(QStringLiteral("listening: ").size());

        DtuSimProcess sim;
        QVERIFY(sim.start({"--pty", "--script", exampleScriptPath(), "--centre", address}));
        // Waiting for the connection first means the reading is not written before the link to the
        // centre exists.
        QVERIFY2(waitForLine(centre.process, "connected: 127.0.0.1:", centre.out).contains("connected: "),
                 qPrintable(centre.out));

        QSerialPort device(sim.ptyPath);
        QVERIFY(device.open(QIODevice::ReadWrite));
        device.setBaudRate(57600);
        const QByteArray reading = "T=21.5\r\n";
        device.write(reading);
        QVERIFY(device.waitForBytesWritten(1000));
        const QString line = DataCentreLine(QString(), reading).mid(2); // without the peer
        QVERIFY2(waitForLine(centre.process, line, centre.out).contains(line), qPrintable(centre.out));
        // Carried to the centre, not echoed back to the device.
        QVERIFY(!device.waitForReadyRead(200));
    }

    void listenNeedsAPort_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no port") << QStringList{"listen"};
        QTest::newRow("not a number") << QStringList{"listen", "--port", "x"};
        QTest::newRow("too large") << QStringList{"listen", "--port", "70000"};
        QTest::newRow("bad host") << QStringList{"listen", "--port", "0", "--host", "nowhere"};
    }
    void listenNeedsAPort()
    {
        QFETCH(QStringList, arguments);
        QProcess dtuctl;
        dtuctl.start(dtuctlProgram(), arguments);
        QVERIFY(dtuctl.waitForFinished(5000));
        // A usage error: exit code 2 and an empty stdout, so no listening line was announced.
        QCOMPARE(dtuctl.exitCode(), 2);
        QVERIFY(dtuctl.readAllStandardOutput().isEmpty());
    }

    void theSimulatorsCentreIsHostAndPort_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::newRow("no port") << "127.0.0.1";
        QTest::newRow("no host") << ":5001";
        QTest::newRow("port 0") << "127.0.0.1:0";
        QTest::newRow("not a port") << "127.0.0.1:x";
    }
    void theSimulatorsCentreIsHostAndPort()
    {
        QFETCH(QString, centre);
        QProcess sim;
        // A plain QProcess, so the exit code and stderr of a simulator that refuses its arguments
        // can be read after it ends.
        sim.start(DtuSimProcess::program(), {"--pty", "--centre", centre});
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 2);
        QVERIFY(QString::fromUtf8(sim.readAllStandardError()).contains("--centre wants HOST:PORT"));
        QVERIFY(sim.readAllStandardOutput().isEmpty()); // no pseudo-terminal was announced
    }
};

QTEST_MAIN(TestCentreIntegration)
#include "test_centre_integration.moc"
