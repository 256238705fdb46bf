#pragma once

#include <QtGlobal>

// Waiting while the program stays live. The window and the command line tool wait on an
// event loop; the tests use a virtual clock so long time-outs run in no time.
class Waiter
{
public:
    virtual ~Waiter() = default;
    // Sleep about ms milliseconds, letting the program handle its events meanwhile.
    virtual void sleep(int ms) = 0;
    // Milliseconds on this waiter's clock.
    virtual qint64 now() const = 0;
};
