#!/usr/bin/env bash
# A soak run: builds dtusim and the soak driver into build/ (configuring it when needed), then
# drives one session against dtusim with noise on its pseudo-terminal and prints the summary.
# Defaults: 2,000 exchanges or 20 minutes, seed 1, noise 10 %, fast replies on. Any argument
# goes to the driver, e.g. tools/soak.sh --exchanges 200 --fast off --seed 7.
# Exits 0 when every exchange ended with a result and the memory did not grow.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${DTU_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
fi
cmake --build "$build" --target dtusim dtu_soak

status=0
"$build/bench/dtu_soak" --dtusim "$build/sim/dtusim" --examples examples "$@" || status=$?
if [ "$status" -gt 128 ]; then
  echo "soak: the driver died of signal $((status - 128))" >&2
elif [ "$status" -eq 3 ]; then
  echo "soak: an exchange hung" >&2
fi
exit "$status"
