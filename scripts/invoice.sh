#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Qt Widgets example (examples/qt-invoice) and starts it.
#   scripts/invoice.sh               installs what is missing, builds, runs it
#   scripts/invoice.sh --screenshot  also pictures it on a virtual X screen,
#                                    keypad open: docs/images/qt-invoice.png
# BUILD_DIR picks the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
build=${BUILD_DIR:-build}
if [ "${1:-}" = "--screenshot" ]; then
  quidlet_ensure_packages xvfb xdotool imagemagick
else
  quidlet_ensure_packages
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target qt-invoice
program="$PWD/$build/examples/qt-invoice/qt-invoice"
[ "${1:-}" = "--screenshot" ] || exec "$program"

mkdir -p docs/images
inner=$(cat <<'EOF'
set -euo pipefail
program=$1 out=$2
"$program" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Invoice' | head -n 1)
xdotool windowmove "$wid" 20 20
sleep 1
# Keys as typed on the keyboard (XTEST) into the focused window: the customer
# field, Tab to the net amount, an amount, then F4 opens its keypad.
xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool type --delay 40 "ACME Ltd"
xdotool key Tab
xdotool type --delay 40 "1250"
sleep 0.3
xdotool key F4
sleep 1
xdotool mousemove 0 0
sleep 0.3
import -window root "$out.full.png"
convert "$out.full.png" -trim +repage "$out"
rm -f "$out.full.png"
EOF
)
# A white screen (-wr): trimming it away leaves just our windows.
xvfb-run -a -s "-screen 0 800x600x24 -wr" bash -c "$inner" invoice "$program" "$PWD/docs/images/qt-invoice.png"
echo "Wrote docs/images/qt-invoice.png"
