#!/usr/bin/env bash
# Builds the Debian package from a configured build folder into a scratch folder, unpacks it
# there and checks what an install gets: the files, the desktop entry, the dependencies, and the
# programs starting from the unpacked tree. Leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
debs=("$scratch"/out/dtuconf_*_amd64.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "check-package: no dtuconf_<version>_amd64.deb" >&2; exit 1; }
root=$scratch/root
dpkg -x "$deb" "$root"

for f in usr/bin/dtuconf usr/bin/dtuctl usr/bin/dtusim usr/libexec/dtuconf/dtuconf-desktop; do
  [ -x "$root/$f" ] || { echo "check-package: $f missing or not executable" >&2; exit 1; }
done
for f in usr/share/dtuconf/examples/script.js usr/share/dtuconf/examples/main.txt \
         usr/share/icons/hicolor/scalable/apps/dtuconf.svg \
         usr/share/man/man1/dtuctl.1.gz usr/share/man/man1/dtusim.1.gz; do
  [ -f "$root/$f" ] || { echo "check-package: $f missing" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/dtuconf.desktop"
# The entry and its launcher name installed paths: they must be the package's own.
launcher=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/dtuconf.desktop")
[ "$launcher" = /usr/libexec/dtuconf/dtuconf-desktop ] ||
  { echo "check-package: desktop entry starts $launcher (configure with -DCMAKE_INSTALL_PREFIX=/usr)" >&2; exit 1; }
grep -q '^exec "/usr/bin/dtuconf"' "$root/usr/libexec/dtuconf/dtuconf-desktop" ||
  { echo "check-package: the launcher does not start /usr/bin/dtuconf" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-wqy-microhei qt6-translations-l10n libqt6widgets6 libqt6serialport6; do
  grep -q "$p" <<<"$depends" || { echo "check-package: Depends lacks $p: $depends" >&2; exit 1; }
done

"$root/usr/bin/dtuctl" --version
"$root/usr/bin/dtusim" --help >/dev/null
echo "check-package: $(basename "$deb") ok"
