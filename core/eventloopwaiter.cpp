/*
 * Sleeps in a local event loop that a precise single-shot timer quits; now() counts milliseconds
 * since construction.
 */
#include "core/eventloopwaiter.h"

#include <QEventLoop>
#include <QTimer>

EventLoopWaiter::EventLoopWaiter()
{
    clock_.start();
}

void EventLoopWaiter::sleep(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 EventLoopWaiter::now() const
{
    return clock_.elapsed();
}
