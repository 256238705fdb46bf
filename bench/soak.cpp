// A soak run: one long-lived session, driven in-process as the window drives its own, through
// the real serial link against dtusim on a pseudo-terminal with noise on the line. It mixes
// reads of the main table, writes of a few edited rows, status reads and transparent sends
// until the count or the time is reached. Every exchange must end with a result the person
// would see, and the resident memory at the end must not have grown over the one after the
// warm-up. Run by tools/soak.sh; not part of the test suite.
#include "consoles/controlconsole.h"
#include "core/eventloopwaiter.h"
#include "params/editorlogic.h"
#include "params/reading.h"
#include "params/writing.h"
#include "session/session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

namespace
{
// Longer than any exchange can take with its waits bounded (a reply's first byte within 4 s,
// its collection within 20 s, three rows per write): beyond this the run is taken as hung.
constexpr int HangSeconds = 120;
// How long a transparent send waits for dtusim's echo.
constexpr int EchoWaitMs = 2000;
// Growth beyond both of these, from after the warm-up to the end, is clear growth.
constexpr qint64 GrowthSlackKb = 2048;
constexpr int GrowthSlackPercent = 5;
constexpr int ProgressEvery = 100;

const QString NoResult = QStringLiteral("(no result)");

struct SoakOptions {
    int exchanges = 2000;
    int minutes = 20;
    quint32 seed = 1;
    int noisePercent = 10;
    bool fast = true;
    int warmup = 50;
    QString dtusim;
    QString examples;
    QList<int> kinds{0, 1, 2, 3}; // of enum Kind, drawn from evenly
};

std::optional<SoakOptions> parseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A soak run against dtusim with noise on the line."));
    parser.addHelpOption();
    const QCommandLineOption exchanges("exchanges", "Stop after N exchanges (default 2000).", "N", "2000");
    const QCommandLineOption minutes("minutes", "Stop after M minutes (default 20).", "M", "20");
    const QCommandLineOption seed("seed", "Seed of the mix and of dtusim's noise (default 1).", "N", "1");
    const QCommandLineOption noise("noise", "dtusim's noise in percent (default 10).", "PERCENT", "10");
    const QCommandLineOption fast("fast", "Fast replies: on or off (default on).", "on|off", "on");
    const QCommandLineOption warmup("warmup", "Exchanges before the first memory figure (default 50).", "N",
                                    "50");
    const QCommandLineOption dtusim("dtusim", "The dtusim program.", "PATH");
    const QCommandLineOption examples("examples", "The folder with script.js, main.txt and ext.txt.", "DIR");
    const QCommandLineOption kinds("kinds", "The exchanges to mix (default read,write,status,send).", "LIST",
                                   "read,write,status,send");
    parser.addOptions({exchanges, minutes, seed, noise, fast, warmup, dtusim, examples, kinds});
    parser.process(arguments);

