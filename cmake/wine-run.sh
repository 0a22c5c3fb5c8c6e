#!/usr/bin/env bash
# Runs a Windows test program under wine with the Chinese ANSI code page
# (936), which wine takes from the locale.
set -u
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
export LC_ALL=zh_CN.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${STRANDLOOM_WINEPREFIX:-${TMPDIR:-/tmp}/strandloom-wine}"
# CI may run without a home directory in the environment.
export HOME="${HOME:-$WINEPREFIX}"
exec "$wine" "$@"
