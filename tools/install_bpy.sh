#!/usr/bin/env bash
# Installs each Blender release pinned in tools/bpy-versions.txt, as the bpy
# module, into its own virtual environment build/bpy-MAJOR.MINOR, where it is
# missing or another version. The wheels are built for Python 3.11; the
# Debian libraries they load come from tools/install_deps.sh.
#
#   install_bpy.sh           every pinned release
#   install_bpy.sh --list    print the environments' folders, one a line
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
python=${STRANDLOOM_BPY_PYTHON:-}
if [ -z "$python" ]; then
  for candidate in /usr/bin/python3.11 python3.11; do
    if command -v "$candidate" >/dev/null 2>&1; then python=$candidate; break; fi
  done
fi

versions=$(grep -v '^\s*#' "$root/tools/bpy-versions.txt" | grep -v '^\s*$')

if [ "${1:-}" = "--list" ]; then
  for version in $versions; do echo "build/bpy-${version%.*}"; done
  exit 0
fi

[ -n "$python" ] || { echo "install_bpy.sh: Python 3.11 is needed for the bpy wheels" >&2; exit 1; }

for version in $versions; do
  venv="$root/build/bpy-${version%.*}"
  installed=$("$venv/bin/python" -c 'import importlib.metadata as m; print(m.version("bpy"))' 2>/dev/null || true)
  [ "$installed" = "$version" ] && continue
  echo "installing bpy $version into ${venv#$root/}"
  rm -rf "$venv"
  "$python" -m venv "$venv"
  "$venv/bin/python" -m pip install -q "bpy==$version"
done