    SoakOptions options;
    bool ok[5] = {};
    options.exchanges = parser.value(exchanges).toInt(&ok[0]);
    options.minutes = parser.value(minutes).toInt(&ok[1]);
    options.seed = parser.value(seed).toUInt(&ok[2]);
    options.noisePercent = parser.value(noise).toInt(&ok[3]);
    options.warmup = parser.value(warmup).toInt(&ok[4]);
    options.fast = parser.value(fast) == QLatin1String("on");
    options.dtusim = parser.value(dtusim);
    options.examples = parser.value(examples);
    options.kinds.clear();
    const QStringList names{"read", "write", "status", "send"};
    bool kindsOk = true;
    for (const QString &name : parser.value(kinds).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        kindsOk = kindsOk && names.contains(name.trimmed());
        options.kinds.append(int(names.indexOf(name.trimmed())));
    }
    const bool fastOk =
        parser.value(fast) == QLatin1String("on") || parser.value(fast) == QLatin1String("off");
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !ok[4] || !fastOk || !kindsOk || options.kinds.isEmpty() ||
        options.exchanges <= 0 || options.minutes <= 0 || options.warmup < 0 ||
        options.warmup >= options.exchanges || options.dtusim.isEmpty() || options.examples.isEmpty()) {
        std::fputs("dtu_soak: bad arguments (--help shows them; --dtusim and --examples are needed)\n",
                   stderr);
        return std::nullopt;
    }
    return options;
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QString megabytes(qint64 kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

QString duration(qint64 ms)
{
    return QStringLiteral("%1m%2s").arg(ms / 60000).arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
}

// The person keeps only what the current exchange said: a run of thousands of exchanges must
// not hold their history, or the memory figures would measure the person, not the tool.
class SoakFrontend : public Frontend
{
public:
    void setResult(const QString &text) override
    {
        panel_ = text;
        panelTexts.append(text);
    }
    QString result() const override { return panel_; }
    void addLog(const QString &line) override { log.append(line); }
    void addTrace(const QString &) override {}
    void showMessage(const QString &text) override { messages.append(text); }
    bool ask(const QString &, const QString &) override { return true; }
    void showScriptError(const QString &text) override { messages.append(text); }
    void addConsoleLine(Console console, const QString &line) override
    {
        if (console == Console::Control)
            control.append(line);
    }

    void startExchange()
    {
        log.clear();
        messages.clear();
        control.clear();
        panelTexts.clear();
    }

    QStringList log, messages, control, panelTexts; // what the current exchange said

private:
    QString panel_;
};

// dtusim on a pseudo-terminal with noise, in its own working folder.
class Device
{
public:
    bool start(const SoakOptions &options)
    {
        process_.setWorkingDirectory(dir_.path());
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(QProcess::nullDevice());
        const QString examples = QDir(options.examples).absolutePath();
        process_.start(QFileInfo(options.dtusim).absoluteFilePath(),
                       {"--pty", "--script", examples + "/script.js", "--defs", examples + "/main.txt",
                        "--seed", QString::number(options.seed), "--fault",
                        QStringLiteral("noise %1").arg(options.noisePercent)});
        if (!process_.waitForStarted(5000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine() && timer.elapsed() < 5000 && running())
            process_.waitForReadyRead(50);
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        ptyPath = line.startsWith(QLatin1String("pty: ")) ? line.mid(5) : QString();
        return !ptyPath.isEmpty();
    }
    bool running() const { return process_.state() == QProcess::Running; }
    // Ends dtusim by its own id; true when it was still running and ended normally.
    bool stop()
    {
        if (!running())
            return false;
        process_.write("quit\n");
        if (process_.waitForFinished(3000))
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.kill();
        process_.waitForFinished(3000);
        return false;
    }
    QString ptyPath;

private:
    QTemporaryDir dir_;
    QProcess process_;
};

enum class Kind { Read, Write, Status, Send };
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Read:
        return "read";
    case Kind::Write:
        return "write";
    case Kind::Status:
        return "status";
    case Kind::Send:
        return "send";
    }
    return "?";
}

// One run of exchanges on one session.
class Soak
{
public:
    Soak(const SoakOptions &options, const QString &definitionPath) : definitionPath_(definitionPath)
    {
        session.SetFastReplies(options.fast);
        // The window's receive poll: armed by arriving bytes, again while the collector owns
        // the link.
        pollTimer_.setSingleShot(true);
        pollTimer_.setInterval(ReceivePollIntervalMs);
        QObject::connect(&session, &Session::receivePending, &pollTimer_, [this] {
            if (!pollTimer_.isActive())
                pollTimer_.start();
        });
        QObject::connect(&pollTimer_, &QTimer::timeout, &session, [this] {
            session.PollReceived();
            if (session.ReceivePollDue())
                pollTimer_.start();
        });
    }

    QString setUp(const QString &examples, const QString &ptyPath)
    {
        QString reason;
        if (!session.LoadScript(examples + QStringLiteral("/script.js"), &reason))
            return QStringLiteral("script.js: ") + reason;
        if (const DefinitionLoadResult loaded = session.LoadDefinitionFile(definitionPath_); !loaded.ok)
            return definitionPath_ + QStringLiteral(": ") + loaded.error;
        if (const PortState port = session.OpenPort({ptyPath, DefaultBaudText, DefaultFormatText});
            !port.open())
            return port.panelText() + QStringLiteral(": ") + port.reason;
        session.run([this] { session.ShowPage(Page::MainTable); });
        return QString();
    }

    // One exchange of the kind; its result text, prefixed "ok " on success; NoResult when it
    // ended without one.
    QString exchange(Kind kind, int number)
    {
        ui.startExchange();
        QString result;
        if (kind == Kind::Send)
            return send(number); // the window sends outside an action, as here
        const Session::Outcome outcome = session.run([&] {
            switch (kind) {
            case Kind::Read:
                result = read();
                break;
            case Kind::Write:
                result = write(number);
                break;
            case Kind::Status:
                result = status();
                break;
            case Kind::Send:
                break;
            }
        });
        if (outcome == Session::Outcome::ScriptFailed)
            return QStringLiteral("script error: ") + ui.messages.value(0);
        if (outcome == Session::Outcome::Refused)
            return NoResult + QStringLiteral(" refused: still busy");
        return result.isEmpty() ? NoResult : result;
    }

    SoakFrontend ui;
    EventLoopWaiter waiter;
    Session session{ui, waiter};

private:
    QString read()
    {
        const ReadOutcome outcome = session.ReadMainTable();
        if (outcome.text.isEmpty())
            return QString();
        return outcome.ok() ? QStringLiteral("ok ") + outcome.text : outcome.text;
    }

