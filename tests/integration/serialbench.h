#pragma once

#include "simvalues.h"
#include "support/dtusimprocess.h"
#include "toolrig.h"

// A device on a pseudo-terminal and the tool with its port open on it.
struct SerialBench {
    DtuSimProcess sim;
    ToolRig tool;

    // Then gives dtusim the control lines, e.g. "fault stray;fault split"; true when the port
    // is open and dtusim took every line.
    bool start(const QString &controlLines = QString())
    {
        if (!sim.start(simDeviceArguments(sim.workDir.path(), {QStringLiteral("--pty")})) ||
            !tool.loadExamples() || !tool.openPort(sim.ptyPath).open())
            return false;
        for (const QString &line : controlLines.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (sim.control(line) != QStringLiteral("ok: ") + line)
                return false;
        return true;
    }
};
