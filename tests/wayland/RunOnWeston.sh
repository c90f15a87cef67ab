#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a test program as a client of its own headless weston:
#   RunOnWeston.sh WORK_DIR INPUT_MODULE PROGRAM [ARGS...]
# The compositor gets a runtime directory and socket of its own under
# WORK_DIR, a test seat fed through a FIFO, and is stopped at the end. The
# client's Wayland protocol log is WORK_DIR/protocol.log.
set -u
work=$1 module=$2
shift 2

fail() { echo "FAILED: $*" >&2; exit 1; }

command -v weston >/dev/null || fail "weston is not installed (scripts/deps.sh installs it)"
command -v weston-screenshooter >/dev/null || fail "weston-screenshooter is not installed (package weston)"
[ -f "$module" ] || fail "the compositor's test seat module $module was not built"

rm -rf "$work" && mkdir -p "$work/runtime" && chmod 700 "$work/runtime" || fail "cannot make $work"
mkfifo "$work/input" || fail "cannot make the input FIFO"
export XDG_RUNTIME_DIR=$work/runtime
socket=quidlet-$$

QUIDLET_INPUT_FIFO=$work/input weston --no-config --backend=headless-backend.so --use-pixman \
  --width=640 --height=480 --shell=kiosk-shell.so --debug --socket="$socket" \
  --modules="$module" >"$work/weston.log" 2>&1 &
weston_pid=$!
stop_weston() {
  kill "$weston_pid" 2>/dev/null || return
  for _ in $(seq 50); do kill -0 "$weston_pid" 2>/dev/null || return; sleep 0.1; done
  kill -9 "$weston_pid" 2>/dev/null
}
trap stop_weston EXIT

for _ in $(seq 300); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log" >&2; fail "weston did not start (log above)"; }
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log" >&2; fail "weston made no socket in 30 s (log above)"; }

# The window fills the output from its corner only without Qt's own frame.
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=1 \
  QUIDLET_INPUT_FIFO=$work/input QUIDLET_PROTOCOL_LOG=$work/protocol.log \
  timeout --kill-after=10 240 "$@" 2>"$work/protocol.log"
status=$?
[ $status -eq 124 ] || [ $status -eq 137 ] && echo "FAILED: the test program did not end within 240 s" >&2
if [ $status -ne 0 ]; then
  grep -v '^\[' "$work/protocol.log" >&2 # the client's own messages, without the protocol
  echo "(compositor log: $work/weston.log, protocol log: $work/protocol.log)" >&2
fi
exit $status
