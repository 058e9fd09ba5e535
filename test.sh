#!/usr/bin/env bash
# Runs every test: the native tier (clang, AddressSanitizer and UBSan, with
# bounded fuzz runs) and the Windows tier (the real DLLs of both editions
# under Wine). Installs what is missing first (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh

cmake --preset native >/dev/null
cmake --build --preset native -- -j"$(nproc)"
# Every native benchmark is compiled (not run), beside the native tests, so
# that none stops building unnoticed: the bench preset's benchmark programs
# only, not its copy of the tests.
cmake --preset bench >/dev/null
mkdir -p build/bench
cmake --build --preset bench --target vossimer-benchmarks -- -j"$(nproc)" >build/bench/build.log 2>&1 &
bench_build=$!
ctest --preset native
if ! wait "$bench_build"; then
  cat build/bench/build.log
  echo "test.sh: the benchmarks do not build" >&2
  exit 1
fi

cmake --preset windows >/dev/null
cmake --build --preset windows -- -j"$(nproc)"
# The release packages hold what they should; two builds of HEAD in other
# folders give the same DLLs (uncommitted changes are not in them).
scripts/check-package.sh
scripts/check-reproducible.sh
# One X display and one Wine server for the whole Windows tier.
if [ -z "${DISPLAY:-}" ]; then
  display=:$(( 90 + RANDOM % 100 ))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=$display
  sleep 1
fi
source scripts/wine-env.sh
# A Wine server left from an earlier run keeps its desktop on that run's
# display: start afresh on this one, and keep the server between tests.
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -p 60 </dev/null >/dev/null 2>&1 || true
# Wine's background processes start with the first program and inherit its
# streams: start them here on none of ours (start_wine_detached in
# scripts/wine-env.sh does it for the server just started, which has no
# services yet), so that ctest, which reads a test's output to its end,
# isn't left waiting on them.
setsid -w wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
LC_ALL=ja_JP.UTF-8 ctest --preset windows
echo "test.sh: all tests passed"
