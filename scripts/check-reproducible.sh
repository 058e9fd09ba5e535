#!/usr/bin/env bash
# Checks that the plug-in DLLs are reproducible: builds them twice from the
# same commit, in two fresh folders of different paths, and compares the
# shipped DLLs and their debug files byte for byte.
#
#   scripts/check-reproducible.sh [REVISION]
#
# The sources are those of REVISION (default HEAD) as `git archive` gives
# them: uncommitted changes are left out. To check them too, pass
# "$(git stash create)", a commit of the working tree's tracked changes.
set -euo pipefail
cd "$(dirname "$0")/.."

revision=${1:-HEAD}
commit=$(git rev-parse --verify "$revision^{commit}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two folders whose paths differ in length as well as in name.
folders=("$work/a" "$work/second-build-folder")
for folder in "${folders[@]}"; do
  mkdir -p "$folder"
  git archive "$commit" | tar -x -C "$folder"
  (cd "$folder" && cmake --preset plugins >/dev/null && cmake --build --preset plugins -- -j"$(nproc)" >/dev/null) || {
    echo "check-reproducible: the build in $folder failed" >&2
    exit 1
  }
done

status=0
for file in en/Vossimer.dll en/Vossimer.dll.debug ja/Vossimer.dll ja/Vossimer.dll.debug; do
  first=${folders[0]}/dist/$file
  second=${folders[1]}/dist/$file
  if cmp -s "$first" "$second"; then
    echo "same: dist/$file ($(stat -c %s "$first") bytes)"
  else
    echo "DIFFERENT: dist/$file; first differing bytes (offset, octal values):" >&2
    cmp -l "$first" "$second" | head -5 >&2 || true
    status=1
  fi
done
if [ "$status" -ne 0 ]; then
  echo "check-reproducible: two builds of ${commit:0:12} differ" >&2
  exit 1
fi
echo "check-reproducible: two builds of ${commit:0:12} in different folders give the same DLLs"
