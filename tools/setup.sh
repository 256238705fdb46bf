#!/usr/bin/env bash
# Installs the Debian packages the project needs (as root) and builds it into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-declarative-dev nlohmann-json3-dev
          qt6-tools-dev qt6-l10n-tools libgl-dev librapidcheck-dev fonts-wqy-microhei qt6-translations-l10n xvfb xauth
          clang-format
          dpkg-dev file desktop-file-utils help2man lintian)
tools/install-packages.sh "${packages[@]}"

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
