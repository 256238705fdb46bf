#pragma once

#include "support/dtusimprocess.h"
#include "simvalues.h"
#include "toolrig.h"

// A device on a pseudo-terminal and the tool with its port open on it.
struct SerialBench {
    DtuSimProcess sim;
    ToolRig tool;

    bool start()
    {
        return sim.start(simDeviceArguments(sim.workDir.path(), {QStringLiteral("--pty")})) &&
               tool.loadExamples() && tool.openPort(sim.ptyPath).open;
    }
    // Control lines, e.g. "fault stray;fault split"; true when dtusim took every one.
    bool faults(const QString &lines)
    {
        for (const QString &line : lines.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (sim.control(line) != QStringLiteral("ok: ") + line)
                return false;
        return true;
    }
};
