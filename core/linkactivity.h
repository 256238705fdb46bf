#pragma once

#include <QObject>

// What is running on the link, kept in one place. A person's action (a click that sends), a
// transparent send and the collection of a reply each mark it while they run; they may nest
// (an action sends and collects). The window disables its sending controls on busyChanged, the
// receive poll stays away while a reply is collected, and the close waits until it is idle.
class LinkActivity : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Action, Sending, Collecting };

    // Marks the link for as long as it lives, on every path out of the scope.
    class Scope
    {
    public:
        Scope(LinkActivity &activity, Kind kind) : activity_(activity), kind_(kind)
        {
            activity_.enter(kind_);
        }
        ~Scope() { activity_.leave(kind_); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        LinkActivity &activity_;
        Kind kind_;
    };

    bool busy() const { return counts_[0] + counts_[1] + counts_[2] > 0; }
    bool running(Kind kind) const { return counts_[index(kind)] > 0; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    static int index(Kind kind) { return static_cast<int>(kind); }
    void enter(Kind kind)
    {
        const bool wasBusy = busy();
        ++counts_[index(kind)];
        if (!wasBusy)
            Q_EMIT busyChanged(true);
    }
    void leave(Kind kind)
    {
        --counts_[index(kind)];
        if (!busy())
            Q_EMIT busyChanged(false);
    }

    int counts_[3] = {0, 0, 0};
};
