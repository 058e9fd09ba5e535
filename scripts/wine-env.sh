# The Wine environment of every script and of the host wrapper, sourced by
# them: the project's prefix (a caller's own WINEPREFIX wins, so that two
# checkouts can keep theirs apart), a 32-bit prefix, Wine's debug output off
# unless the caller asks for it, no Mono or Gecko installer, and no debugger
# for a program that crashes: Wine's would end it with status 0 once it has
# printed its report, or wait for someone to answer it. Without one, the
# crash ends the program with the exception's code as its status.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-vossimer}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
case ";$WINEDLLOVERRIDES;" in
  *";winedbg.exe=d;"*) ;;
  *) WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d" ;;
esac

# Wine's background processes (its server, the prefix's services and
# desktop) start with the first Wine program of a prefix and inherit that
# program's standard error: a caller that reads ours to its end (a pipe, as
# scripts and CI use) would wait until they exit, in a batch of parallel runs
# when the batch ends. Start them here, when the prefix's server is not
# running, on no stream of the caller's. Needs DISPLAY: the desktop starts
# on it.
start_wine_detached() {
  wineserver -k0 >/dev/null 2>&1 && return 0
  setsid -w wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}
