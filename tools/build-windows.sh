#!/usr/bin/env bash
# Cross-builds the Windows executable: build-win/orbela.exe (one static file).
# With --tests, also the C++ tests (orbela_tests.exe), which ctest runs under
# Wine through tools/wine-run.sh in the build's own Wine prefix (OUT/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-win}
tests=OFF
[ "${2:-}" = --tests ] && tests=ON
tools/setup-windows.sh
prefix=${ORBELA_WIN_CACHE:-$HOME/.cache/orbela-win}/prefix
mkdir -p "$out"
outAbs=$(cd "$out" && pwd)
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DORBELA_WIN_PREFIX="$prefix" \
  -DORBELA_WIN_TESTS=$tests -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tools/wine-run.sh;$outAbs/wine" \
  >/dev/null
if [ $tests = ON ]; then
  cmake --build "$out" -j"${JOBS:-2}" --target orbela orbela_tests
  echo "Built $out/orbela.exe and $out/orbela_tests.exe"
else
  cmake --build "$out" -j"${JOBS:-2}" --target orbela
  echo "Built $out/orbela.exe"
fi
