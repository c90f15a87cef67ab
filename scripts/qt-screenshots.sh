#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pictures of QuidletEdit in Qt programs, on a virtual X screen:
#   docs/images/qt-form-light.png   the box among a line edit, a spin box and an
#                                   editable combo box, Fusion style, keypad open
#   docs/images/qt-form-dark.png    the same in a dark palette
#   docs/images/qt-form-windows.png the same in the Windows style
#   docs/images/qt-ledger.png       a price cell of examples/qt-ledger being
#                                   edited, with the keypad open
# BUILD_DIR picks the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
quidlet_ensure_packages xvfb xdotool imagemagick

build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target qt-form qt-ledger
mkdir -p docs/images

# Runs inside the virtual display: program, window title, picture, keys to press, arguments.
inner=$(cat <<'EOF2'
set -euo pipefail
program=$1 title=$2 out=$3 keys=$4
shift 4
"$program" "$@" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
timeout 20 xdotool search --sync --onlyvisible --name "$title" >/dev/null
sleep 1
for key in $keys; do xdotool key "$key"; sleep 0.3; done
sleep 1
import -window root "$out.full.png"
convert "$out.full.png" -trim +repage "$out"
rm -f "$out.full.png"
EOF2
)

shot() { xvfb-run -a -s "-screen 0 640x420x24 -wr" bash -c "$inner" shot "$@"; }
form="$PWD/$build/examples/qt-form/qt-form"
shot "$form" '^Quidlet form' "$PWD/docs/images/qt-form-light.png" "" -style fusion --open
shot "$form" '^Quidlet form' "$PWD/docs/images/qt-form-dark.png" "" -style fusion --dark --open
shot "$form" '^Quidlet form' "$PWD/docs/images/qt-form-windows.png" "" -style windows --open
shot "$PWD/$build/examples/qt-ledger/qt-ledger" '^Invoice lines' "$PWD/docs/images/qt-ledger.png" \
  "6 period 5 plus 3 F4" -style fusion --edit
echo "Wrote docs/images/qt-form-light.png, qt-form-dark.png, qt-form-windows.png and qt-ledger.png"
