#pragma once

#include "core/waiter.h"

#include <QElapsedTimer>

// Waits on a local event loop so timers, sockets and the window keep running.
class EventLoopWaiter : public Waiter
{
public:
    EventLoopWaiter();
    void sleep(int ms) override;
    qint64 now() const override;

private:
    QElapsedTimer clock_;
};
