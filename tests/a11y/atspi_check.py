#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader gets from the demo over AT-SPI.

Starts a private X server and the demo on it, with Qt's AT-SPI bridge on, and
reads the first box as an assistive tool would: its role, its name (from its
label), its description, its drop button; presses the button to open the
keypad and reads the keys in order; presses it again to close the keypad;
writes an amount into the box and focuses it through the interface.

Run inside a private session bus: dbus-run-session -- atspi_check.py DEMO.
Every wait has a deadline; anything missing is a failure with a reason.
"""

import os
import select
import signal
import socket
import struct
import tempfile
import subprocess
import sys
import time

EXPECTED_NAME = "Standard style calculator"
EXPECTED_KEYS = [
    "7", "8", "9", "plus",
    "4", "5", "6", "minus", "percent",
    "1", "2", "3", "times", "clear",
    "0", "change sign", "decimal separator", "divided by", "equals",
]
STARTUP_SECONDS = 30
STEP_SECONDS = 10


class CheckFailed(Exception):
    pass


def wait_for(what, predicate, seconds=STEP_SECONDS):
    deadline = time.monotonic() + seconds
    last_error = None
    while time.monotonic() < deadline:
        try:
            result = predicate()
            if result:
                return result
        except CheckFailed:
            raise
        except Exception as error:  # the tree changes under us while it settles
            last_error = error
        time.sleep(0.1)
    detail = f" (last error: {last_error})" if last_error else ""
    raise CheckFailed(f"timed out after {seconds} s waiting for {what}{detail}")


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)
    print(f"ok: {message}")


def display_is_free(number):
    if os.path.exists(f"/tmp/.X{number}-lock"):
        return False
    # A server of another file system (another container) may hold the
    # abstract socket, which clients try first: it must be free as well.
    with socket.socket(socket.AF_UNIX) as probe:
        try:
            probe.bind(f"\0/tmp/.X11-unix/X{number}")
        except OSError:
            return False
    return True


def server_log(server):
    server.log.seek(0)
    return server.log.read().decode(errors="replace").strip()


def server_answers(server, number):
    """Whether the server completes a connection set-up (it may take one
    before it is ready to answer)."""
    if server.poll() is not None:
        raise CheckFailed(f"Xvfb ended with status {server.returncode}: {server_log(server)}")
    with socket.socket(socket.AF_UNIX) as probe:
        probe.settimeout(2)
        if probe.connect_ex(f"/tmp/.X11-unix/X{number}") != 0:
            return False
        probe.sendall(struct.pack("<ccHHHHxx", b"l", b"\0", 11, 0, 0, 0))
        return probe.recv(1) == b"\x01"


def start_x_server():
    for number in (n for n in range(90, 190) if display_is_free(n)):
        log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            server = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                       "-nolisten", "tcp", "-noreset"],
                                      pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
        except FileNotFoundError:
            raise CheckFailed("Xvfb is not installed (Debian package xvfb)")
        finally:
            os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], STEP_SECONDS)
        reported = os.read(read_end, 16).decode().strip() if ready else ""
        # Kept open while the server runs: it may write the number again.
        server.display_pipe = read_end
        server.log = log
        if reported == str(number) and server.poll() is None:
            wait_for(f"Xvfb to answer on :{number}", lambda: server_answers(server, number))
            return server, f":{number}"
        # Taken meanwhile by someone else: the next one.
        server.kill()
        server.wait()
        os.close(read_end)
    raise CheckFailed("Xvfb found no free display")


def find_application(pyatspi, demo):
    pid = demo.pid

    def look():
        if demo.poll() is not None:
            raise CheckFailed(f"the demo ended with status {demo.returncode} before it was seen")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                return app
        return None
    return wait_for("the demo to appear on the accessibility bus", look, STARTUP_SECONDS)


def first(pyatspi, root, predicate):
    return pyatspi.findDescendant(root, predicate)


def states(acc):
    return acc.getState()


def press(pyatspi, acc, label):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    expect("Press" in names, f"{label} offers the Press action (actions: {names})")
    action.doAction(names.index("Press"))


def run_checks(pyatspi, demo):
    app = find_application(pyatspi, demo)
    edit_roles = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
    box = wait_for("an edit field", lambda: first(pyatspi, app, lambda a: a.getRole() in edit_roles))
    print(f"ok: the first box is an edit field ({box.getRoleName()})")
    expect(box.name == EXPECTED_NAME, f"the box is named by its label: {box.name!r}")
    wait_for("the box's description", lambda: box.description == "0")
    expect(box.description == "0", f"the box's description tells the display: {box.description!r}")
    text = box.queryText()
    expect(text.getText(0, -1) == "0", "the box's text reads 0")
    expect(states(box).contains(pyatspi.STATE_EDITABLE), "the box is editable")
    expect(states(box).contains(pyatspi.STATE_FOCUSABLE), "the box is focusable")

    button = wait_for("the drop button", lambda: first(pyatspi, box, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON))
    expect(button.name == "Calculator", f"the drop button is named {button.name!r}")
    expect(states(button).contains(pyatspi.STATE_EXPANDABLE), "the drop button is expandable")
    expect(not states(button).contains(pyatspi.STATE_EXPANDED), "the drop button is collapsed while the keypad is shut")

    keypad_name = EXPECTED_NAME + " calculator"

    def keypad():
        for window in app:
            if window is not None and window.name == keypad_name:
                return window
        return None

    press(pyatspi, button, "the drop button")
    window = wait_for(f"the keypad window {keypad_name!r}", keypad)
    print(f"ok: the keypad opened as {window.getRoleName()} {window.name!r}")
    keys = wait_for("the keypad's keys", lambda: [k.name for k in window if k is not None] or None)
    expect(keys == EXPECTED_KEYS, f"the keys read in screen order: {keys}")
    wait_for("the drop button to read expanded", lambda: states(button).contains(pyatspi.STATE_EXPANDED))
    print("ok: the drop button reads expanded while the keypad is open")

    press(pyatspi, button, "the drop button, with the keypad open,")
    wait_for("the keypad to close", lambda: keypad() is None)
    print("ok: pressing the drop button again closed the keypad")
    wait_for("the drop button to read collapsed", lambda: not states(button).contains(pyatspi.STATE_EXPANDED))
    print("ok: the drop button reads collapsed again")

    # Written text is a paste: an amount replaces the display.
    box.queryEditableText().setTextContents(" 1234.5 ")
    wait_for("the written amount", lambda: text.getText(0, -1) == "1234.5")
    print("ok: text written into the box went in as a pasted amount: '1234.5'")
    wait_for("the description to follow", lambda: box.description == "1234.5")
    print("ok: the description follows the display")

    # Focus through the interface, away and back.
    boxes = pyatspi.findAllDescendants(app, lambda a: a.getRole() == box.getRole())
    expect(len(boxes) == 5, f"the demo shows five boxes ({len(boxes)})")
    other = boxes[1]
    expect(other.queryComponent().grabFocus(), "the second box accepts the focus")
    wait_for("the second box to be focused", lambda: states(other).contains(pyatspi.STATE_FOCUSED))
    expect(box.queryComponent().grabFocus(), "the first box accepts the focus")
    wait_for("the first box to be focused", lambda: states(box).contains(pyatspi.STATE_FOCUSED))
    print("ok: the first box took the focus through the interface")


def main():
    if len(sys.argv) != 2:
        print("usage: atspi_check.py PATH_TO_DEMO", file=sys.stderr)
        return 2
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("FAIL: no session bus; run under dbus-run-session", file=sys.stderr)
        return 1
    try:
        import pyatspi
    except ImportError as error:
        print(f"FAIL: the AT-SPI client library is missing ({error}); install python3-pyatspi", file=sys.stderr)
        return 1

    server = demo = None
    try:
        server, display = start_x_server()
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("WAYLAND_DISPLAY", None)
        demo = subprocess.Popen([sys.argv[1]], env=env)
        run_checks(pyatspi, demo)
        if demo.poll() is not None:
            raise CheckFailed(f"the demo ended early with status {demo.returncode}")
        print("PASS: the screen reader's view of the demo is as described")
        return 0
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        for process in (demo, server):
            if process is not None and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


if __name__ == "__main__":
    sys.exit(main())
