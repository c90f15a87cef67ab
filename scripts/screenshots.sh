#!/usr/bin/env bash
# Builds the demo, runs it on a virtual X screen and takes two pictures of it:
#   docs/images/demo.png   the main window
#   docs/images/popup.png  the same with the fifth box's calculator open
# BUILD_DIR picks the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
quidlet_ensure_packages xvfb xdotool imagemagick

build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target quidlet_demo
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
echo "Wrote docs/images/demo.png and docs/images/popup.png"
