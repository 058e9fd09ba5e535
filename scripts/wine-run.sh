#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix, inside a
# virtual X display when there is none (the plug-in's boxes and dialog are
# real windows), without Wine's debugger.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" "$@"
fi
start_wine_detached
exec wine "$@"
