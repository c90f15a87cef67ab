# SPDX-License-Identifier: MIT
# Sourced by the set-up scripts: makes sure this Debian/Ubuntu machine has what
# the build needs, installing it with apt-get when we are root.
QUIDLET_PACKAGES="cmake g++ make qt6-base-dev qt6-tools-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev fontconfig fonts-dejavu-core fonts-liberation2 qt6-base-private-dev xvfb dbus at-spi2-core python3-pyatspi weston qt6-wayland libweston-10-dev pkg-config libx11-dev doxygen"
# scripts/package-check.sh: cpack's Debian packages (dpkg-shlibdeps, file).
QUIDLET_PACKAGING_PACKAGES="dpkg-dev file"

quidlet_missing_packages() {
  local missing=""
  for p in $QUIDLET_PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

quidlet_ensure_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "This script sets up Debian or Ubuntu machines; install by hand: $QUIDLET_PACKAGES $*" >&2
    return 1
  fi
  local missing
  missing=$(quidlet_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null || {
      echo "apt-get could not install:$missing" >&2; return 1; }
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    return 1
  fi
}
