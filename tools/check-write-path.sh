#!/bin/sh
# Fails when a frame that sets a value is built anywhere but in the one write path. A parameter's
# set frame goes out only through SetParam (params/writing.cpp), after its value was checked and
# encoded there; the device commands build their own frames in protocol/devicecommands.cpp;
# the exchange builds every frame it sends. The transparent test sends what the person typed,
# checked as hex, and builds no frame.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
found=$(grep -rnE '(\.|->)Command\(|BuildFrame\(|\bSetParam\(' \
            --include='*.cpp' --include='*.h' app cli consoles core i18n link params protocol script session |
        grep -vE '^(params/writing\.(cpp|h)|protocol/devicecommands\.cpp|protocol/exchange\.(cpp|h)):' |
        grep -vE '^[^:]+:[0-9]+:\s*//' || true)
if [ -n "$found" ]; then
    echo "a frame is built outside the write path and the device commands:" >&2
    echo "$found" >&2
    exit 1
fi
