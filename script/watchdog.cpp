#include "script/watchdog.h"

#include <algorithm>

namespace
{
// Close to the end the thread looks at least this far apart, so a thread that gets little of
// the processor does not make it look ever more often.
constexpr auto ShortestLook = std::chrono::milliseconds(2);
} // namespace

Watchdog::Watchdog(std::function<void()> onTimeout)
    : onTimeout_(std::move(onTimeout)), thread_([this] { run(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Watchdog::arm(int ms)
{
    bool wakeThread = false;
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
        fired_ = false;
        clock_ = ThreadCpuClock::ofThisThread();
        deadlineNs_ = clock_->nowNs() + qint64(ms) * 1000000;
        // The period cannot end before as much wall time has passed. A thread that will look by
        // then anyway is left to sleep: this keeps arming cheap for thousands of evaluations.
        const auto earliestEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        wakeThread = !nextLook_ || earliestEnd < *nextLook_;
    }
    if (wakeThread)
        wake_.notify_all();
}

bool Watchdog::disarm()
{
    std::lock_guard lock(mutex_);
    armed_ = false;
    return fired_;
}

void Watchdog::run()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!armed_) {
            nextLook_.reset();
            wake_.wait(lock);
            continue;
        }
        // Read while armed, under the lock: the armed thread is inside its evaluation and alive.
        const qint64 leftNs = deadlineNs_ - clock_->nowNs();
        if (leftNs <= 0) {
            armed_ = false;
            fired_ = true;
            onTimeout_();
            continue;
        }
        // A thread uses its CPU time no faster than the wall clock runs: nothing can end sooner.
        nextLook_ = std::chrono::steady_clock::now() + std::max<std::chrono::steady_clock::duration>(
                                                           std::chrono::nanoseconds(leftNs), ShortestLook);
        wake_.wait_until(lock, *nextLook_);
    }
}
