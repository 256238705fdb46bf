#!/bin/sh
# Fails when the English translation is behind the sources: a text marked for translation that
# i18n/dtuconf_en.ts lacks (lupdate would add it), a text it keeps that no source uses, or an
# entry left unfinished.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
ts=$root/i18n/dtuconf_en.ts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/current.ts"
"$root/tools/update-translations.sh" "$work/current.ts" 2>"$work/lupdate.log" || {
    cat "$work/lupdate.log" >&2
    exit 1
}
status=0
if ! diff -u "$ts" "$work/current.ts" >"$work/diff"; then
    echo "i18n/dtuconf_en.ts is behind the sources (run tools/update-translations.sh and translate):" >&2
    cat "$work/diff" >&2
    status=1
fi
if grep -n 'type="\(unfinished\|vanished\|obsolete\)"' "$ts" >&2; then
    echo "i18n/dtuconf_en.ts has entries without a finished translation (above)" >&2
    status=1
fi
exit $status
