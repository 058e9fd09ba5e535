# The Wine environment of every script and of the host wrapper, sourced by
# them: the project's prefix (a caller's own WINEPREFIX wins, so that two
# checkouts can keep theirs apart), a 32-bit prefix, Wine's debug output off
# unless the caller asks for it, and no Mono or Gecko installer.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-vossimer}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
