#!/usr/bin/env python3
"""Measurement benchmark, against Debian's svgelements in the same run.

1. path_length of a path of 10,000 cubic curves taken from the drawings of
   breeze-icon-theme (in file order, each moved to start where the one
   before ends, so they form one continuous subpath): at the error 0.01
   (svgelements asked for the same error), and at each library's default
   error (ours: None, which measures at 0.01; svgelements: its default).
   For comparison, the same on 10,000 random cubics spread over a 1000-unit
   square, far larger than drawing curves (no target: see below).
2. svg_metrics_json over every drawing of breeze-icon-theme (each file once:
   the theme links folders and files to each other), against svgelements
   parsing each drawing and computing the length and the bounding box of
   every shape at the error 0.01.
3. Hostile tolerances, krelo alone: curves asked for an error far below
   what halving reaches (error 0: each curve stops at its own floor, 2^-40
   of its size) and arcs so large that the rounding of their coordinates
   exceeds the default error, through
   path_length, path_metrics_json, point_at_length_json (a point near the
   end, so the walk measures every curve) and `measure --error`. Target:
   every call under 0.25 s.

A curve's length is found by halving it until each piece's control polygon
is within the tolerance of its chord, the tolerance halving with each level:
the work grows with the curve's size over the error, while svgelements'
numerical integration costs about the same for any curve.

Times include reading the input (path text or file) on both sides. The
target is a ratio of at least 50 in every row. Run through bench/run.sh,
which builds the module and installs svgelements and the icon theme.
"""
import json
import os
import random
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build")))
sys.path.insert(0, os.path.join(ROOT, "tests", "python"))

import _krelo  # noqa: E402
import svgelements  # noqa: E402
from svgelements_oracle import svgelements_length_and_box  # noqa: E402

ICON_ROOT = "/usr/share/icons/breeze"
REPEATS = 3


def drawing_files():
    """Every drawing of the theme, once (by its real path), in a fixed order."""
    found = set()
    for folder, _, names in os.walk(ICON_ROOT):
        for name in names:
            if name.endswith(".svg"):
                found.add(os.path.realpath(os.path.join(folder, name)))
    return sorted(f for f in found if os.path.isfile(f))


def drawing_cubic_path(files, count):
    """`count` cubics of the drawings' paths, chained into one subpath."""
    x, y = 0.0, 0.0
    parts = ["M0 0"]
    for f in files:
        report = json.loads(_krelo.svg_metrics_json(f, None, None))
        for entry in report.get("paths", []):
            current = start = (0.0, 0.0)
            for item in json.loads(_krelo.parse_path_json(entry["d"])):
                command, a = item["command"], item["args"]
                if command == "C":
                    dx, dy = x - current[0], y - current[1]
                    moved = [v + (dx if i % 2 == 0 else dy) for i, v in enumerate(a)]
                    parts.append("C" + " ".join(repr(v) for v in moved))
                    x, y = moved[4], moved[5]
                    if len(parts) == count + 1:
                        return " ".join(parts)
                if command == "Z":
                    current = start
                else:
                    current = (a[-2], a[-1])
                    if command == "M":
                        start = current
    raise RuntimeError("the drawings hold fewer than %d cubics" % count)


def random_cubic_path(count, seed=17):
    """A deterministic chain of `count` random cubic curves."""
    rnd = random.Random(seed)

    def n():
        return "%.3f" % rnd.uniform(-500, 500)

    parts = ["M", n(), n()]
    for _ in range(count):
        parts += ["C", n(), n(), n(), n(), n(), n()]
    return " ".join(parts)


def best_of(repeats, call):
    """The shortest of a few timed calls, and the last result."""
    best, result = None, None
    for _ in range(repeats):
        t0 = time.perf_counter()
        result = call()
        elapsed = time.perf_counter() - t0
        best = elapsed if best is None else min(best, elapsed)
    return best, result


