#!/usr/bin/env bash
# Benchmarks: every figure is a ratio against a baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export ORBELA_BIN="$PWD/$build/orbela"
if [ -x "$build/orbela_bench" ]; then
  "$build/orbela_bench" --benchmark_counters_tabular=true
fi
for script in bench/*_bench.sh; do
  [ -e "$script" ] && bash "$script" "$build"
done
if [ -f package.json ] && node -e "process.exit(require('./package.json').scripts?.bench ? 0 : 1)"; then
  npm run --silent bench
fi
