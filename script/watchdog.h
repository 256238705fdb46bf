#pragma once

#include "script/threadcpuclock.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Calls a function from its own thread when the thread that armed it has used an armed period
// of its own CPU time before disarm(). One thread for the whole run, so arming is cheap enough
// for every evaluation.
class Watchdog
{
public:
    explicit Watchdog(std::function<void()> onTimeout);
    ~Watchdog();
    // Starts counting the calling thread's CPU time; the thread must disarm() before it ends.
    void arm(int ms);
    // Returns true when the timeout fired since the last arm().
    bool disarm();

private:
    void run();

    std::function<void()> onTimeout_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool armed_ = false;
    bool fired_ = false;
    bool quit_ = false;
    std::optional<ThreadCpuClock> clock_; // the armed thread's
    qint64 deadlineNs_ = 0;               // on clock_
    // When the waiting thread looks next; none while it waits for an arm().
    std::optional<std::chrono::steady_clock::time_point> nextLook_;
    std::thread thread_;
};
