#!/usr/bin/env bash
# Runs the patch fuzzer for a bounded time (libFuzzer, clang). An input that
# breaks a property is kept in fuzz/corpus-regressions/, which the normal
# tests replay, and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}

. tools/apt-missing.sh
install_missing_packages clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELA_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target patch_fuzz

corpus="$build/corpus"
artifacts="$build/artifacts/"
mkdir -p "$corpus" "$artifacts" fuzz/corpus-regressions
rm -f "$artifacts"crash-* "$artifacts"leak-* "$artifacts"timeout-* "$artifacts"oom-*
status=0
"$build/patch_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
  -dict=fuzz/patch.dict -artifact_prefix="$artifacts" "$corpus" fuzz/seeds fuzz/corpus-regressions ||
  status=$?
found=$(find "$artifacts" -type f | wc -l)
if [ "$found" -gt 0 ]; then
  cp "$artifacts"* fuzz/corpus-regressions/
  echo "Fuzzing found $found failing input(s); kept in fuzz/corpus-regressions/."
  exit 1
fi
exit "$status"
