#!/usr/bin/env bash
# Builds both editions of the plug-in into dist/en and dist/ja, and the
# bundled host into dist/host; then runs the host on an example scene and
# prints the current object's frame before and after the Simple command.
# Installs what is missing first (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -- -j"$(nproc)"

echo
echo "Built: dist/en/Vossimer.dll, dist/ja/Vossimer.dll, dist/host/vossimer-host.exe"
scripts/show-example.sh
