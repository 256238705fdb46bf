#pragma once

#include <QtGlobal>
#include <unistd.h>

// While it lives the process acts as nobody, a user outside the dialout group: root opens any
// device. Root comes back at its end (the real user id stays root).
class ActingAsNobody
{
public:
    static constexpr uid_t Nobody = 65534;
    ActingAsNobody() : acting_(geteuid() == 0 && seteuid(Nobody) == 0) {}
    ~ActingAsNobody()
    {
        if (acting_ && seteuid(0) != 0)
            qFatal("cannot become root again");
    }
    ActingAsNobody(const ActingAsNobody &) = delete;
    ActingAsNobody &operator=(const ActingAsNobody &) = delete;
    bool acting() const { return acting_; }

private:
    bool acting_;
};
