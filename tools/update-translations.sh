#!/bin/sh
# Brings i18n/dtuconf_en.ts up to date with the texts the sources mark for translation: new texts
# come in unfinished (translate them, e.g. with linguist), texts no longer used go. Without
# source locations, so the file changes only when a text does.
#   tools/update-translations.sh [TS_FILE]     (default: i18n/dtuconf_en.ts)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
ts=${1:-$root/i18n/dtuconf_en.ts}
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
cd "$root"
"$lupdate" -silent -locations none -no-obsolete -source-language zh_CN -target-language en_US \
    -I "$root" -extensions cpp,h app cli consoles core link params protocol script session -ts "$ts"
