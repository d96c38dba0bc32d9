#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator through which ctest runs the
# tests of the Windows build. The first argument is the Wine prefix to use
# (the build's own, so that runs elsewhere on the machine are not disturbed).
set -u
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# The server-only mode needs no display, and Wine must not open windows.
unset DISPLAY WAYLAND_DISPLAY
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
mkdir -p "$WINEPREFIX"
# The first program of a Wine session starts wineserver and Wine's services,
# and they keep that program's stderr open until the session ends: ctest would
# wait for the end of a test's output until then. The program's stderr goes
# to a file of its own instead, passed on when it ends.
err=$(mktemp "$WINEPREFIX/stderr.XXXXXX")
"$wine" "$@" 2>"$err"
status=$?
cat "$err" >&2
rm -f "$err"
exit $status
