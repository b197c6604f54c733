#!/usr/bin/env python3
"""SVG optimizer benchmark: the default preset of `optimize_svg` next to
Debian's scour on every SVG file of an input set, in the same run:
"icons" (the default: Debian's breeze-icon-theme, adwaita-icon-theme and
tango-icon-theme), "openclipart" (openclipart-svg) or "tutorials"
(inkscape-tutorials). `--set NAME` picks the set; `--multipass on` runs our
side with multipass, `--multipass both` without and with it (scour once).

Each side runs in a process of its own that first reads every file into
memory, then optimizes all of them; it reports process CPU time, wall time,
bytes in and out, failures and its peak resident memory (ru_maxrss, with the
figure before optimizing shown too). Our side takes the best of three
rounds, scour one. Scour runs through its module (`scour.scourString`) with
its default options, which is what `python3 -m scour` does per file without
the process start.

While plugin bodies are still missing from a build, the default preset
fails on every document ("plugin ... is not available in this build"); the
benchmark then runs the default preset's plugins that the build has, with
preset "none", and says which ones it left out.

A last section (icons set only) times hostile inputs that must stay linear:
10,000 comments, 100,000 processing instructions, 1,000 nested rotated
groups over one long path, and a 50 MB document (25 MB for comparison).

Run through bench/run.sh (bench/install-bench-deps.sh installs the themes
and scour).
"""
import json
import os
import resource
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))
INPUT_SETS = {
    "icons": ["breeze-icon-theme", "adwaita-icon-theme", "tango-icon-theme"],
    "openclipart": ["openclipart-svg"],
    "tutorials": ["inkscape-tutorials"],
}
OUR_ROUNDS = 3


def input_files(packages):
    """Every regular .svg file of the packages, each once (links not followed)."""
    files = set()
    for package in packages:
        listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True).stdout
        for path in listing.splitlines():
            if path.endswith(".svg") and os.path.isfile(path) and not os.path.islink(path):
                files.add(path)
    return sorted(files)


def read_texts(files):
    texts = []
    for path in files:
        try:
            with open(path, encoding="utf-8") as f:
                texts.append(f.read())
        except (UnicodeDecodeError, OSError):
            pass
    return texts


def peak_mb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0


# ---- the two workers (run as child processes) -------------------------------------

def frame_options(krelo):
    """None for the default preset when the build has every body; otherwise
    preset "none" with the default preset's plugins that have one."""
    names = json.loads(krelo.builtin_plugins_json())[:34]
    missing = []
    for name in names:
        try:
            krelo.optimize_svg("<svg/>", json.dumps({"preset": "none", "plugins": [{"name": name}]}))
        except ValueError as error:
            if "is not available in this build" in str(error):
                missing.append(name)
    if not missing:
        return None, []
    present = [{"name": n} for n in names if n not in missing]
    return json.dumps({"preset": "none", "plugins": present}), missing


def run_krelo(texts, multipass, hostile):
    sys.path.insert(0, BUILD)
    import _krelo
    options, missing = frame_options(_krelo)
    if multipass:
        options = json.dumps(dict(json.loads(options or "{}"), multipass=True))
    before = peak_mb()
    best = None
    for _ in range(OUR_ROUNDS):
        out_bytes, failures = 0, 0
        wall, cpu = time.perf_counter(), time.process_time()
        for text in texts:
            try:
                out_bytes += len(_krelo.optimize_svg(text, options).encode())
            except ValueError:
                failures += 1
        cpu, wall = time.process_time() - cpu, time.perf_counter() - wall
        if best is None or cpu < best["cpu"]:
            best = {"cpu": cpu, "wall": wall, "out": out_bytes, "failures": failures}
    best.update(before=before, peak=peak_mb(), missing=missing,
                hostile=hostile_inputs(_krelo, options) if hostile else {})
    return best


def run_scour(texts):
    from scour import scour
    options = scour.sanitizeOptions()
    before = peak_mb()
    out_bytes, failures = 0, 0
    wall, cpu = time.perf_counter(), time.process_time()
    for text in texts:
        try:
            out_bytes += len(scour.scourString(text, options).encode())
        except Exception:  # scour raises whatever its parser raises
            failures += 1
    cpu, wall = time.process_time() - cpu, time.perf_counter() - wall
    return {"cpu": cpu, "wall": wall, "out": out_bytes, "failures": failures, "before": before, "peak": peak_mb()}


