#!/usr/bin/env bash
# The collection dtuconf.dtu as a user gets it: installed from its built tarball into a scratch
# collections path, then played against three simulated units on loopback that want a password
# of their own: dtu_info (also in check mode, in English and in Chinese), dtu_apply in check mode
# (changes reported, nothing written, no backup), for real (changed, backed up), again (no
# change), the refusals; and no password on any process's command line while a play runs.
# Usage: run-playbooks.sh DTUCTL DTUSIM EXAMPLES_DIR COLLECTION_TARBALL
set -euo pipefail
dtuctl=$(realpath "$1") dtusim=$(realpath "$2") examples=$(realpath "$3") tarball=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
secret=Zq7-unit-pass
export ANSIBLE_NOCOLOR=1 ANSIBLE_LOCAL_TEMP="$work/ansible-tmp" ANSIBLE_HOME="$work/ansible-home" \
  ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 ANSIBLE_RETRY_FILES_ENABLED=0 \
  ANSIBLE_COLLECTIONS_PATH="$work/collections"
unset LANGUAGE DTUCTL_PASSWORD

# 77: the test is skipped (CTest's SKIP_RETURN_CODE); tools/test.sh installs ansible-core.
command -v ansible-playbook >/dev/null || { echo "ansible-playbook is not installed (apt install ansible-core)"; exit 77; }
[ -f "$tarball" ] || { echo "no collection tarball $tarball (cmake --build build --target ansible_collection)"; exit 1; }
ansible-galaxy collection install -p "$work/collections" "$tarball"
for module in dtu_apply dtu_info; do
  ansible-doc -t module "dtuconf.dtu.$module" >/dev/null # its documentation parses
done

# The wanted file: the example with another data-centre address and port.
cp "$examples/main.txt" "$examples/ext.txt" "$work/"
sed -i 's/"HEX:3139322E3136382E312E3130"/"HEX:31302E302E302E31"/; s/"HEX:1F90"/"HEX:1F91"/' "$work/main.txt"
cmp -s "$examples/main.txt" "$work/main.txt" && { echo "the wanted file did not change"; exit 1; }

echo "[dtus]" > "$work/inventory"
for unit in 1 2 3; do
  mkfifo "$work/sim$unit.out"
  (cd "$examples" && exec "$dtusim" --tcp 127.0.0.1:0 --password "$secret" --defs main.txt --script script.js \
     > "$work/sim$unit.out" 2>"$work/sim$unit.err") &
  pids+=($!)
  exec {fd}<"$work/sim$unit.out"
  address=""
  while read -r -t 10 line <&$fd; do
    case "$line" in tcp:*) address=${line#tcp: }; break ;; esac
  done
  [ -n "$address" ] || { echo "dtusim $unit did not say its address"; cat "$work/sim$unit.err"; exit 1; }
  cat <&$fd >/dev/null & # keep dtusim's stdout drained
  echo "unit$unit dtu_tcp=$address dtu_password=$secret" >> "$work/inventory"
done

vars=(-e "wanted_file=$work/main.txt script_file=$examples/script.js dtuctl_program=$dtuctl backup_dir=$work/backup")
play() { # PLAYBOOK MODE... ; prints the output and leaves the recap in $work/recap
  local book=$1; shift
  ansible-playbook -i "$work/inventory" "$here/$book" "${vars[@]}" "$@" | tee "$work/play.out"
  grep -E '^unit[0-9] +:' "$work/play.out" > "$work/recap"
}
expect_changed() { # N: every unit reports changed=N and nothing failed
  local n=$1 bad
  bad=$(grep -vE "ok=[0-9]+ +changed=$n +unreachable=0 +failed=0" "$work/recap" || true)
  [ "$(wc -l < "$work/recap")" -eq 3 ] && [ -z "$bad" ] || { echo "expected changed=$n on all units:"; cat "$work/recap"; exit 1; }
}

echo "== info: reads, changes nothing, English for an English controller, Chinese when asked or set"
for mode in "" --check; do
  LANG=C.UTF-8 LC_ALL=C.UTF-8 play info.yml $mode -e expected_lang=en
  expect_changed 0
done
LANG=C.UTF-8 LC_ALL=C.UTF-8 play info.yml -e expected_lang=zh -e wanted_lang=zh
LANGUAGE=zh_CN:zh LANG=C.UTF-8 play info.yml -e expected_lang=zh
LANGUAGE=zh_CN:zh LANG=C.UTF-8 play info.yml -e expected_lang=en -e wanted_lang=en
expect_changed 0

echo "== no password on a command line while dtuctl runs"
# A scanner reads every process's command line until the play ends; it must have seen dtuctl
# running (the replies' quiet gap keeps each run long enough), else it proved nothing. The
# simulators, which stand for the units, are given the password on their command lines.
scan_pid=""
SCAN_SECRET=$secret SCAN_PROGRAM=$dtuctl SCAN_SIMULATOR=$dtusim SCAN_STOP="$work/stop" python3 -c '
import glob, os
secret, program, simulator, stop = (os.environ.pop(n).encode()
                                    for n in ("SCAN_SECRET", "SCAN_PROGRAM", "SCAN_SIMULATOR", "SCAN_STOP"))
seen, leaks = 0, set()
while not os.path.exists(stop):
    for path in glob.glob("/proc/[0-9]*/cmdline"):
        try:
            with open(path, "rb") as f:
                line = f.read()
        except OSError:
            continue
        if line.startswith(program + b"\0"):
            seen += 1
        if secret in line and not line.startswith(simulator + b"\0"):
            leaks.add(line.replace(b"\0", b" ").decode(errors="replace"))
print("command lines of dtuctl seen:", seen)
for leak in leaks:
    print("password on a command line:", leak)
raise SystemExit(0 if seen and not leaks else 1)
' &
scan_pid=$!
LANG=C.UTF-8 LC_ALL=C.UTF-8 play info.yml -e expected_lang=en -e '{"info_fast": false, "info_gather": ["status", "version", "imei", "signal"]}'
touch "$work/stop"
wait "$scan_pid" || { echo "the command line scan failed"; exit 1; }

echo "== apply in check mode: would change, writes nothing, backs nothing up"
play site.yml --check --diff
expect_changed 1
grep -q '0042' "$work/play.out" || { echo "no diff shown"; exit 1; }
[ ! -e "$work/backup" ] || { echo "check mode wrote a backup"; exit 1; }
echo "== apply: backs every unit up, then changes it"
play site.yml --diff
expect_changed 1
[ "$(ls "$work/backup" | wc -l)" -eq 3 ] || { echo "expected three backups:"; ls -l "$work/backup"; exit 1; }
for backup in "$work/backup"/*; do # the unit's values before the change
  grep -q '"HEX:1F90"' "$backup" && ! grep -q '"HEX:1F91"' "$backup" \
    || { echo "$backup does not hold the unit's old values"; exit 1; }
done
echo "== again: nothing to change"
play site.yml
expect_changed 0
echo "== check mode again: nothing would change"
play site.yml --check
expect_changed 0

echo "== refusals: an empty or missing link, ext over TCP, an unreachable unit"
play refusals.yml
grep -qE '^unit1 +:.*failed=0' "$work/play.out" || { echo "a refusal was not as expected"; exit 1; }
echo "ansible playbook runs: passed"
