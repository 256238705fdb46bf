#!/usr/bin/env bash
# The window's costs side by side with cutecom (Debian's Qt serial terminal), in one run on one
# Xvfb display: start-up to the first shown window (RUNS starts each, alternating), CPU while
# idle over 30 s and resident memory; the window also with its serial port open on dtusim and
# with a generated 5,000-parameter file loaded.
#
#   bench/window_bench.sh [RUNS]        (default 5; after tools/setup.sh build)
#
# DTU_IDLE_SECONDS changes the 30 s. CPU is utime+stime from /proc/PID/stat, in ticks of 10 ms.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
runs=${1:-5}
idle_seconds=${DTU_IDLE_SECONDS:-30}
"$root/tools/install-packages.sh" xvfb xdotool cutecom
cmake --build "$build" --target dtuconf dtusim dtu_first_window dtu_params_bench >/dev/null

work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
started+=($!)
export DISPLAY=$display
sleep 1

# The window starts in a folder with script.js and lastfile.log, and loads the file named there.
examples=$work/examples
mkdir -p "$examples" "$work/home"
cp "$root"/examples/* "$examples/"
sed -i "s#/tmp/dtusim#$work/pty#" "$examples/main.txt"
printf '%s\n' "$examples/main.txt" >"$examples/lastfile.log"
large=$work/large
mkdir -p "$large"
"$build/bench/dtu_params_bench" --write "$large" 5000
printf '%s\n' "$large/bench.txt" >"$large/lastfile.log"

dtuconf=$build/app/dtuconf
# cutecom keeps its settings under HOME: give it one of its own.
peer=(env HOME="$work/home" cutecom)

# Prints "min MS median MS" of the numbers in a file.
summary() { sort -n "$1" | awk '{v[NR]=$1} END {printf "min %d ms, median %d ms", v[1], v[int((NR+1)/2)]}'; }

echo "== start-up to the first shown window, $runs starts each (alternating)"
# One start each first, not counted, so both find their libraries in the page cache.
(cd "$examples" && "$build/bench/dtu_first_window" 1 "$dtuconf" >/dev/null 2>&1) || true
(cd "$work/home" && "$build/bench/dtu_first_window" 1 "${peer[@]}" >/dev/null 2>&1) || true
: >"$work/start-dtuconf"
: >"$work/start-cutecom"
for _ in $(seq "$runs"); do
  # A start that shows no window (within 20 s) is left out of the figures, and said.
  (cd "$examples" && "$build/bench/dtu_first_window" 1 "$dtuconf" 2>/dev/null) |
    sed -n 's/^run 1: \([0-9]*\) ms/\1/p' >>"$work/start-dtuconf" || echo "dtuconf: a start showed no window"
  (cd "$work/home" && "$build/bench/dtu_first_window" 1 "${peer[@]}" 2>/dev/null) |
    sed -n 's/^run 1: \([0-9]*\) ms/\1/p' >>"$work/start-cutecom" || echo "cutecom: a start showed no window"
done
echo "dtuconf: $(summary "$work/start-dtuconf")  ($(tr '\n' ' ' <"$work/start-dtuconf"))"
echo "cutecom: $(summary "$work/start-cutecom")  ($(tr '\n' ' ' <"$work/start-cutecom"))"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# idle NAME PID: CPU over the idle period, then resident and peak resident memory.
idle() {
  local t0 t1
  t0=$(ticks "$2")
  sleep "$idle_seconds"
  t1=$(ticks "$2")
  awk -v name="$1" -v t=$((t1 - t0)) -v s="$idle_seconds" -v rss="$(kb "$2" VmRSS)" \
    -v hwm="$(kb "$2" VmHWM)" 'BEGIN {
      printf "%-40s CPU %d ticks in %d s (%.2f %%), resident %.1f MB, peak %.1f MB\n",
        name, t, s, t / s, rss / 1024, hwm / 1024 }'
}

# Waits until a started program has settled: 5 s, then until Qt's pooled worker threads (its
# raster painter fills large areas with them as the window first paints) have ended, 30 s
# after their last task; their ending would otherwise count as idle work.
settle() {
  sleep 5
  for _ in $(seq 40); do
    grep -qs "Thread (pooled)" /proc/"$1"/task/*/comm || return 0
    sleep 1
  done
}

# Starts a program in a folder; prints its process id.
start_in() {
  local dir=$1
  shift
  (cd "$dir" && exec "$@" >/dev/null 2>&1) &
  echo $!
}

echo "== idle, once settled"
pid=$(start_in "$examples" "$dtuconf")
settle "$pid"
idle "dtuconf, example file, port closed" "$pid"
kill "$pid"

(cd "$examples" && exec "$build/sim/dtusim" --pty --link "$work/pty" --defs main.txt >/dev/null 2>&1) &
sim=$!
started+=("$sim")
sleep 1
pid=$(start_in "$examples" "$dtuconf")
sleep 5
# "打开串口" sits at (192, 152) in the window; the window opens on the port named in main.txt.
window=$(xdotool search --pid "$pid" --onlyvisible | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 192)) $((Y + 152)) click 1
settle "$pid"
if ls -l "/proc/$pid/fd" | grep -q /dev/pts; then
  idle "dtuconf, example file, port open" "$pid"
else
  echo "dtuconf, port open: the port did not open (window moved?); not measured"
fi
kill "$pid" "$sim"

pid=$(start_in "$large" "$dtuconf")
settle "$pid"
idle "dtuconf, 5,000 parameters, port closed" "$pid"
kill "$pid"

pid=$(start_in "$work/home" "${peer[@]}")
settle "$pid"
idle "cutecom, port closed" "$pid"
kill "$pid"
