#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the demo and the popup menu example, runs them on a virtual X screen
# and takes pictures of them:
#   docs/images/demo.png       the main window
#   docs/images/popup.png      the same with the fifth box's calculator open
#   docs/images/popupmenu.png  a box's popup menu, opened by a right click,
#                              with its Currency submenu open
# BUILD_DIR picks the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
quidlet_ensure_packages xvfb xdotool imagemagick

build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target quidlet_demo quidlet_popupmenu_example
mkdir -p docs/images

# Runs inside the virtual display.
inner=$(cat <<'EOF'
set -euo pipefail
demo=$1 out=$2
"$demo" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quidlet' | head -n 1)
sleep 1
shot() { import -window root "$1.full.png"; convert "$1.full.png" -trim +repage "$1"; rm -f "$1.full.png"; }
shot "$out/demo.png"
# The fifth box sits at (152, 240) and is 121 x 21; its drop button fills the
# 15 pixels inside the right edge of the box's border.
xdotool mousemove --window "$wid" 262 250 click 1
sleep 1
xdotool mousemove 0 0
sleep 0.5
shot "$out/popup.png"
EOF
)

# A white screen (-wr): trimming it away leaves just our windows.
xvfb-run -a -s "-screen 0 800x600x24 -wr" bash -c "$inner" screenshots "$PWD/$build/demo/quidlet_demo" "$PWD/docs/images"

menu=$(cat <<'EOF'
set -euo pipefail
example=$1 out=$2
"$example" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Popup menu' | head -n 1)
sleep 1
# A right click in the box (16, 16, 121 x 21), then the submenu's accelerator.
xdotool mousemove --window "$wid" 60 26 click 3
sleep 1
xdotool key u
sleep 1
import -window root "$out/popupmenu.full.png"
convert "$out/popupmenu.full.png" -trim +repage "$out/popupmenu.png"
rm -f "$out/popupmenu.full.png"
EOF
)
xvfb-run -a -s "-screen 0 800x600x24 -wr" bash -c "$menu" popupmenu "$PWD/$build/examples/popupmenu/quidlet_popupmenu_example" "$PWD/docs/images"
echo "Wrote docs/images/demo.png, docs/images/popup.png and docs/images/popupmenu.png"
