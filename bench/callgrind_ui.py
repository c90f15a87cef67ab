#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Instruction counts of bench_ui's timed functions, ours against plain Qt.

    bench/callgrind_ui.py run <build dir> <out dir>     # callgrind on each pair
    bench/callgrind_ui.py table <out dir>               # per call, and the ratios
    bench/callgrind_ui.py files <out dir> <build dir>   # the keystroke's source files

Callgrind counts only inside the timed function (--toggle-collect); a count per
call is the total divided by the calls callgrind saw, so the benchmark's own
loop, setup and the paused parts are left out. Counts, unlike times, do not
drift with the load of the machine.
"""
import os
import re
import subprocess
import sys

# (work, function counted, our benchmark, plain Qt's benchmark, plain's function)
PAIRS = [
    ("start-up to first paint", "StartDemoWindow", "BM_StartUp_Demo", "BM_StartUp_PlainQt", "StartPlainWindow"),
    ("window of 1000 boxes", "ScaleDemoWindow", "BM_Scale_Demo/1000", "BM_Scale_PlainQt/1000", "ScalePlainWindow"),
    ("popup cycle", "DemoPopupCycle", "BM_PopupCycle_Demo", "BM_PopupCycle_PlainQt", "PlainPopupCycle"),
    ("typed digit", "SendKey", "BM_KeyDigit_Demo", "BM_KeyDigit_PlainQt", "SendKey"),
]


def out_file(out_dir, bench):
    return os.path.join(out_dir, "callgrind." + re.sub(r"[^A-Za-z0-9_]", "", bench))


def run(build, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for _, ours_fn, ours, plain, plain_fn in PAIRS:
        for bench, fn in ((ours, ours_fn), (plain, plain_fn)):
            subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file(out_dir, bench),
                            "--toggle-collect=*" + fn + "*", os.path.join(build, "bench", "bench_ui"),
                            "--benchmark_filter=^" + bench + "$", "--benchmark_min_time=0.5"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            print(bench, "done", flush=True)


def read(path):
    """Total instructions, calls of each function, and the functions with a cost of their own."""
    names, calls, costly = {}, {}, set()
    total, current_fn, called = None, None, None
    with open(path) as f:
        for line in f:
            if line.startswith(("fn=", "cfn=")):
                m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line.strip())
                if m.group(2):
                    names[m.group(1)] = m.group(2)
                name = names.get(m.group(1), "")
                if line.startswith("fn="):
                    current_fn, called = name, None
                else:
                    called = name
            elif line.startswith("calls="):
                calls[called] = calls.get(called, 0) + int(line.split("=")[1].split()[0])
            elif line.startswith(("summary:", "totals:")):
                total = int(line.split(":")[1].split()[0])
            elif line[:1].isdigit() or line[:1] in "+-*":
                # A cost line: the function's own, unless it follows a call.
                if called is None and current_fn and len(line.split()) > 1 and int(line.split()[1]) > 0:
                    costly.add(current_fn)
                called = None
    return total, calls, costly


def per_call(out_dir, bench, fn):
    total, calls, _ = read(out_file(out_dir, bench))
    n = sum(c for name, c in calls.items() if name and fn in name)
    return total / n if n else None


def table(out_dir):
    print("| Work | Plain Qt | Ours | Ratio |")
    print("|---|---|---|---|")
    for work, ours_fn, ours, plain, plain_fn in PAIRS:
        o, p = per_call(out_dir, ours, ours_fn), per_call(out_dir, plain, plain_fn)
        print(f"| {work} | {p:,.0f} | {o:,.0f} | {o / p:.3f} |")


def files(out_dir, build):
    """The project's source files with code of their own run during a typed digit.

    Release builds carry no line tables, so each function callgrind saw is
    matched to the object file (one per source file) of the project's static
    libraries that defines it. Inlined code shows as its caller's; inline
    functions and templates (weak symbols, defined in every object that uses
    them) are counted apart."""
    _, _, costly = read(out_file(out_dir, "BM_KeyDigit_Demo"))
    defined, weak = {}, set()
    for root, _, names in os.walk(build):
        if "CMakeFiles" in root or "/tests/" in root + "/":
            continue
        for name in names:
            if not name.endswith(".a"):
                continue
            listing = subprocess.run(["nm", "-C", "--defined-only", "-A", os.path.join(root, name)],
                                     capture_output=True, text=True).stdout
            for line in listing.splitlines():
                m = re.match(r"[^:]+:([^:]+\.o):\s*[0-9a-f]+ (\w) (.*)", line)
                if not m:
                    continue
                source, kind, symbol = m.group(1)[:-2], m.group(2), m.group(3)
                if kind in "Tt":
                    defined[symbol] = source
                elif kind in "Ww":
                    weak.add(symbol)
    # Only the project's own functions: the standard library's and Qt's
    # templates are compiled into the objects that use them too.
    ours = {fn for fn in costly if "quidlet::" in fn}
    sources = sorted({defined[fn] for fn in ours if fn in defined})
    inline = sorted(fn for fn in ours if fn not in defined and fn in weak)
    for s in sources:
        print(s)
    print(f"{len(sources)} source files; {len(inline)} inline or template functions of the project's headers")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "run":
        run(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "table":
        table(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "files":
        files(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
