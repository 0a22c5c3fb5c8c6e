#!/usr/bin/env bash
# Installs what building and testing needs on a Debian machine, only where it
# is missing: the compilers (g++ brings the address and undefined-behaviour
# sanitizer runtimes) and CMake, GoogleTest (headers for Linux, sources
# for the Windows cross build), Google Benchmark, the mingw-w64 toolchain,
# wine64, the zh_CN.UTF-8 locale that gives wine the 936 code page, and
# the system libraries of the bpy releases the Blender tests also run in.
#
#   install_deps.sh          everything (make check)
#   install_deps.sh --linux  only what the Linux build needs (make demo): no
#                            cross compiler, wine, locale or Blender
set -eu

linux_only=0
[ "${1:-}" = "--linux" ] && linux_only=1

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need+=(cmake)
have g++ || need+=(g++)
have make || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# The command line's JSON settings, glTF output and preview picture.
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -f /usr/include/tiny_gltf.h ] || need+=(libtinygltf-dev)
[ -f /usr/include/stb/stb_image_write.h ] || need+=(libstb-dev)
if [ "$linux_only" -eq 0 ]; then
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
  have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64)
  [ -x /usr/lib/wine/wine64 ] || have wine64 || need+=(wine64)
  have locale-gen || need+=(locales)
  have blender || need+=(blender)
  # Blender's glTF importer, which the Blender tests run, needs numpy in
  # Debian's own Python (another python3 on PATH may have its own numpy).
  dpkg -s python3-numpy >/dev/null 2>&1 || need+=(python3-numpy)
  # A virtual X display for the window tests under wine.
  have Xvfb || need+=(xvfb)
  # The later Blender releases run as the bpy module in virtual environments
  # of Debian's Python 3.11 (tools/install_bpy.sh); the wheels carry their
  # own libraries but load these X and GL ones from the system.
  [ -f /usr/lib/python3.11/ensurepip/__init__.py ] || need+=(python3.11-venv)
  for lib in libx11-6:libX11.so.6 libxi6:libXi.so.6 libxrender1:libXrender.so.1 libxfixes3:libXfixes.so.3 \
             libxext6:libXext.so.6 libxkbcommon0:libxkbcommon.so.0 libsm6:libSM.so.6 libgl1:libGL.so.1; do
    [ -e "/usr/lib/x86_64-linux-gnu/${lib#*:}" ] || need+=("${lib%%:*}")
  done
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  # Another apt run may hold the lock for a while: wait for it.
  for attempt in 1 2 3 4 5 6; do
    $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null && break
    [ "$attempt" -eq 6 ] && exit 1
    echo "apt is busy; trying again in 20 s"
    sleep 20
  done
fi

[ "$linux_only" -eq 1 ] && exit 0

if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  echo "generating the zh_CN.UTF-8 locale"
  $sudo sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
