#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs atspi_check.py in a session bus of its own, with Debian's Python (the
# one python3-pyatspi installs into). What is missing is named, and fails.
here=${0%/*}
missing=""
[ -x /usr/bin/python3 ] || missing="$missing python3"
command -v dbus-run-session >/dev/null 2>&1 || missing="$missing dbus-daemon"
command -v Xvfb >/dev/null 2>&1 || missing="$missing xvfb"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
if [ -n "$missing" ]; then
  echo "FAIL: the AT-SPI check needs these packages:$missing (scripts/deps.sh installs them)" >&2
  exit 1
fi
exec dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$@"
