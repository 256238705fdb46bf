/*
 * Runs each batch unit as a child process of the configured program, at most jobs at a time, and
 * turns each child's JSON output into a report that is handed to the caller as the unit ends. run
 * drives a local event loop. startNext fills a free slot, and each child's finished signal (or
 * failed start) reaches unitEnded. unitEnded records the report, calls the callback, starts the
 * next unit and quits the loop once running_ is empty. Signals reach interrupt only through bytes
 * on a socket pair, so the work runs on the event loop rather than inside the signal handler.
 */
#include "cli/batchrun.h"

#include "cli/passwordsource.h"
#include "cli/runresult.h"
#include "core/hostporttext.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Global because a signal handler can reach only globals; both ends are -1 whenever no catcher
// holds the pair.
int interruptPipe[2] = {-1, -1};

// Only write is called here because it is async-signal-safe. The byte's value is never read; only
// the count of bytes matters. A failed write is ignored.
void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(interruptPipe[1], &byte, 1);
}

// While it lives, SIGINT, SIGTERM and SIGHUP (the terminal gone) are turned into readable bytes
// for the event loop.
class InterruptCatcher
{
public:
    // When socketpair fails, notifier_ stays null and no handler is installed, so the signals keep
    // their previous dispositions and the destructor does nothing.
    explicit InterruptCatcher(const std::function<void()> &onEach)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, interruptPipe) != 0)
            return;
        notifier_ = new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read);
        // Each byte stands for one signal, so two signals that arrive before the loop reads give
        // two onEach calls, which is how a quick double Ctrl+C still escalates. At most 16 are
        // read per wakeup; any left over keep the notifier readable.
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [onEach] {
            char bytes[16];
            const ssize_t n = ::read(interruptPipe[0], bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i)
                onEach();
        });
        // The previous dispositions are saved so the destructor can restore them.
        struct sigaction action {
        };
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &oldInt_);
        ::sigaction(SIGTERM, &action, &oldTerm_);
        ::sigaction(SIGHUP, &action, &oldHup_);
    }
    // The handlers are restored before the pair is closed, so no late signal writes to a closed or
    // reused descriptor.
    ~InterruptCatcher()
    {
        if (!notifier_)
            return;
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        ::sigaction(SIGHUP, &oldHup_, nullptr);
        delete notifier_;
        ::close(interruptPipe[0]);
        ::close(interruptPipe[1]);
        interruptPipe[0] = interruptPipe[1] = -1;
    }
    InterruptCatcher(const InterruptCatcher &) = delete;
    InterruptCatcher &operator=(const InterruptCatcher &) = delete;

private:
    QSocketNotifier *notifier_ = nullptr;
    struct sigaction oldInt_ {
    };
    struct sigaction oldTerm_ {
    };
    struct sigaction oldHup_ {
    };
};

// A signal to a unit's process group; to the process alone if its group is not set up yet.
void signalUnit(qint64 pid, int signal)
{
    // A pid of 0 or less means there is no process. Passing 0 or -1 to kill would signal the
    // batch's own group or every process, hence the early return.
    if (pid <= 0)
        return;
    // A negative pid addresses the whole group. It fails while the child has not yet made its own
    // group, and then the single process is signalled instead.
    if (::kill(-pid_t(pid), signal) != 0)
        ::kill(pid_t(pid), signal);
}

// Three significant digits: 300000 ms gives "300" and 1500 gives "1.5".
QString secondsText(int ms)
{
    return QString::number(ms / 1000.0, 'g', 3);
}
} // namespace

// One live child. index points into both units_ and reports_, and out gathers all of stdout so it
// can be parsed once at the end.
struct BatchRun::Running : QObject {
    qsizetype index = 0;
    QProcess process;
    QByteArray out;
    // Holds stderr bytes after the last newline that has not been printed yet.
    QByteArray errLine;
    QElapsedTimer clock;
    QTimer bound;
    bool timedOut = false;
    bool killed = false; // by a second Ctrl+C
};

// Sized up front so each report lands at its unit's index whatever order the units end in.
BatchRun::BatchRun(Settings settings, QList<BatchUnit> units, QObject *parent)
    : QObject(parent), settings_(std::move(settings)), units_(std::move(units))
{
    reports_.resize(units_.size());
}

