#!/usr/bin/env bash
# Set-up, build (warnings as errors), the format check, the whole test suite, the Debian package
# (built and checked in a scratch folder), the suite once more under the address and
# undefined-behaviour sanitizers, then each fuzz target for a short time.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen

# ansible-core first: the build packs the Ansible collection with ansible-galaxy.
tools/install-packages.sh ansible-core pycodestyle pylint yamllint
tools/setup.sh build -DDTU_WERROR=ON
tools/check-format.sh
(cd build && ctest --output-on-failure -j2)
tools/check-package.sh build

if [ "${DTU_SKIP_SANITIZERS:-0}" != 1 ]; then
  tools/setup.sh build-asan -DDTU_SANITIZE=ON -DDTU_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-asan && ctest --output-on-failure -j2)
fi

# Each fuzz target for a short, bounded time: about two minutes for all five.
if [ "${DTU_SKIP_FUZZ:-0}" != 1 ]; then
  tools/fuzz.sh 20
fi
