#!/usr/bin/env bash
# One check of the collection's source: ansible-test's sanity tests that need no downloads
# (shebang, compile, the boilerplate, line endings, ...), or Debian's pycodestyle, pylint or
# yamllint. Usage: lint.sh ansible-test|pycodestyle|pylint|yamllint COLLECTION_DIR
set -euo pipefail
tool=$1 source=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# 77: the test is skipped (CTest's SKIP_RETURN_CODE); tools/test.sh installs the tools.
command -v "$tool" >/dev/null || { echo "$tool is not installed (tools/install-packages.sh; tools/test.sh does)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# ansible-test wants the collection at ansible_collections/NAMESPACE/NAME, and pylint finds the
# modules' imports of module_utils there.
tree="$work/ansible_collections/dtuconf/dtu"
mkdir -p "$tree"
cp -r "$source/." "$tree/"
export HOME="$work/home" PYLINTHOME="$work/pylint" XDG_CACHE_HOME="$work/cache"
cd "$tree"
case "$tool" in
  ansible-test)
    # Each of these runs without a Python package of its own, so offline.
    tests=(shebang compile line-endings future-import-boilerplate metaclass-boilerplate action-plugin-docs
           empty-init no-assert no-basestring no-dict-iteritems no-dict-iterkeys no-dict-itervalues
           no-get-exception no-illegal-filenames no-main-display no-smart-quotes no-unicode-literals
           replace-urlopen symlinks use-argspec-type-path use-compat-six)
    # The Python ansible-test itself runs on, which has ansible-core.
    python=$(sed -n '1s/^#! *//p' "$(command -v ansible-test)")
    ansible-test sanity --python "$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')" \
      "${tests[@]/#/--test=}" ;;
  pycodestyle)
    # Ansible's own choice: a module's imports follow its documentation blocks.
    pycodestyle --max-line-length=160 --ignore=E402,W503,W504 plugins ;;
  pylint)
    PYTHONPATH="$work" pylint --rcfile "$here/pylintrc" plugins ;;
  yamllint)
    # The modules' DOCUMENTATION, EXAMPLES and RETURN too, each as a file of its own.
    mkdir "$work/blocks"
    python3 - "$work/blocks" plugins/modules/*.py <<'PY'
import ast, os, sys
for path in sys.argv[2:]:
    for node in ast.parse(open(path, encoding="utf-8").read()).body:
        if isinstance(node, ast.Assign) and node.targets[0].id in ("DOCUMENTATION", "EXAMPLES", "RETURN"):
            name = "%s.%s.yml" % (os.path.basename(path)[:-3], node.targets[0].id)
            with open(os.path.join(sys.argv[1], name), "w", encoding="utf-8") as out:
                out.write(("" if node.value.value.startswith("\n---") else "---\n") + node.value.value.lstrip("\n"))
PY
    yamllint --strict -c "$here/yamllint.yml" galaxy.yml meta tests "$work/blocks" ;;
  *)
    echo "unknown check $tool"; exit 2 ;;
esac
echo "$tool: passed"