// Any unit still listed is killed with its group and given up to a second to be reaped before it
// is deleted.
BatchRun::~BatchRun()
{
    for (Running *unit : std::as_const(running_)) {
        signalUnit(unit->process.processId(), SIGKILL);
        unit->process.waitForFinished(1000);
        delete unit;
    }
}

// finished_ and quit_ are set before any unit starts, so both are in place whenever a unit ends.
// quit_ refers to the local loop and is only valid during this call.
QList<UnitReport> BatchRun::run(const std::function<void(const UnitReport &)> &finished)
{
    finished_ = finished;
    QEventLoop loop;
    quit_ = [&loop] { loop.quit(); };
    const InterruptCatcher catcher([this] { interrupt(); });
    // With jobs at 0 or less nothing starts, the loop is skipped and every unit falls into the
    // not-started loop below.
    for (int i = 0; i < settings_.jobs; ++i)
        startNext();
    // When nothing is running, exec would never return, because only unitEnded calls quit_.
    if (!running_.isEmpty())
        loop.exec();
    // Units that never started: the batch was interrupted first.
    for (qsizetype i = next_; i < units_.size(); ++i) {
        reports_[i].port = units_.at(i).name();
        reports_[i].result = QStringLiteral("not started (interrupted)");
        reports_[i].code = QString::fromLatin1(OutcomeCode::Interrupted);
        // Units that never ran also go through the callback, so the caller gets one call per unit.
        finished_(reports_.at(i));
    }
    return reports_;
}

// Starts at most one unit per call. unitEnded calls it again after each unit, which keeps up to
// jobs units running until units_ is used up or the batch is interrupted.
void BatchRun::startNext()
{
    if (interrupted() || next_ >= units_.size())
        return;
    auto *unit = new Running;
    unit->setParent(this); // a unit whose deletion is still pending goes with the batch
    unit->index = next_++;
    running_.append(unit);
    const BatchUnit &target = units_.at(unit->index);

    // The arguments are before, then --tcp HOST:PORT or --serial DEVICE, then after. A unit with
    // an empty port is taken to be TCP.
    QStringList arguments = settings_.before;
    if (target.port.isEmpty())
        arguments << QStringLiteral("--tcp") << HostPortText(target.host, target.tcpPort);
    else
        arguments << QStringLiteral("--serial") << target.port;
    arguments += settings_.after;
    // The unit's password goes through its environment, never on its command line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(PasswordVariable),
                       target.password.value_or(settings_.defaultPassword));
    unit->process.setProcessEnvironment(environment);
    // The unit's own process group: the terminal's Ctrl+C reaches the batch, which decides. A
    // batch that dies (killed, say) tells its units to stop after their row all the same.
    unit->process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    // Without forwarding, the child's stderr goes to the null device, so the stderr handler below
    // never fires.
    if (!settings_.forwardStderr)
        unit->process.setStandardErrorFile(QProcess::nullDevice());
    // stdout is only gathered here; it is parsed once the unit ends, so partial JSON is never
    // read.
    connect(&unit->process, &QProcess::readyReadStandardOutput, this,
            [unit] { unit->out += unit->process.readAllStandardOutput(); });
    connect(&unit->process, &QProcess::readyReadStandardError, this, [unit, name = target.name()] {
        unit->errLine += unit->process.readAllStandardError();
        // Prints each complete line with the unit's name in front and keeps any tail that has no
        // newline yet: "a\nb" prints "NAME: a" and keeps "b".
        for (qsizetype end; (end = unit->errLine.indexOf('\n')) >= 0;) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), unit->errLine.left(end).constData());
            unit->errLine.remove(0, end + 1);
        }
    });
    // Both finished and a failed start lead to unitEnded, which ignores a unit it no longer lists,
    // so each unit is reported once.
    connect(&unit->process, &QProcess::finished, this, [this, unit] { unitEnded(unit); });
    connect(&unit->process, &QProcess::errorOccurred, this, [this, unit](QProcess::ProcessError error) {
        // Only a failed start is taken here; any other error is left to the finished signal.
        if (error == QProcess::FailedToStart)
            unitEnded(unit);
    });
    unit->bound.setSingleShot(true);
    // timedOut is set before the kill so that reportOf names the time-out rather than a crash.
    connect(&unit->bound, &QTimer::timeout, this, [unit] {
        unit->timedOut = true;
        signalUnit(unit->process.processId(), SIGKILL);
    });
    // Both start before the process does, so the reported seconds and the limit include the time
    // taken to start it.
    unit->clock.start();
    unit->bound.start(settings_.unitTimeoutMs);
    unit->process.start(settings_.program, arguments);
    if (const qint64 pid = unit->process.processId(); pid > 0)
        ::setpgid(pid_t(pid), pid_t(pid)); // also here, so a signal sent at once finds the group
}

