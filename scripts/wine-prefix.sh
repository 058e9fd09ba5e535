# Makes the Wine prefix $WINEPREFIX ready, once, headless: sourced by
# scripts/setup.sh for the prefix of builds and tests, and by the host's
# wrapper for the prefix of interactive windows. Expects wine-env.sh sourced.
# Its settings, made once per prefix (the marker names their version):
# - no crash dialog, so that a crashing test fails instead of hanging;
# - windows not managed by a window manager: with none running, Wine would
#   wait two seconds for every window it hides;
# - the dialog's font, which Windows has and Wine lacks, drawn with the
#   proportional Japanese font from Debian's packages; so is the font that
#   the windows' own text takes under a Japanese code page (MS Shell Dlg
#   stands for MS UI Gothic there): the font Wine falls back on draws "_"
#   below its line, so that a path's underscores vanished from titles,
#   status lines and boxes;
# - Wine's symbol font in the prefix's fonts folder, where Wine finds it:
#   without it the caption buttons show as the letters "0 1 r".
prepare_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "vossimer: creating the Wine prefix $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
  fi
  local marker="$WINEPREFIX/.vossimer-settings-4"
  [ -f "$marker" ] && return 0
  echo "vossimer: configuring the Wine prefix $WINEPREFIX" >&2
  # A server of this prefix left running by an earlier run (a persistent
  # one, as test.sh starts) would keep the wait below from ever ending: the
  # settings are made under a server of their own, which ends on its own.
  wineserver -k >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  LC_ALL=ja_JP.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /t REG_SZ /d 'IPAPGothic' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ /d 'IPAPGothic' /f >/dev/null 2>&1
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  wineserver -w || true
  touch "$marker"
}
