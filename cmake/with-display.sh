#!/usr/bin/env bash
# Runs a command with an X display: the one already set, or a virtual one
# (Xvfb) of its own for the length of the command. Xvfb picks a free display
# number itself, so several runs side by side do not collide.
set -u
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-display.sh: no DISPLAY and no Xvfb (tools/install_deps.sh installs it)" >&2
  exit 1
fi
run_dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run_dir/display" 2>"$run_dir/xvfb.log" &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$run_dir"
}
trap cleanup EXIT
for _ in $(seq 200); do
  grep -q '^[0-9]' "$run_dir/display" 2>/dev/null && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-display.sh: Xvfb did not start:" >&2
    cat "$run_dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(head -n 1 "$run_dir/display")"
"$@"
