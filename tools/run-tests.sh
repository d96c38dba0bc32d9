#!/usr/bin/env bash
# Every test layer: C++ unit and host tests (ctest, the window test included),
# then the web client's static check, unit tests and browser tests.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
failed=0

echo "== C++ unit, host and window tests"
(cd "$build" && ctest --output-on-failure -j1) || failed=1

if [ -f package.json ]; then
  export ORBELA_BIN="$PWD/$build/orbela"
  for script in check test:unit test:browser; do
    if node -e "process.exit(require('./package.json').scripts?.['$script'] ? 0 : 1)"; then
      echo "== npm run $script"
      npm run --silent "$script" || failed=1
    fi
  done
fi

echo "== Windows executable under Wine"
tools/run-wine-smoke.sh || failed=1

if [ "$failed" -ne 0 ]; then
  echo "Some tests failed."
  exit 1
fi
echo "All test layers passed."
