#!/usr/bin/env bash
# Many units at once against dtusim units that answer 20 ms after each request, with the
# default reply timing and with --fast:
#   - 8 serial units, batch --jobs 8, against one unit alone (target: at most 1.3x);
#   - 100 TCP units served by one dtusim on consecutive ports, batch --jobs 16, against
#     ceil(100/16) x one unit (target: at most 1.2x), with the resident memory per running unit;
#   - apply on a unit that already holds the file's values, against diff (target: at most
#     1.1x, and no write frame).
# Each unit is write-all of examples/main.txt but its ID (0030), read back (--verify).
#
#   bench/fleet_bench.sh [RUNS]      (default 3; the median of RUNS runs; after tools/setup.sh build)
#
# Reported figures, not a gate: the machine's other work shows in them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DTU_BUILD_DIR:-$root/build}
runs=${1:-3}
turnaround=20
cmake --build "$build" --target dtuctl dtusim >/dev/null
dtuctl=$build/cli/dtuctl
dtusim=$build/sim/dtusim

work=$(mktemp -d)
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$root/examples"

# start_sim NAME ARGS...: dtusim with the example files; its announced lines land in $work/NAME.out.
start_sim() {
  local name=$1
  shift
  "$dtusim" --script script.js --defs main.txt --turnaround "$turnaround" "$@" \
    >"$work/$name.out" 2>"$work/$name.log" &
  sims+=($!)
  local want
  want=$(($(grep -o -- '--units [0-9]*' <<<"$*" | cut -d' ' -f2 || true) + 0))
  [ "$want" -gt 0 ] || want=1
  for _ in $(seq 100); do
    [ "$(wc -l <"$work/$name.out")" -ge "$want" ] && return 0
    sleep 0.1
  done
  echo "dtusim $name did not start"
  exit 1
}

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# seconds ARGS...: the wall time of one dtuctl run (its exit status must be 0).
seconds() {
  local start end
  start=$(now)
  "$dtuctl" "$@" >/dev/null 2>"$work/last.err" || { echo "dtuctl $* failed:"; cat "$work/last.err"; exit 1; }
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# median_seconds ARGS...: the median of RUNS runs.
median_seconds() {
  for _ in $(seq "$runs"); do seconds "$@"; done | median
}

# The memory of the batch's unit processes while they run: every 50 ms the sum of VmRSS (pages
# shared with other processes counted in full) and of Pss (shared pages divided among their
# sharers) over the batch's children, and their number; prints "units rss-kB-per-unit
# pss-kB-per-unit parent-rss-kB" for the sample with the most units running.
sample_memory() {
  local parent=$1 best_units=0 best_rss=0 best_pss=0 parent_kb=0
  while kill -0 "$parent" 2>/dev/null; do
    local rss=0 pss=0 units=0 r p
    for child in $(pgrep -P "$parent" || true); do
      r=$(awk '/^VmRSS:/ { print $2 }' "/proc/$child/status" 2>/dev/null || true)
      p=$(awk '/^Pss:/ { print $2 }' "/proc/$child/smaps_rollup" 2>/dev/null || true)
      [ -n "$r" ] && [ -n "$p" ] || continue
      rss=$((rss + r))
      pss=$((pss + p))
      units=$((units + 1))
    done
    r=$(awk '/^VmRSS:/ { print $2 }' "/proc/$parent/status" 2>/dev/null || echo 0)
    [ "$r" -gt "$parent_kb" ] && parent_kb=$r
    if [ "$units" -gt "$best_units" ]; then
      best_units=$units
      best_rss=$((rss / units))
      best_pss=$((pss / units))
    fi
    sleep 0.05
  done
  echo "$best_units $best_rss $best_pss $parent_kb"
}

batch=(-d main.txt --skip 0030 --verify)

echo "== 8 serial units, --jobs 8, against one unit ($turnaround ms turnaround; median of $runs)"
start_sim serial --units 8 --pty
ports=$(sed -n 's/^pty: //p' "$work/serial.out" | paste -sd,)
one_port=${ports%%,*}
for fast in "" --fast; do
  one=$(median_seconds batch --ports "$one_port" "${batch[@]}" $fast --report "$work/one.csv")
  eight=$(median_seconds batch --ports "$ports" --jobs 8 "${batch[@]}" $fast --report "$work/eight.csv")
  echo "${fast:-default}: one unit ${one} s, 8 units ${eight} s, ratio $(ratio "$eight" "$one") (target <= 1.3)"
done

echo "== 100 TCP units, --jobs 16, one dtusim on consecutive ports"
start_sim tcp --units 100 --tcp 127.0.0.1:0
sed -n 's/^tcp: //p' "$work/tcp.out" >"$work/targets.txt"
head -1 "$work/targets.txt" >"$work/one-target.txt"
for fast in "" --fast; do
  one=$(median_seconds batch --targets "$work/one-target.txt" "${batch[@]}" $fast --report "$work/one.csv")
  start=$(now)
  "$dtuctl" batch --targets "$work/targets.txt" --jobs 16 "${batch[@]}" $fast --report "$work/fleet.csv" \
    >/dev/null 2>"$work/fleet.err" &
  pid=$!
  memory=$(sample_memory "$pid")
  wait "$pid" || { echo "the 100-unit batch failed:"; tail -5 "$work/fleet.err"; exit 1; }
  end=$(now)
  all=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  bound=$(awk -v o="$one" 'BEGIN { printf "%.3f", 7 * o }') # ceil(100/16) = 7 waves
  passed=$(grep -c ',ok,' "$work/fleet.csv" || true)
  read -r units rss pss parent <<<"$memory"
  echo "${fast:-default}: one unit ${one} s, 100 units ${all} s (${passed} passed), 7 x one = ${bound} s," \
    "ratio $(ratio "$all" "$bound") (target <= 1.2); per running unit ${rss} kB resident, ${pss} kB" \
    "proportional (${units} running), the batch itself ${parent} kB resident"
done

# A run of either lasts about a second (0.1 s with --fast): 5 x RUNS runs each, taken in turns.
echo "== apply on a unit already equal, against diff (median of $((5 * runs)) runs each)"
start_sim equal --pty
port=$(sed -n 's/^pty: //p' "$work/equal.out")
for fast in "" --fast; do
  : >"$work/diff.times"
  : >"$work/apply.times"
  writes=0
  for _ in $(seq $((5 * runs))); do
    seconds -s "$port" -d main.txt $fast diff >>"$work/diff.times"
    before=$(grep -c 'write parameter' "$work/equal.log" || true)
    seconds -s "$port" $fast apply main.txt >>"$work/apply.times"
    writes=$((writes + $(grep -c 'write parameter' "$work/equal.log" || true) - before))
  done
  diff=$(median <"$work/diff.times")
  apply=$(median <"$work/apply.times")
  echo "${fast:-default}: diff ${diff} s, apply ${apply} s, ratio $(ratio "$apply" "$diff") (target <= 1.1)," \
    "write frames during apply: ${writes}"
done