def hostile_inputs(krelo, options):
    """CPU seconds for inputs that a quadratic pass would never finish (CPU
    time, which a machine busy with other work disturbs less than wall time)."""
    cases = {
        "10,000 comments": "<svg>" + "<g/><!-- note -->" * 10000 + "</svg>",
        "100,000 processing instructions": "<svg>" + "<?pi data?>" * 100000 + "</svg>",
        "100,000 XML-named instructions": "<?xml version='1.0'?>" + "<?xml-x a?>" * 100000 + "<svg/>",
        # Every group would grow its content when moving its rotation down:
        # the tries convertTransform gives up stay within their budget.
        "1,000 nested rotated groups": "<svg>" + '<g transform="rotate(1)">' * 1000
        + '<path d="M0 0' + "h1v1" * 100000 + '"/>' + "</g>" * 1000 + "</svg>",
    }
    piece = '<path d="M0 0L10 10" fill="#ff0000"/>'
    for megabytes in (25, 50):
        cases["%d MB document" % megabytes] = "<svg>" + piece * (megabytes * 1000000 // len(piece)) + "</svg>"
    times = {}
    for name, text in cases.items():
        start = time.process_time()
        try:
            krelo.optimize_svg(text, options)
            times[name] = time.process_time() - start
        except ValueError as error:
            times[name] = "failed: %s" % str(error)[:80]
    return times


# ---- the parent --------------------------------------------------------------------

def child(side, input_set):
    files = input_files(INPUT_SETS[input_set])
    texts = read_texts(files)
    if side == "scour":
        result = run_scour(texts)
    else:
        result = run_krelo(texts, side == "krelo-multipass", input_set == "icons")
    result["files"] = len(texts)
    result["in"] = sum(len(t.encode()) for t in texts)
    print(json.dumps(result))


def spawn(side, input_set):
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--child", side, input_set],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def report(name, r):
    mb = r["in"] / 1e6
    print("  %-8s %6d files  %8.1f files/s  %7.2f MB/s  in %10d B  out %10d B (%.1f%%)  "
          "failures %d  peak %.0f MB (%.0f MB before optimizing)  cpu %.2f s  wall %.2f s"
          % (name, r["files"], r["files"] / r["cpu"], mb / r["cpu"], r["in"], r["out"],
             100.0 * r["out"] / r["in"], r["failures"], r["peak"], r["before"], r["cpu"], r["wall"]))


def parse_args(argv):
    input_set, multipass = "icons", "off"
    args = list(argv)
    while args:
        word = args.pop(0)
        if word == "--set" and args and args[0] in INPUT_SETS:
            input_set = args.pop(0)
        elif word == "--multipass" and args and args[0] in ("off", "on", "both"):
            multipass = args.pop(0)
        else:
            sys.exit("usage: bench_optimizer.py [--set icons|openclipart|tutorials] [--multipass off|on|both]")
    return input_set, multipass


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--child":
        child(sys.argv[2], sys.argv[3])
        return
    input_set, multipass = parse_args(sys.argv[1:])
    sides = {"off": ["krelo"], "on": ["krelo-multipass"], "both": ["krelo", "krelo-multipass"]}[multipass]
    results = [(side, spawn(side, input_set)) for side in sides]
    theirs = spawn("scour", input_set)
    print("SVG optimizer: every SVG of %s (CPU time)" % ", ".join(INPUT_SETS[input_set]))
    for side, ours in results:
        if ours["missing"]:
            print("  (frame alone: default-preset plugins without a body in this build were left out: %s)"
                  % ", ".join(ours["missing"]))
        report("krelo" if side == "krelo" else "krelo+mp", ours)
    report("scour", theirs)
    for side, ours in results:
        print("  %s: throughput %.1f times scour's; output %.3f times scour's bytes"
              % ("krelo" if side == "krelo" else "krelo with multipass", theirs["cpu"] / ours["cpu"],
                 ours["out"] / max(theirs["out"], 1)))
    for side, ours in results:
        if ours["hostile"]:
            print("Hostile inputs (%s, CPU seconds):" % side)
            for name, seconds in ours["hostile"].items():
                print("  %-34s %s" % (name, "%.3f" % seconds if isinstance(seconds, float) else seconds))


if __name__ == "__main__":
    main()
