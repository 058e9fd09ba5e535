#!/usr/bin/env bash
# The wrapper run by a caller that reads its standard error to the end
# through a pipe, as scripts and CI do, as the first Wine program of a fresh
# prefix: the read ends with the run, while the Wine processes that the run
# started (the prefix's services) still run, so they do not hold the pipe.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d /tmp/vossimer-streams-XXXXXX)"
export WINEPREFIX="$scratch/prefix"
source "$root/scripts/wine-env.sh"
trap 'wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT

services_running() {
  local pid
  for pid in $(pgrep -f 'services\.exe' || true); do
    if { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then return 0; fi
  done
  return 1
}

# A bound for a broken run only: the read of a held pipe ends when the services do.
errors="$(timeout 300 "$root/vossimer-host" --help 2>&1 >/dev/null | cat)"
if ! services_running; then
  echo "background-streams: the read of the host's standard error ended only when the prefix's services had" >&2
  echo "  gone: they held the pipe" >&2
  exit 1
fi
if [ -n "$errors" ]; then
  echo "background-streams: --help wrote to standard error: $errors" >&2
  exit 1
fi
echo "background-streams: 1 passed, 0 failed"
