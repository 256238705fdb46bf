#pragma once

#include "core/gbk.h"
#include "link/linkrig.h"
#include "protocol/frame.h"
#include "protocol/hex.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

inline QString sourcePath(const QString &relative)
{
    return qEnvironmentVariable("DTU_SOURCE_DIR") + QLatin1Char('/') + relative;
}
inline QString exampleScriptPath()
{
    return sourcePath(QStringLiteral("examples/script.js"));
}

// Copies examples/main.txt and examples/ext.txt into dir (opening the port rewrites the main
// file with the link keys, and the examples must stay as they are). Returns the main file's path.
inline QString copyExamples(const QTemporaryDir &dir)
{
    for (const char *name : {"main.txt", "ext.txt"}) {
        const QString target = dir.filePath(QString::fromLatin1(name));
        QFile::remove(target);
        if (!QFile::copy(sourcePath(QStringLiteral("examples/") + QLatin1String(name)), target))
            return QString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return dir.filePath(QStringLiteral("main.txt"));
}

// A JSON member of a GBK definition file as it is on disk now.
inline QString fileMember(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QJsonDocument::fromJson(fromGbk(file.readAll()).toUtf8()).object().value(name).toString();
}

// The whole session as the window builds it: the real links and the connection, the example
// script and definition files, and the 100 ms receive poll on a timer.
struct ToolRig : LinkRig {
    ParamTables &tables = SessionTestAccess::tables(session);
    ParamEditor &editor = SessionTestAccess::editor(session);
    TLineGet &lineGet = SessionTestAccess::lines(session);
    QTimer pollTimer; // Timer1
    int pollTicks = 0;
    QString counterText; // the transparent test's status bar
    QList<PortState> portStates;
    QStringList tcpLabels;
    QTemporaryDir dir;
    QString definitionPath;

    ToolRig()
    {
        session.LoadScript(exampleScriptPath());
        QObject::connect(&connection, &Connection::portStateChanged, &connection,
                         [this](const PortState &port) { portStates.append(port); });
        QObject::connect(&connection, &Connection::tcpStateChanged, &connection,
                         [this](TcpLinkState link) { tcpLabels.append(TcpLabelText(link)); });
        pollTimer.setInterval(ReceivePollIntervalMs);
        QObject::connect(&pollTimer, &QTimer::timeout, &pollTimer, [this] {
            ++pollTicks;
            if (const std::optional<QString> text = session.PollReceived())
                counterText = *text;
        });
        pollTimer.start();
    }

    // The example definition files, from a copy in the rig's own directory.
    bool loadExamples()
    {
        definitionPath = copyExamples(dir);
        store.currentPath = definitionPath;
        return !definitionPath.isEmpty() && session.LoadDefinitionFile(definitionPath).ok;
    }

    // "打开串口" with the simulator's pseudo-terminal.
    PortState openPort(const QString &path, const QString &baud = DefaultBaudText,
                       const QString &format = DefaultFormatText)
    {
        return session.OpenPort(SerialSettings{path, baud, format});
    }

    // "连接" on 127.0.0.1 with the default password, waiting (bounded) until the connection is
    // up and set up, or failed.
    bool connectTcp(quint16 port)
    {
        TcpSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port;
        session.ConnectTcp(settings);
        if (!QTest::qWaitFor(
                [this] { return tcpLabels.contains(TcpConnectedText) || tcpLabels.contains(TcpFailedText); },
                5000))
            return false;
        // The connection's own set-up (access level, channel) runs queued after the signal.
        return QTest::qWaitFor([this] { return state.AccessLevel == 1 || !tcp.isConnected(); }, 2000) &&
               tcp.isConnected();
    }

    const ParamRow *row(TableKind kind, quint16 id)
    {
        ParamTable &table = kind == TableKind::Main ? tables.main : tables.ext;
        const int at = table.findForDecode(CaptionOf(id));
        return at < 0 ? nullptr : &table.row(at);
    }

    // The log without the frame traces.
    QStringList logLines() const
    {
        QStringList lines;
        for (const QString &line : ui.log)
            if (!line.startsWith(DownLabel) && !line.startsWith(UpLabel))
                lines.append(line);
        return lines;
    }
    // How many frames with this command word went down the link (from the trace).
    int framesSent(quint16 word) const
    {
        const QString head = DownLabel + QStringLiteral("AA 55 ");
        const QString wordText = HexTrace(QString(), WordToBytes(word));
        int count = 0;
        for (const QString &line : ui.log)
            if (line.startsWith(head) && line.mid(head.size() + 6, 6) == wordText)
                ++count;
        return count;
    }
    // Whether exactly this frame went down the link.
    bool sent(quint16 word, const QByteArray &data = {}) const
    {
        return ui.log.contains(HexTrace(DownLabel, FrameBytes(state.LastPrefix, word, data)));
    }
};
