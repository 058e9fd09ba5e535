#!/usr/bin/env bash
# Installs what the build and the tests need, once: Debian packages for the
# i686 cross build, Wine with Xvfb for running the DLLs, the native test
# libraries, and a Wine prefix that never opens an installer or crash window.
set -euo pipefail

need_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev rapidjson-dev libtinyobjloader-dev libstb-dev zlib1g-dev libz-mingw-w64-dev x11-apps x11-utils
  wine wine32:i386 xvfb xauth
  fonts-ipafont-gothic locales python3
  # a public corpus of 3D files: a test reads one of its OBJ files
  assimp-testmodels
)

# Root installs directly; anyone else through sudo.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

missing=()
for p in "${need_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -q i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Japanese edition's boxes are read back under code page 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  "${as_root[@]}" sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen >/dev/null
fi

# One Wine prefix for builds and tests, created headless.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "setup: creating the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
# Its settings, made once per prefix (the marker names their version):
# - no crash dialog, so that a crashing test fails instead of hanging;
# - windows not managed by a window manager: with none running, Wine would
#   wait two seconds for every window it hides;
# - the dialog's font, which Windows has and Wine lacks, drawn with the
#   proportional Japanese font from Debian's packages.
marker="$WINEPREFIX/.vossimer-settings-2"
if [ ! -f "$marker" ]; then
  echo "setup: configuring the Wine prefix $WINEPREFIX"
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  LC_ALL=ja_JP.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /t REG_SZ /d 'IPAPGothic' /f >/dev/null 2>&1
  wineserver -w || true
  touch "$marker"
fi