// The membership check makes a second call for the same unit do nothing. deleteLater is used
// because this runs inside the unit's own signal handlers.
void BatchRun::unitEnded(Running *unit)
{
    if (!running_.contains(unit))
        return;
    running_.removeOne(unit);
    unit->bound.stop();
    unit->out += unit->process.readAllStandardOutput();
    reports_[unit->index] = reportOf(*unit);
    finished_(reports_.at(unit->index));
    // Cuts the process's remaining connections to the batch so the dying process can no longer
    // reach the handlers.
    unit->process.disconnect(this);
    unit->deleteLater();
    startNext();
    // The loop quits only when startNext added nothing, meaning the units are used up or the batch
    // was interrupted.
    if (running_.isEmpty() && quit_)
        quit_();
}

// Starts from the child's "unit" object when there is one, then sets the name and time. The checks
// go in order: time-out, then a second Ctrl+C with no JSON, then no JSON at all, then JSON without
// "unit". Parsing with exceptions off turns bad or empty output into a non-object value.
UnitReport BatchRun::reportOf(const Running &unit) const
{
    UnitReport report;
    const QString name = units_.at(unit.index).name();
    const nlohmann::json answer = nlohmann::json::parse(unit.out.constData(), nullptr, false);
    // The ternary keeps find from being called on a value that is not an object.
    if (const auto it = answer.is_object() ? answer.find("unit") : answer.end();
        answer.is_object() && it != answer.end())
        report = UnitFromJson(*it);
    // The name from the unit list replaces any port the child wrote.
    report.port = name;
    report.seconds = double(unit.clock.elapsed()) / 1000.0;
    if (unit.timedOut) {
        report.passed = false;
        report.result = QStringLiteral("timed out after %1 s").arg(secondsText(settings_.unitTimeoutMs));
        report.code = QString::fromLatin1(OutcomeCode::TimedOut);
    } else if (unit.killed && !answer.is_object()) {
        report.result = QStringLiteral("stopped (interrupted)");
        report.code = QString::fromLatin1(OutcomeCode::Interrupted);
    } else if (!answer.is_object()) {
        report.result =
            unit.process.error() == QProcess::FailedToStart
                ? QStringLiteral("could not start %1: %2").arg(settings_.program, unit.process.errorString())
            : unit.process.exitStatus() == QProcess::CrashExit
                ? QStringLiteral("the unit's process ended abnormally")
                : QStringLiteral("the unit's process gave no result (exit %1)").arg(unit.process.exitCode());
        report.code = QString::fromLatin1(OutcomeCode::Crashed);
    } else if (!answer.contains("unit")) { // it ended before the unit's work: its link, its files
        const QString result = QString::fromStdString(answer.value("result", std::string()));
        const int exit = answer.value("exit", -1);
        report.result = exit == 3 ? QStringLiteral("link could not be opened: ") + result : result;
        report.code = QString::fromStdString(answer.value("code", std::string()));
    }
    return report;
}

// Every call is counted. The first sends SIGTERM to each running group and already stops
// startNext. From the second call on, every running unit is marked killed and sent SIGKILL.
void BatchRun::interrupt()
{
    ++interrupts_;
    for (Running *unit : std::as_const(running_)) {
        if (interrupts_ > 1)
            unit->killed = true;
        signalUnit(unit->process.processId(), interrupts_ > 1 ? SIGKILL : SIGTERM);
    }
}
