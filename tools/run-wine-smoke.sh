#!/usr/bin/env bash
# The Windows executable's smoke test under Wine, when both are present.
set -uo pipefail
cd "$(dirname "$0")/.."
exe=${ORBELA_EXE:-build-win/orbela.exe}
wine=${WINE:-$(command -v wine64 || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } || true)}
if [ ! -f "$exe" ] || [ -z "$wine" ]; then
  echo "Skipped: Windows smoke test (needs $exe and wine64: run \`make windows\` first)"
  exit 0
fi
# One Wine prefix for these runs, made on first use.
export WINEPREFIX=${WINEPREFIX:-${ORBELA_WIN_CACHE:-$HOME/.cache/orbela-win}/wine}
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
# Wine's own processes outlive the program; end them (this prefix's only) afterwards.
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
ORBELA_EXE="$exe" WINE="$wine" node --test tests/windows/wine-smoke.test.mjs
status=$?
"$wineserver" -k >/dev/null 2>&1 || true
exit $status