    // Three rows edited as the value editor does (an edit box, a script codec, a list), then
    // the write run of "设置".
    QString write(int number)
    {
        const ParamTable &table = session.table(TableKind::Main);
        const QString id = QStringLiteral("S%1").arg(number % 10000000, 7, 10, QLatin1Char('0'));
        const QString port = QString::number(1024 + number % 60000);
        const std::pair<QString, QString> edits[] = {{"0030", id}, {"0042", port}, {"0040", QString()}};
        for (const auto &[caption, text] : edits) {
            const int row = table.findForWrite(caption);
            const std::optional<EditorFill> fill = row < 0 ? std::nullopt : session.FillEditor(row);
            if (!fill)
                return QStringLiteral("(set-up) no editor for row ") + caption;
            if (fill->kind == EditorKind::List)
                session.CommitListChoice(row, fill->items.value(number % qMax(1, int(fill->items.size()))));
            else
                session.CommitEdit(row, text);
        }
        const WriteOutcome outcome = session.WritePendingParams();
        if (outcome.rows.isEmpty())
            return QString();
        // Each row logs its "设置参数：" line, then the text the result panel shows for it.
        QStringList texts;
        for (qsizetype i = 0; i + 1 < ui.log.size(); ++i)
            if (ui.log.at(i).startsWith(QStringLiteral("设置参数：")))
                texts << ui.log.at(++i);
        if (texts.size() != outcome.rows.size())
            return QString();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts.at(i).isEmpty() || texts.at(i) == WritingText)
                return QString(); // the panel still says the write runs
            if (outcome.rows.at(i).result != FrameResult::Acknowledged)
                return texts.at(i);
        }
        return outcome.ok() ? QStringLiteral("ok ") + texts.last() : QString();
    }

    // The state read's line on the control tab; a reply with another reply word says so in
    // the result panel instead.
    QString status()
    {
        session.device().ReadStatus();
        if (ui.control.isEmpty())
            return ui.panelTexts.value(ui.panelTexts.size() - 1);
        // A line that names no failure is a state the device reported.
        const QString line = ui.control.first();
        return line.contains(QStringLiteral("失败")) ? line : QStringLiteral("ok ") + line;
    }

    // A line of text out through the transparent test; dtusim echoes it.
    QString send(int number)
    {
        const QString text = QStringLiteral("soak %1").arg(number);
        const qint32 before = session.counters().received;
        const SendOutcome outcome = session.SendTransparent(text, InputMode::Text, QStringLiteral("1"));
        if (outcome != SendOutcome::Sent)
            return QStringLiteral("send refused (%1)").arg(int(outcome));
        const qint64 until = waiter.now() + EchoWaitMs;
        while (session.counters().received - before < text.size() && waiter.now() < until)
            waiter.sleep(PollStepMs);
        return session.counters().received - before >= text.size() ? QStringLiteral("ok echo received")
                                                                   : QStringLiteral("echo missing");
    }

    QString definitionPath_;
    QTimer pollTimer_;
};

// Ends the process when one exchange runs for longer than any can: a hang is a finding, and
// the event loop that would notice it is the one that hangs.
class HangGuard
{
public:
    HangGuard()
        : thread_([this] {
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(500));
                  const qint64 started = startedAt_;
                  if (started > 0 && nowMs() - started > HangSeconds * 1000LL) {
                      std::fprintf(stderr, "dtu_soak: exchange %d (%s) has run for over %d s: hung\n",
                                   number_.load(), kind_.load(), HangSeconds);
                      std::_Exit(3);
                  }
              }
          })
    {
    }
    ~HangGuard()
    {
        stop_ = true;
        thread_.join();
    }
    void begin(int number, const char *kind)
    {
        number_ = number;
        kind_ = kind;
        startedAt_ = nowMs();
    }
    void end() { startedAt_ = 0; }

private:
    static qint64 nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::atomic<bool> stop_{false};
    std::atomic<qint64> startedAt_{0};
    std::atomic<int> number_{0};
    std::atomic<const char *> kind_{""};
    std::thread thread_;
};

