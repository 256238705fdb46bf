#pragma once

#include "cli/batchunits.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class QProcess;

// Runs a batch's units, up to jobs at a time, each in a process of its own (dtuctl run again
// for that one unit) and in a process group of its own, so that a unit that hangs, crashes or
// loses its port never stops or slows the others, and the terminal's Ctrl+C reaches only the
// batch. Each unit has a time bound; past it the unit's process group is killed.
//
// Ctrl+C (SIGINT, or SIGTERM, or SIGHUP) while it runs: no further unit starts, and every
// running unit is told to stop after the row it is writing (SIGTERM to its group). A second
// Ctrl+C kills them. Should the batch itself die, its units get SIGTERM from the kernel.
class BatchRun : public QObject
{
    Q_OBJECT
public:
    struct Settings {
        QString program;         // dtuctl
        QStringList before;      // the arguments before the unit's link
        QStringList after;       // the arguments after it: the unit command and its options
        QString defaultPassword; // for a TCP unit without a password of its own
        int jobs = 1;
        int unitTimeoutMs = 300000;
        bool forwardStderr = false; // the units' stderr (their trace) on ours, each line named
    };

    BatchRun(Settings settings, QList<BatchUnit> units, QObject *parent = nullptr);
    ~BatchRun() override;

    // Runs every unit (or, after Ctrl+C, those started) and returns their reports in the order
    // the units were given. finished is called as each unit ends.
    QList<UnitReport> run(const std::function<void(const UnitReport &)> &finished);
    bool interrupted() const { return interrupts_ > 0; }

private:
    struct Running;
    void startNext();
    void unitEnded(Running *unit);
    void interrupt();
    UnitReport reportOf(const Running &unit) const;

    Settings settings_;
    QList<BatchUnit> units_;
    QList<UnitReport> reports_;
    QList<Running *> running_;
    qsizetype next_ = 0;
    int interrupts_ = 0;
    std::function<void(const UnitReport &)> finished_;
    std::function<void()> quit_;
};