def row(label, ours, theirs, target=True):
    print("  %-46s krelo %8.4f s   svgelements %8.3f s   ratio %6.1fx%s"
          % (label, ours, theirs, theirs / ours, " (target >= 50x)" if target else ""))


def bench_path_length(d, title, target=True):
    print("path_length of %s (%d bytes):" % (title, len(d)))
    ours, mine = best_of(REPEATS, lambda: _krelo.path_length(d, 0.01))
    theirs, other = best_of(2, lambda: svgelements.Path(d).length(error=0.01))
    row("error 0.01", ours, theirs, target)
    print("    lengths: krelo %.6f, svgelements %.6f" % (mine, other))
    ours, mine = best_of(REPEATS, lambda: _krelo.path_length(d, None))
    theirs, other = best_of(2, lambda: svgelements.Path(d).length())
    row("default error (krelo 0.01, svgelements 1e-12)", ours, theirs, target)
    print("    lengths: krelo %.6f, svgelements %.6f" % (mine, other))


def bench_icon_theme(files):
    if not files:
        print("svg_metrics_json: %s not installed, skipped" % ICON_ROOT)
        return
    print("svg_metrics_json over breeze-icon-theme (%d drawings, %.1f MB):"
          % (len(files), sum(os.path.getsize(f) for f in files) / 1e6))
    ours, _ = best_of(REPEATS, lambda: [_krelo.svg_metrics_json(f, None, 0.01) for f in files])
    failures = 0

    def theirs_all():
        nonlocal failures
        failures = 0
        for f in files:
            try:
                svgelements_length_and_box(f, 0.01)
            except Exception:  # noqa: BLE001 - a drawing svgelements cannot read
                failures += 1

    theirs, _ = best_of(1, theirs_all)
    row("every drawing, error 0.01", ours, theirs)
    print("    drawings svgelements could not measure: %d" % failures)


HOSTILE_TARGET = 0.25


def hostile_inputs():
    """(label, path data, error) of curves measured at tolerances that
    halving alone cannot reach."""
    return [
        ("800 quadratics, error 0", "M0 0 " + "q1 2 3 0 t3 0 " * 400, 0.0),
        ("2,800 quadratics, error 0", "M0 0 " + "q1 2 3 0 t3 0 " * 1400, 0.0),
        ("1,400 arcs of radius 9.6e13, default error", "M0 0 " + "a9.6e13 9.6e13 0 0 1 1e13 1e13 " * 1400, None),
    ]


def bench_hostile():
    print("hostile tolerances (krelo alone; target: every call under %.2f s):" % HOSTILE_TARGET)
    for label, d, error in hostile_inputs():
        total = _krelo.path_length(d, error)
        cli_error = "0.01" if error is None else repr(error)
        calls = [
            ("path_length", lambda: _krelo.path_length(d, error)),
            ("path_metrics_json", lambda: _krelo.path_metrics_json(d, None, error)),
            ("point_at_length_json", lambda: _krelo.point_at_length_json(d, total * 0.999, error)),
            ("measure --error", lambda: _krelo.cli_run(["measure", "--path", d, "--error", cli_error, "--compact"])),
        ]
        print("  %s (%d bytes), length %.17g:" % (label, len(d), total))
        for name, call in calls:
            elapsed, _ = best_of(REPEATS, call)
            print("    %-22s %8.4f s%s" % (name, elapsed, "" if elapsed < HOSTILE_TARGET else "  OVER TARGET"))


def main():
    # svgelements imports its integrator on the first curve it measures.
    svgelements.Path("M0 0 C1 2 3 4 5 0").length()
    files = drawing_files()
    if files:
        bench_path_length(drawing_cubic_path(files, 10000), "10,000 cubics of breeze drawings")
    bench_path_length(random_cubic_path(10000), "10,000 random cubics over 1000 units", target=False)
    bench_icon_theme(files)
    bench_hostile()
    return 0


if __name__ == "__main__":
    sys.exit(main())
