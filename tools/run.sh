#!/usr/bin/env bash
# Set-up, build, and start the window in examples/ (its script.js and definition files).
# With --sim the DTU simulator runs beside it on a pseudo-terminal linked at /tmp/dtusim.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" build
cd "$root/examples"
if [ "${1:-}" = --sim ]; then
  "$root/build/sim/dtusim" --pty --link /tmp/dtusim --tcp 127.0.0.1:8888 --defs main.txt &
  sim=$!
  trap 'kill $sim 2>/dev/null' EXIT
  sleep 0.5
fi
"$root/build/app/dtuconf"
