#!/bin/sh
# Runs the write path's property tests for many cases with a new seed: a long run before a
# release. A failing case is printed shrunk, with its seed, so it can be run again and kept as
# an ordinary regression test.
#   tools/propcheck.sh N [SEED]      (N cases per property; the build in build/, or $DTU_BUILD_DIR)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cases=${1:?usage: tools/propcheck.sh N [SEED]}
seed=${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
build=${DTU_BUILD_DIR:-$root/build}
cmake --build "$build" --target test_writeproperties test_editorproperties >/dev/null
export RC_PARAMS="seed=$seed max_success=$cases verbose_progress=0"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 DTU_SOURCE_DIR="$root" DTU_BINARY_DIR="$build"
echo "property tests: $cases cases each, seed $seed"
status=0
for test in test_writeproperties test_editorproperties; do
    start=$(date +%s)
    if "$build/tests/$test" -maxwarnings 0 >"$build/propcheck-$test.log" 2>&1; then
        echo "$test: passed in $(($(date +%s) - start)) s"
    else
        echo "$test: FAILED after $(($(date +%s) - start)) s (see $build/propcheck-$test.log)"
        status=1
    fi
done
exit $status
