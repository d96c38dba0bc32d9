#!/usr/bin/env bash
# Runs the Windows build's C++ tests under Wine (ctest in OUT, default
# build-win), then ends the Wine processes of that build's own prefix.
set -uo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-win}
export WINEPREFIX=$(cd "$out" && pwd)/wine
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
# Making the prefix takes a while; once, before the tests start their clocks.
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1
# Every start of the executable writes the per-user Run value, which the
# auto-start tests read back, and opens its LAN listener on the first free
# port from 8080, which the busy-port test counts on: those run alone, after
# the rest.
alone='^(AutoStart|Server\.BusyPort)'
(cd "$out" && ctest -j"${JOBS:-2}" --output-on-failure -E "$alone")
status=$?
(cd "$out" && ctest --output-on-failure -R "$alone") || status=1
"$wineserver" -k >/dev/null 2>&1 || true
exit $status
