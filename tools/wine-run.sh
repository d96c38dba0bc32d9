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
exec "$wine" "$@"
