#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix, inside a
# virtual X display when there is none: the plug-in's boxes and dialog are
# real windows.
set -euo pipefail
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-vossimer}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" wine "$@"
fi
exec wine "$@"
