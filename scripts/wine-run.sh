#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix, inside a
# virtual X display when there is none (the plug-in's boxes and dialog are
# real windows), without Wine's debugger.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
# No debugger for a program that crashes: Wine's would end it with status 0
# once it has printed its report, or wait for someone to answer it. Without
# one, the crash ends the program with the exception's code as its status.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winedbg.exe=d"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" wine "$@"
fi
exec wine "$@"
