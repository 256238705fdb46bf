#pragma once

#include <QStringList>
#include <optional>

// dtuctl listen --port N [--host ADDRESS]: a data-centre listener that prints every connection
// and every chunk that arrives until it is stopped. It needs no device, script or definition
// file, so it is parsed and run on its own. Returns nothing when the arguments name another
// command, else the exit status.
std::optional<int> RunListenCommand(const QStringList &arguments);

QString ListenUsageText();
