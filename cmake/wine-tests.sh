#!/usr/bin/env bash
# Runs the Windows test programs of a build folder under wine, on the X
# display of the environment (see with-display.sh). wine's desktop process
# takes the display of whoever starts it, so the prefix is set up here, on
# that display, after any earlier wine session of the prefix has ended; and
# the display is let go only when wine is done with it.
set -u
build_dir=$1 jobs=$2
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX="${STRANDLOOM_WINEPREFIX:-${TMPDIR:-/tmp}/strandloom-wine}"
wineserver -w
"$here/wine-run.sh" wineboot -i >/dev/null 2>&1 || true
# No window manager runs on a virtual display: wine manages its windows
# itself instead of waiting for one each time it hides a window.
"$here/wine-run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
(cd "$build_dir" && ctest --output-on-failure -j "$jobs")
status=$?
wineserver -w
exit $status
