#pragma once

#include "link/pseudoterminal.h"

#include <QTimer>
#include <functional>

// A device on a pseudo-terminal that answers every chunk it receives with what respond()
// returns. It runs on the test's event loop, so it answers while the window waits.
class PtyDevice
{
public:
    PtyDevice()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const QByteArray all = pty.receive();
            if (all.size() == seen_)
                return;
            const QByteArray chunk = all.mid(seen_);
            seen_ = all.size();
            chunks.append(chunk);
            if (respond)
                pty.send(respond(chunk));
        });
        timer_.start();
    }

    PseudoTerminal pty;
    std::function<QByteArray(const QByteArray &)> respond;
    QList<QByteArray> chunks;

private:
    QTimer timer_;
    qsizetype seen_ = 0;
};
