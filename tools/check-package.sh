#!/usr/bin/env bash
# Builds the Debian package from a configured build folder into a scratch folder, unpacks it
# there and checks what an install gets: the files, the desktop entry, the dependencies, and the
# programs starting from the unpacked tree; then lintian checks the package and any error (E:)
# fails the check, its warnings are listed. Leaves nothing behind.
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
         usr/share/doc/dtuconf/copyright usr/share/doc/dtuconf/changelog.gz; do
  [ -f "$root/$f" ] || { echo "check-package: $f missing" >&2; exit 1; }
done
for program in dtuconf dtuctl dtusim; do
  [ -f "$root/usr/share/man/man1/$program.1.gz" ] ||
    { echo "check-package: usr/share/man/man1/$program.1.gz missing (help2man makes it at build time)" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/dtuconf.desktop"
# The entry and its launcher name installed paths: they must be the package's own.
launcher=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/dtuconf.desktop")
[ "$launcher" = /usr/libexec/dtuconf/dtuconf-desktop ] ||
  { echo "check-package: desktop entry starts $launcher (configure with -DCMAKE_INSTALL_PREFIX=/usr)" >&2; exit 1; }
grep -q '^exec "/usr/bin/dtuconf"' "$root/usr/libexec/dtuconf/dtuconf-desktop" ||
  { echo "check-package: the launcher does not start /usr/bin/dtuconf" >&2; exit 1; }
# The changelog's latest entry is this version.
version=$(dpkg-deb -f "$deb" Version)
latest=$(gzip -dc "$root/usr/share/doc/dtuconf/changelog.gz" | sed -n '1s/^dtuconf (\([^)]*\)).*/\1/p')
[ "$latest" = "$version" ] ||
  { echo "check-package: packaging/changelog starts with ${latest:-no entry}, the package is $version" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-wqy-microhei qt6-translations-l10n libqt6widgets6 libqt6serialport6; do
  grep -q "$p" <<<"$depends" || { echo "check-package: Depends lacks $p: $depends" >&2; exit 1; }
done

"$root/usr/bin/dtuctl" --version
"$root/usr/bin/dtusim" --help >/dev/null
# The window answers --help and --version without a display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/dtuconf" --version
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/dtuconf" --help >/dev/null

# The Ansible collection: its tarball installs without a source checkout, its tree is usable.
tarballs=("$root"/usr/share/dtuconf/ansible/dtuconf-dtu-*.tar.gz)
[ -f "${tarballs[0]}" ] ||
  { echo "check-package: usr/share/dtuconf/ansible/dtuconf-dtu-*.tar.gz missing (ansible-galaxy builds it)" >&2; exit 1; }
for f in MANIFEST.json plugins/modules/dtu_apply.py plugins/modules/dtu_info.py plugins/module_utils/dtuctl.py; do
  [ -f "$root/usr/share/dtuconf/ansible/ansible_collections/dtuconf/dtu/$f" ] ||
    { echo "check-package: the collection's tree lacks $f" >&2; exit 1; }
done
if command -v ansible-galaxy >/dev/null; then
  ANSIBLE_HOME="$scratch/ansible" ansible-galaxy collection install -p "$scratch/collections" "${tarballs[0]}" >/dev/null
  ANSIBLE_HOME="$scratch/ansible" ANSIBLE_COLLECTIONS_PATH="$scratch/collections" \
    ansible-doc -t module dtuconf.dtu.dtu_apply >/dev/null
fi

command -v lintian >/dev/null || { echo "check-package: lintian is not installed (tools/setup.sh installs it)" >&2; exit 1; }
as_root=()
[ "$(id -u)" != 0 ] || as_root=(--allow-root)
lintian "${as_root[@]}" --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
if grep -q '^E: ' "$scratch/lintian.txt"; then
  echo "check-package: lintian finds errors:" >&2
  cat "$scratch/lintian.txt" >&2
  exit 1
fi
if grep -q '^W: ' "$scratch/lintian.txt"; then
  echo "check-package: lintian warnings:"
  grep '^W: ' "$scratch/lintian.txt"
fi
echo "check-package: $(basename "$deb") ok"
