#!/usr/bin/env bash
# Cross-builds the Windows executable: build-win/orbela.exe (one static file).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-win}
tools/setup-windows.sh
prefix=${ORBELA_WIN_CACHE:-$HOME/.cache/orbela-win}/prefix
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DORBELA_WIN_PREFIX="$prefix" >/dev/null
cmake --build "$out" -j"${JOBS:-2}"
echo "Built $out/orbela.exe"
