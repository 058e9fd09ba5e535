#!/usr/bin/env bash
# Targets in a folder that takes no new file: the host makes each file
# beside its target and puts it in place, so there it must fail with a line
# naming the file and leave the old bytes whole, never write the target in
# place (a failure would leave it cut short). Root passes every permission,
# so the folder is made immutable for root and read-only for anyone else.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d "$PWD/closed-folder-XXXXXX")"
closed="$scratch/closed"
mkdir "$closed"
reopen() {
  if [ "$(id -u)" = 0 ]; then chattr -i "$closed" 2>/dev/null || true; else chmod u+w "$closed"; fi
}
trap 'reopen; rm -rf "$scratch"' EXIT
for name in out.json after.obj; do printf 'the old %s, whole\n' "$name" >"$closed/$name"; done
if [ "$(id -u)" = 0 ]; then chattr +i "$closed"; else chmod a-w "$closed"; fi
if touch "$closed/probe" 2>/dev/null; then
  echo "closed-folder: $closed still takes new files (chattr or chmod had no effect)" >&2
  exit 1
fi

failed=0
check() {  # name, then the host's arguments
  local name="$1"
  shift
  local status=0 errors
  errors="$("$root/vossimer-host" --edition en --scene "$root/examples/cube.json" --menu simple "$@" 2>&1 >/dev/null)" ||
    status=$?
  if [ "$status" != 4 ]; then
    echo "closed-folder: $name: exit status $status, not 4 ($errors)" >&2
    failed=$((failed + 1))
  elif [[ "$errors" != *"cannot write $closed/$name"* ]]; then
    echo "closed-folder: $name: the reason does not name the file: $errors" >&2
    failed=$((failed + 1))
  fi
  if [ "$(cat "$closed/$name")" != "the old $name, whole" ]; then
    echo "closed-folder: $name: the old file was changed: $(head -c 200 "$closed/$name")" >&2
    failed=$((failed + 1))
  fi
}
check out.json --out "$closed/out.json"
check after.obj --out "$scratch/out.json" --save-obj "$closed/after.obj"
if [ "$failed" != 0 ]; then exit 1; fi
echo "closed-folder: 2 passed, 0 failed"