// Copies of the example definition files, so nothing the run does can change them.
QString copyDefinitions(const QString &examples, const QTemporaryDir &dir)
{
    for (const char *name : {"main.txt", "ext.txt"})
        if (!QFile::copy(examples + QLatin1Char('/') + QLatin1String(name),
                         dir.filePath(QLatin1String(name))))
            return QString();
    return dir.filePath(QStringLiteral("main.txt"));
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("dtu.*=false"));
    const std::optional<SoakOptions> options = parseOptions(app.arguments());
    if (!options)
        return 2;
    const QString examples = QDir(options->examples).absolutePath();

    Device device;
    if (!device.start(*options)) {
        std::fprintf(stderr, "dtu_soak: %s did not announce its pseudo-terminal\n",
                     qPrintable(options->dtusim));
        return 2;
    }
    QTemporaryDir files;
    const QString definitionPath = copyDefinitions(examples, files);
    Soak soak(*options, definitionPath);
    if (const QString problem = definitionPath.isEmpty() ? QStringLiteral("cannot copy the example files")
                                                         : soak.setUp(examples, device.ptyPath);
        !problem.isEmpty()) {
        std::fprintf(stderr, "dtu_soak: %s\n", qPrintable(problem));
        device.stop();
        return 2;
    }
    std::printf("soak: up to %d exchanges or %d min, seed %u, dtusim noise %d %%, fast replies %s, on %s\n",
                options->exchanges, options->minutes, options->seed, options->noisePercent,
                options->fast ? "on" : "off", qPrintable(device.ptyPath));
    std::fflush(stdout);

    std::mt19937 mix(options->seed);
    std::map<std::pair<QString, QString>, int> results; // (kind, text) -> count
    int undefined = 0;
    int failures = 0;
    qint64 rssStart = -1;
    QList<qint64> samples;
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(options->minutes) * 60000;
    HangGuard watchdog;
    int done = 0;
    while (done < options->exchanges && clock.elapsed() < limitMs && device.running()) {
        const Kind kind = Kind(options->kinds.at(int(mix() % quint32(options->kinds.size()))));
        watchdog.begin(done + 1, kindName(kind));
        const QString text = soak.exchange(kind, done + 1);
        watchdog.end();
        ++done;
        ++results[{QLatin1String(kindName(kind)), text}];
        if (text.startsWith(NoResult)) {
            ++undefined;
            std::fprintf(stderr, "dtu_soak: exchange %d (%s) ended without a result: %s\n", done,
                         kindName(kind), qPrintable(text));
            for (const QString &line : std::as_const(soak.ui.log))
                std::fprintf(stderr, "    log: %s\n", qPrintable(line));
        } else if (!text.startsWith(QLatin1String("ok "))) {
            ++failures;
        }
        if (done == options->warmup)
            samples << (rssStart = residentKb());
        if (done % ProgressEvery == 0) {
            samples << residentKb();
            std::printf("  %5d exchanges  %s  rss %s  failed %d  no result %d\n", done,
                        qPrintable(duration(clock.elapsed())), qPrintable(megabytes(samples.last())),
                        failures, undefined);
            std::fflush(stdout);
        }
    }
    const qint64 elapsed = clock.elapsed();
    const qint64 rssEnd = residentKb();
    const bool deviceAlive = device.running();
    soak.session.ClosePort();
    const bool deviceEndedWell = device.stop();

    std::printf("\nsoak: %d exchanges in %s (%.2f s each)\n", done, qPrintable(duration(elapsed)),
                done ? double(elapsed) / 1000.0 / done : 0.0);
    std::printf("  %-7s %6s  %s\n", "kind", "count", "result");
    for (const auto &[key, count] : results)
        std::printf("  %-7s %6d  %s\n", qPrintable(key.first), count, qPrintable(key.second));
    std::printf("failed exchanges: %d; without a result: %d\n", failures, undefined);
    QStringList sampleTexts;
    for (const qint64 kb : std::as_const(samples))
        sampleTexts << QString::number(double(kb) / 1024.0, 'f', 1);
    std::printf("resident memory (MB) after the warm-up, then every %d exchanges: %s\n", ProgressEvery,
                qPrintable(sampleTexts.join(QLatin1Char(' '))));
    const qint64 growth = rssEnd - rssStart;
    const bool grew =
        rssStart < 0 || (growth > GrowthSlackKb && growth * 100 > rssStart * GrowthSlackPercent);
    std::printf("resident memory: %s after %d warm-up exchanges, %s at the end (%+.1f MB)\n",
                qPrintable(megabytes(rssStart)), options->warmup, qPrintable(megabytes(rssEnd)),
                double(growth) / 1024.0);

    QStringList faults;
    if (undefined > 0)
        faults << QStringLiteral("%1 exchanges without a result").arg(undefined);
    if (grew)
        faults << QStringLiteral("resident memory grew");
    if (!deviceAlive || !deviceEndedWell)
        faults << QStringLiteral("dtusim did not run to the end");
    if (done < options->exchanges && elapsed < limitMs)
        faults << QStringLiteral("stopped early");
    std::printf("verdict: %s\n",
                faults.isEmpty() ? "PASS" : qPrintable("FAIL: " + faults.join(QStringLiteral("; "))));
    return faults.isEmpty() ? 0 : 1;
}
