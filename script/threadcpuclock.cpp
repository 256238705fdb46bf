#include "script/threadcpuclock.h"

#include <pthread.h>

ThreadCpuClock ThreadCpuClock::ofThisThread()
{
    clockid_t id;
    // Should the system have no clock for the thread, the wall clock keeps every limit in force.
    if (pthread_getcpuclockid(pthread_self(), &id) != 0)
        id = CLOCK_MONOTONIC;
    return ThreadCpuClock(id);
}

qint64 ThreadCpuClock::nowNs() const
{
    timespec now{};
    if (clock_gettime(id_, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
