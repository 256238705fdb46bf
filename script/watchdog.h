#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Calls a function from its own thread when an armed period runs out before disarm().
// One thread for the whole run, so arming is cheap enough for every evaluation.
class Watchdog
{
public:
    explicit Watchdog(std::function<void()> onTimeout);
    ~Watchdog();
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
    bool idle_ = false; // the thread waits for an arm() without a deadline
    std::chrono::steady_clock::time_point deadline_;
    std::thread thread_;
};
