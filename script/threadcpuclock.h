#pragma once

#include <QtGlobal>
#include <ctime>

// The CPU time one thread has used. A busy machine slows a script down but does not make it
// use more of its own time, so limits counted on this clock cut the same scripts everywhere.
class ThreadCpuClock
{
public:
    // The calling thread's clock. Valid while that thread lives.
    static ThreadCpuClock ofThisThread();
    // Nanoseconds of CPU time used so far.
    qint64 nowNs() const;

private:
    explicit ThreadCpuClock(clockid_t id) : id_(id) {}
    clockid_t id_;
};
