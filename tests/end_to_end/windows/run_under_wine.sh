#!/usr/bin/env bash
# usage: run_under_wine.sh EXE [ARGUMENT...]
#
# Runs a 64-bit Windows console program with Wine's 64-bit loader, in the
# private prefix $TEMBREL_WINE_PREFIX, made on first use. Wine's own
# messages are off, and the locale is fixed, since Wine turns arguments
# into the Windows code page that it picks from the locale.
set -eu
export WINEPREFIX=${TEMBREL_WINE_PREFIX:?set TEMBREL_WINE_PREFIX to a folder for the Wine prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or browser engine to install
export LANG=C.UTF-8
unset LC_ALL
loader=/usr/lib/wine/wine64

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$loader" wineboot --init >/dev/null 2>&1
    "$(dirname "$loader")/wineserver" -w
fi
exec "$loader" "$@"
