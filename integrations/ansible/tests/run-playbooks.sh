#!/usr/bin/env bash
# Runs the dtu_apply module against three simulated units on loopback:
# check mode (changes reported, nothing written), a real run (changed), a second run (no
# change). Usage: run-playbooks.sh DTUCTL DTUSIM EXAMPLES_DIR
set -euo pipefail
dtuctl=$(realpath "$1") dtusim=$(realpath "$2") examples=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8 ANSIBLE_LIBRARY="$here/../library" ANSIBLE_NOCOLOR=1 \
  ANSIBLE_LOCAL_TEMP="$work/ansible-tmp" ANSIBLE_HOME="$work/ansible-home" \
  ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 ANSIBLE_RETRY_FILES_ENABLED=0

# 77: the test is skipped (CTest's SKIP_RETURN_CODE); tools/test.sh installs ansible-core.
command -v ansible-playbook >/dev/null || { echo "ansible-playbook is not installed (apt install ansible-core)"; exit 77; }
ansible-doc -t module dtu_apply >/dev/null # the module's documentation parses

# The wanted file: the example with another data-centre address and port.
cp "$examples/main.txt" "$examples/ext.txt" "$work/"
sed -i 's/"HEX:3139322E3136382E312E3130"/"HEX:31302E302E302E31"/; s/"HEX:1F90"/"HEX:1F91"/' "$work/main.txt"
cmp -s "$examples/main.txt" "$work/main.txt" && { echo "the wanted file did not change"; exit 1; }

echo "[dtus]" > "$work/inventory"
for unit in 1 2 3; do
  mkfifo "$work/sim$unit.out"
  (cd "$examples" && exec "$dtusim" --tcp 127.0.0.1:0 --defs main.txt --script script.js \
     > "$work/sim$unit.out" 2>"$work/sim$unit.err") &
  pids+=($!)
  exec {fd}<"$work/sim$unit.out"
  address=""
  while read -r -t 10 line <&$fd; do
    case "$line" in tcp:*) address=${line#tcp: }; break ;; esac
  done
  [ -n "$address" ] || { echo "dtusim $unit did not say its address"; cat "$work/sim$unit.err"; exit 1; }
  cat <&$fd >/dev/null & # keep dtusim's stdout drained
  echo "unit$unit dtu_tcp=$address" >> "$work/inventory"
done

play() { # MODE... ; prints the output and leaves the recap in $work/recap
  ansible-playbook -i "$work/inventory" "$here/site.yml" --diff "$@" \
    -e "wanted_file=$work/main.txt script_file=$examples/script.js dtuctl_program=$dtuctl" | tee "$work/play.out"
  grep -E '^unit[0-9] +:' "$work/play.out" > "$work/recap"
}
expect_changed() { # N: every unit reports changed=N and nothing failed
  local n=$1 bad
  bad=$(grep -vE "ok=[0-9]+ +changed=$n +unreachable=0 +failed=0" "$work/recap" || true)
  [ "$(wc -l < "$work/recap")" -eq 3 ] && [ -z "$bad" ] || { echo "expected changed=$n on all units:"; cat "$work/recap"; exit 1; }
}

echo "== check mode: would change, writes nothing"
play --check
expect_changed 1
grep -q '0042' "$work/play.out" || { echo "no diff shown"; exit 1; }
echo "== apply: changes every unit"
play
expect_changed 1
echo "== again: nothing to change"
play
expect_changed 0
echo "== check mode again: nothing would change"
play --check
expect_changed 0
echo "== a unit that cannot be reached fails with dtuctl's text and code"
if ansible-playbook -i "$work/inventory" "$here/site.yml" --limit unit1 \
     -e "wanted_file=$work/main.txt script_file=$examples/script.js dtuctl_program=$dtuctl dtu_tcp=127.0.0.1:1" \
     > "$work/play.out"; then
  echo "an unreachable unit did not fail"; cat "$work/play.out"; exit 1
fi
grep -qE '^unit1 +:.*failed=1' "$work/play.out" && grep -q '"code": "link"' "$work/play.out" \
  || { echo "the failure does not carry dtuctl's outcome:"; cat "$work/play.out"; exit 1; }
echo "ansible playbook runs: passed"
