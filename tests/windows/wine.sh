#!/usr/bin/env bash
# The Windows tests' own Wine prefix, made anew for every run:
#   wine.sh start PREFIX   -- a fresh prefix, ready once this returns
#   wine.sh stop PREFIX    -- its server ended and the prefix removed
set -euo pipefail
actie=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
# A new prefix would otherwise offer to install Mono and Gecko, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
case $actie in
start)
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    ;;
stop)
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    ;;
esac
