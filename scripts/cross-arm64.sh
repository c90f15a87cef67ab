#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-compiles the whole project for arm64 Linux into build-arm64/ and runs
# its test suite under qemu-aarch64 on Qt's offscreen platform; ends with
# ctest's summary. Extended is computed in software there (no x87).
#
# What it installs: the arm64 cross compiler and qemu-user with apt-get (host
# packages, nothing upgraded or removed). Debian's arm64 packages of Qt 6 and
# GoogleTest are unpacked into build-arm64/sysroot instead of being installed
# as multiarch packages: installing those would upgrade the host's own
# libraries to the arm64 ones' versions. moc, uic and rcc are the host's.
#
# Left out of the run: the tests that need a display server, a compositor or
# the accessibility bus (Xvfb, Weston, AT-SPI), the package test that installs
# and builds a consumer project, the header checks that build one, and the
# formconv tests, which start the arm64 formconv program themselves (the host
# runs it only where binfmt_misc hands it to qemu).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
quidlet_ensure_packages g++-aarch64-linux-gnu qemu-user

out=build-arm64
sysroot=$PWD/$out/sysroot
jobs=$(nproc 2>/dev/null || echo 2)
arm64_packages="qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libgtest-dev libgmock-dev libx11-dev libgl-dev"

if [ ! -f "$sysroot/.complete" ]; then
  echo "== arm64 sysroot"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    [ "$(id -u)" -eq 0 ] || { echo "Run as root once, or: sudo dpkg --add-architecture arm64 && sudo apt-get update" >&2; exit 1; }
    dpkg --add-architecture arm64
    apt-get update -qq
  fi
  mkdir -p "$out/debs" "$sysroot"
  # The arm64 packages apt would install, with their arm64 dependencies.
  list=$(apt-get -s install -y --no-install-recommends $(printf '%s:arm64 ' $arm64_packages) 2>/dev/null |
    awk '/^Inst .*:arm64/ {print $2}')
  [ -n "$list" ] || { echo "apt-get found no arm64 packages to unpack" >&2; exit 1; }
  (cd "$out/debs" && apt-get download $list >/dev/null)
  for deb in "$out"/debs/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  # Absolute links (libc's, for one) must point into the sysroot.
  (cd "$sysroot" && find . -type l -lname '/*' | while read -r link; do
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" ".$(readlink "$link")")" "$link"
  done)
  touch "$sysroot/.complete"
fi

cat > "$out/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT $sysroot)
set(CMAKE_FIND_ROOT_PATH $sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;$sysroot)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
TOOLCHAIN

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== arm64 build"
# pkg-config sees the sysroot only: host libraries (Weston's) must not be taken.
export PKG_CONFIG_LIBDIR=$sysroot/usr/lib/aarch64-linux-gnu/pkgconfig:$sysroot/usr/share/pkgconfig
export PKG_CONFIG_SYSROOT_DIR=$sysroot
# Test discovery starts the test programs during the build: headless too.
export QT_QPA_PLATFORM=offscreen
export QT_PLUGIN_PATH=$sysroot/usr/lib/aarch64-linux-gnu/qt6/plugins
cmake -S . -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/$out/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DQUIDLET_WERROR=ON -DQUIDLET_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$out/build" -j "$jobs"

echo "== arm64 tests under qemu-aarch64"
export QEMU_LD_PREFIX=$sysroot
(cd "$out/build" && ctest --output-on-failure -j "$jobs" -E "$(cat <<'SKIP' | paste -sd'|'
wayland
atspi
xvfb
package_
consumer_headers
TFormconv
SKIP
)")
