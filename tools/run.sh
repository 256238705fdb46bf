#!/usr/bin/env bash
# Set-up, build, and start the window with the example script.js and definition files.
# They are copied into build/try/ (opening the serial port writes the port settings into the
# loaded definition file, so the originals in examples/ stay as they are) and the window
# starts there with main.txt loaded; further arguments (--lang en) go to the window. With --sim
# the DTU simulator runs beside it, on a pseudo-terminal linked at /tmp/dtusim (main.txt's port)
# and on 127.0.0.1:8888.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" build
try="$root/build/try"
mkdir -p "$try"
for f in "$root"/examples/*; do
  [ -e "$try/$(basename "$f")" ] || cp "$f" "$try/"
done
[ -e "$try/lastfile.log" ] || printf '%s\n' "$try/main.txt" > "$try/lastfile.log"
cd "$try"
if [ "${1:-}" = --sim ]; then
  shift
  "$root/build/sim/dtusim" --pty --link /tmp/dtusim --tcp 127.0.0.1:8888 --defs main.txt &
  sim=$!
  trap 'kill $sim 2>/dev/null' EXIT
  sleep 0.5
fi
"$root/build/app/dtuconf" "$@"
