#pragma once

#include "script/scripthost.h"
#include "script/threadcpuclock.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

// Threads that spin on every core, several to a core, for as long as they live: a machine as
// busy as one running eight loads at once, or busier. A script then takes several times its
// own CPU time on the wall clock.
class BusyMachine
{
public:
    BusyMachine()
    {
        const unsigned count = 4 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyMachine()
    {
        stop_ = true;
        for (std::thread &thread : threads_)
            thread.join();
    }
    BusyMachine(const BusyMachine &) = delete;
    BusyMachine &operator=(const BusyMachine &) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// A script function that burns CPU time for a count of steps: Burn(steps).
inline const char BurnFunction[] = "function Burn(steps) { var x = 0; for (var i = 0; i < steps; i++) x = (x "
                                   "* 31 + i) % 1000003; return x; }\n";

// The engine compiles a function to machine code after a few calls, which makes it several
// times faster: Burn is measured, and made to work, only once that has happened.
inline void WarmUpBurn(ScriptHost &script)
{
    for (int call = 0; call < 10; ++call)
        script.evaluate(QStringLiteral("Burn(1000)"));
}

// The steps of Burn that take about this much CPU time here (Burn defined in the host).
inline int BurnStepsFor(ScriptHost &script, int cpuMs)
{
    WarmUpBurn(script);
    constexpr int Probe = 200000;
    const ThreadCpuClock cpu = ThreadCpuClock::ofThisThread();
    qint64 fastestNs = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        const qint64 before = cpu.nowNs();
        script.evaluate(QStringLiteral("Burn(%1)").arg(Probe));
        fastestNs = std::min(fastestNs, cpu.nowNs() - before);
    }
    return int(qint64(Probe) * cpuMs * 1000000 / std::max<qint64>(fastestNs, 1));
}
