#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian packages from the Release build (scripts/test.sh's build/,
# configured again for /usr: only install paths change, nothing recompiles),
# installs them with apt-get, builds examples/consumer and examples/qt-invoice
# against the installed system with no prefix given, runs their self-checks,
# the demo and a pkg-config build headless, and purges the packages again,
# also when a step failed. Exits non-zero on any failure.
#
# It installs into /usr: run it as root on a machine that may be changed
# (CI). It stops before installing when apt-get would remove any package, and
# when one of ours is installed already (it would remove that one at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
quidlet_ensure_packages $QUIDLET_PACKAGING_PACKAGES

if [ "$(id -u)" -ne 0 ]; then
  echo "package-check.sh installs packages: run it as root" >&2
  exit 1
fi

build=build
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
packages=(libquidlet1 libquidlet-dev quidlet-designer-plugin quidlet-demo)

for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "$p is installed already: remove it first (apt-get remove ${packages[*]})" >&2
    exit 1
  fi
done

echo "== Debian packages"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUIDLET_WERROR=ON "${launcher[@]}" \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=()
for p in "${packages[@]}"; do
  deb=$(ls "$PWD/$build/${p}"_*.deb 2>/dev/null || true)
  if [ -z "$deb" ]; then
    echo "cpack made no package $p" >&2
    exit 1
  fi
  debs+=("$deb")
  echo "-- $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done

# apt-get must only add packages.
if apt-get -s install "${debs[@]}" 2>/dev/null | grep -q '^Remv'; then
  echo "installing the packages would remove others:" >&2
  apt-get -s install "${debs[@]}" | grep '^Remv' >&2
  exit 1
fi

work=$(mktemp -d)
cleanup() {
  echo "== Removing the packages"
  # Purged: removed, libquidlet1 would stay known to dpkg for its scripts.
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null || true
  rm -rf "$work"
  for p in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv "not-installed"; then
      echo "$p is still known to dpkg: $(dpkg-query -W -f='${Status}' "$p")" >&2
      exit 1
    fi
  done
}
trap cleanup EXIT

echo "== Installing"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${debs[@]}" >/dev/null

export QT_QPA_PLATFORM=offscreen
for example in consumer qt-invoice; do
  echo "== examples/$example against the installed packages"
  cmake -S "examples/$example" -B "$work/$example" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$work/$example" -j "$jobs" >/dev/null
  "$work/$example/$example" --check
done

echo "== pkg-config build against the installed packages"
# shellcheck disable=SC2046 # the flags are separate words
c++ -std=c++20 tests/package/WidgetsConsumer.cpp $(pkg-config --cflags --libs quidlet-widgets) \
  -o "$work/widgets-consumer"
"$work/widgets-consumer"

echo "== The installed demo and Designer plugin"
QUIDLET_DEMO_CLOSE_AT_START=1 /usr/bin/quidlet_demo
plugin=$(dpkg -L quidlet-designer-plugin | grep '/designer/.*\.so$')
if ldd "$plugin" | grep -q 'not found'; then
  ldd "$plugin" >&2
  echo "the Designer plugin misses libraries" >&2
  exit 1
fi
echo "package check: ok"
