#!/usr/bin/env bash
# Installs what the build and the tests need, once: Debian packages for the
# i686 cross build, Wine with Xvfb for running the DLLs (and Wine's own fonts,
# whose symbol font draws the caption buttons), xdotool for the window tests'
# real input, the native test libraries, and a Wine prefix that never opens an
# installer or crash window.
set -euo pipefail

need_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev rapidjson-dev libtinyobjloader-dev libstb-dev zlib1g-dev libz-mingw-w64-dev x11-apps x11-utils
  wine wine32:i386 fonts-wine xvfb xauth xdotool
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

# Wine's ANSI code page, 932, comes from a Japanese LC_CTYPE; the English
# edition's system texts from an English LC_MESSAGES; the native tests of
# numbers in every locale switch to a German one, which writes a decimal comma.
for wanted in ja_JP en_US de_DE; do
  if ! locale -a 2>/dev/null | grep -qi "^$wanted.utf8\$"; then
    "${as_root[@]}" sed -i "s/^# *\($wanted.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$wanted.UTF-8 UTF-8" /etc/locale.gen || echo "$wanted.UTF-8 UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
  fi
done

# One Wine prefix for builds and tests, created headless.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
prepare_wine_prefix
