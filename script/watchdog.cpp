#include "script/watchdog.h"

Watchdog::Watchdog(std::function<void()> onTimeout)
    : onTimeout_(std::move(onTimeout)), thread_([this] { run(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        idle_ = false;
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
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // A thread already waiting for an earlier deadline finds the later one when it wakes;
        // only an idle thread needs waking. This keeps arming cheap for thousands of
        // evaluations in a row.
        wakeThread = idle_;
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
            idle_ = true;
            wake_.wait(lock);
            idle_ = false;
            continue;
        }
        if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
            std::chrono::steady_clock::now() >= deadline_) {
            armed_ = false;
            fired_ = true;
            onTimeout_();
        }
    }
}
