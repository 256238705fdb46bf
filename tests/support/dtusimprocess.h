#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The dtusim program as a child process: its pseudo-terminal and TCP port as it announces them
// on stdout, its control lines on stdin. Every wait is bounded; the process is ended when the
// object goes, by its own id only.
class DtuSimProcess
{
public:
    static constexpr int StartTimeoutMs = 5000;
    static constexpr int LineTimeoutMs = 5000;

    static QString program()
    {
        return qEnvironmentVariable("DTU_BINARY_DIR") + QStringLiteral("/sim/dtusim");
    }

    // Starts dtusim in a temporary working directory with the arguments and waits for the
    // announcements: "pty: PATH" when --pty is given, "tcp: HOST:PORT" when --tcp is.
    bool start(const QStringList &arguments)
    {
        if (!workDir.isValid())
            return false;
        process_.setWorkingDirectory(workDir.path());
        process_.start(program(), arguments);
        if (!process_.waitForStarted(StartTimeoutMs))
            return false;
        if (arguments.contains(QStringLiteral("--pty"))) {
            ptyPath = valueOf(QStringLiteral("pty: "));
            if (ptyPath.isEmpty())
                return false;
        }
        if (arguments.contains(QStringLiteral("--tcp"))) {
            tcpAddress = valueOf(QStringLiteral("tcp: "));
            bool ok = false;
            tcpPort = quint16(tcpAddress.section(QLatin1Char(':'), -1).toUInt(&ok));
            if (!ok || tcpPort == 0)
                return false;
        }
        return true;
    }

    // Sends a control line ("fault silent", "status 3", ...) and returns dtusim's answer to it,
    // so the change is in force once this returns.
    QString control(const QString &line)
    {
        process_.write((line + QLatin1Char('\n')).toUtf8());
        return nextLine();
    }

    // The device goes away at once, as when the cable is pulled.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(LineTimeoutMs);
    }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    QProcess &process() { return process_; }

    // What dtusim logged on stderr (each frame it saw, each fault it applied).
    QString log() { return QString::fromUtf8(stderr_ += process_.readAllStandardError()); }

    ~DtuSimProcess()
    {
        if (isRunning()) {
            process_.write("quit\n");
            if (!process_.waitForFinished(3000)) {
                process_.kill();
                process_.waitForFinished(3000);
            }
        }
        if (QTest::currentTestFailed())
            qWarning("dtusim said:\n%s", qPrintable(log()));
    }

    QTemporaryDir workDir;
    QString ptyPath;
    QString tcpAddress; // "HOST:PORT" as announced
    quint16 tcpPort = 0;

private:
    QString nextLine()
    {
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine() && timer.elapsed() < LineTimeoutMs && isRunning())
            process_.waitForReadyRead(50);
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // The rest of the first stdout line that begins with start; empty when none comes in time.
    QString valueOf(const QString &start)
    {
        for (int i = 0; i < 4; ++i) {
            const QString line = nextLine();
            if (line.startsWith(start))
                return line.mid(start.size());
            if (line.isEmpty())
                break;
        }
        return QString();
    }

    QProcess process_;
    QByteArray stderr_;
};
