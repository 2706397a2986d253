#!/usr/bin/env bash
# usage: run_under_wine.sh wine|wine64 EXE [ARGUMENT...]
#        run_under_wine.sh --end
#
# Runs a Windows console program with Wine's 32-bit (wine) or 64-bit
# (wine64) loader, in the private prefix $TEMBREL_WINE_PREFIX. The prefix
# is made on first use, once, and serves both loaders: it is made after the
# 32-bit loader can run (see scripts/install-dependencies.sh). Wine's own
# messages are off, and the locale is fixed, since Wine turns arguments
# into the Windows code page that it picks from the locale.
#
# --end waits for the prefix's Wine server to end, then removes the folder
# in /tmp where it kept its socket: Debian's Wine names that folder in the
# prefix and makes it again when it is needed.
set -eu
export WINEPREFIX=${TEMBREL_WINE_PREFIX:?set TEMBREL_WINE_PREFIX to a folder for the Wine prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or browser engine to install
export LANG=C.UTF-8
unset LC_ALL
# Wine 10 aborts at start ("free(): invalid pointer") whenever TMPDIR is
# set, as it is in the test namespace; Wine keeps its own files elsewhere.
unset TMPDIR
wine=/usr/lib/wine
case $1 in
    wine | wine64) loader=$wine/$1 ;;
    --end)
        [ -d "$WINEPREFIX" ] || exit 0
        "$wine/wineserver" -w
        server_folder=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || exit 0
        [[ $server_folder =~ ^wine-[A-Za-z0-9]+$ ]] && rm -rf "/tmp/$server_folder"
        exit 0
        ;;
    *) echo "usage: $0 wine|wine64 EXE [ARGUMENT...] | --end" >&2; exit 2 ;;
esac
shift

# A prefix made before it could hold 32-bit programs lacks the mark.
ready=$WINEPREFIX.ready
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$ready" ]; then
    rm -rf "$WINEPREFIX"
    "$wine/wine64" wineboot --init >/dev/null 2>&1
    "$wine/wineserver" -w
    touch "$ready"
fi
flock -u 9
exec 9>&-
exec "$loader" "$@"
