// Reads the built-in catalogue (all 48 rows, access level 2) from dtusim on a pseudo-terminal,
// then writes every row back with fast replies, and sets the write's time against what the
// exchanges need at the least: the bytes on a 57600 Bd 8N1 line (10 bits a byte, both ways)
// plus the simulator's turnaround before each reply. Target: at most 1.5x that.
//
//   dtu_fastwrite_bench [TURNAROUND_MS]      (default 20; runs 5 writes, prints the median)
#include "integration/simvalues.h"
#include "params/catalogue.h"
#include "support/dtusimprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace
{

constexpr int Runs = 5;
constexpr double LineBitsPerSecond = 57600;
constexpr double BitsPerByte = 10; // start bit, 8 data bits, stop bit

// The bytes of the frames traced in the log, both ways ("下行：AA 55 …", "上行：…").
qsizetype tracedBytes(const QStringList &log)
{
    qsizetype bytes = 0;
    for (const QString &line : log)
        if (line.startsWith(DownLabel) || line.startsWith(UpLabel))
            bytes += line.mid(DownLabel.text().size()).split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
    return bytes;
}

int exchanges(const QStringList &log)
{
    return int(std::count_if(log.begin(), log.end(),
                             [](const QString &line) { return line.startsWith(DownLabel); }));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DTU_SOURCE_DIR"))
        qputenv("DTU_SOURCE_DIR", DTU_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("DTU_BINARY_DIR"))
        qputenv("DTU_BINARY_DIR", DTU_BINARY_DIR);
    const int turnaroundMs = argc > 1 ? QByteArray(argv[1]).toInt() : 20;

    DtuSimProcess sim;
    ToolRig tool;
    // The simulator holds a value for every catalogue row besides the example file's.
    const QStringList simArguments{QStringLiteral("--pty"), QStringLiteral("--script"), exampleScriptPath(),
                                   QStringLiteral("--defs"), sourcePath(QStringLiteral("examples/main.txt"))};
    if (!sim.start(simArguments) || !tool.openPort(sim.ptyPath).open() ||
        sim.control(QStringLiteral("fault turnaround %1").arg(turnaroundMs)).isEmpty()) {
        std::fprintf(stderr, "dtusim did not start, or the port did not open\n");
        return 1;
    }
    Session &session = tool.session;
    session.UnlockLevel(2);
    session.ShowPage(Page::MainTable);
    tool.state.FastReplies = true;
    tool.state.TraceAll = true;
    if (!session.ReadMainTable().ok()) {
        std::fprintf(stderr, "the read failed\n");
        return 1;
    }
    const int rows = int(tool.tables.main.size());
    QList<double> times;
    qsizetype bytes = 0;
    int frames = 0;
    for (int run = 0; run < Runs; ++run) {
        tool.ui.log.clear();
        QElapsedTimer timer;
        timer.start();
        const WriteOutcome outcome = session.WriteAllParams();
        times << double(timer.nsecsElapsed()) / 1e6;
        if (!outcome.ok()) {
            std::fprintf(stderr, "the write failed: %s\n", qPrintable(tool.ui.log.join(QLatin1Char('\n'))));
            return 1;
        }
        bytes = tracedBytes(tool.ui.log);
        frames = exchanges(tool.ui.log);
    }
    std::sort(times.begin(), times.end());
    const double measured = times.at(times.size() / 2);
    const double wireMs = double(bytes) * BitsPerByte / LineBitsPerSecond * 1e3;
    const double floorMs = wireMs + double(frames) * turnaroundMs;
    std::printf("rows %d, exchanges %d, bytes both ways %lld\n", rows, frames, static_cast<long long>(bytes));
    std::printf("wire time at 57600 Bd %.0f ms + turnaround %d x %d ms = %.0f ms\n", wireMs, frames,
                turnaroundMs, floorMs);
    std::printf("fast write: median %.0f ms of %d (min %.0f, max %.0f) = %.2fx (target at most 1.5x)\n",
                measured, Runs, times.first(), times.last(), measured / floorMs);
    // A pseudo-terminal passes bytes at once, so what the write takes beyond the turnaround is
    // the tool's own time (and the simulator's), which a real line adds to its wire time.
    std::printf("beyond the turnaround: %.1f ms per exchange\n",
                (measured - double(frames) * turnaroundMs) / std::max(frames, 1));
    return 0;
}
