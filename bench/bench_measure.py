#!/usr/bin/env python3
"""Measurement benchmark, against Debian's svgelements in the same run.

1. path_length of a path of 10,000 random cubic curves: at the error 0.01
   (svgelements asked for the same error), and at each library's default
   error (ours: None, which measures at 0.01; svgelements: its default).
2. svg_metrics_json over every drawing (regular file) of breeze-icon-theme,
   against svgelements parsing each drawing and computing the length and the
   bounding box of every shape at the error 0.01.

Times include reading the input (path text or file) on both sides. The
target is a ratio of at least 50 in every row. Run through bench/run.sh,
which builds the module and installs svgelements and the icon theme.
"""
import glob
import os
import random
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build")))

import _krelo  # noqa: E402
import svgelements  # noqa: E402

ICON_ROOT = "/usr/share/icons/breeze"
REPEATS = 3


def cubic_path(count, seed=17):
    """A deterministic chain of `count` cubic curves."""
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


def row(label, ours, theirs):
    print("  %-44s krelo %9.4f s   svgelements %9.3f s   ratio %7.1fx (target >= 50x)"
          % (label, ours, theirs, theirs / ours))


def bench_path_length():
    d = cubic_path(10000)
    print("path_length of %d cubics (%d bytes):" % (10000, len(d)))
    ours, mine = best_of(REPEATS, lambda: _krelo.path_length(d, 0.01))
    theirs, other = best_of(1, lambda: svgelements.Path(d).length(error=0.01))
    row("error 0.01", ours, theirs)
    print("    lengths: krelo %.6f, svgelements %.6f" % (mine, other))
    ours, mine = best_of(REPEATS, lambda: _krelo.path_length(d, None))
    theirs, other = best_of(1, lambda: svgelements.Path(d).length())
    row("default error (krelo 0.01, svgelements 1e-12)", ours, theirs)
    print("    lengths: krelo %.6f, svgelements %.6f" % (mine, other))


def svgelements_metrics(path):
    """The lengths and boxes svgelements gives for the shapes of one file."""
    length, box = 0.0, None
    for element in svgelements.SVG.parse(path).elements():
        if isinstance(element, svgelements.Shape) and not isinstance(element, svgelements.SVG):
            shape = svgelements.Path(element)
            if len(shape) == 0:
                continue
            length += shape.length(error=0.01)
            b = shape.bbox()
            if b is not None:
                box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]),
                                             max(box[2], b[2]), max(box[3], b[3]))
    return length, box


def bench_icon_theme():
    files = sorted(f for f in glob.glob(ICON_ROOT + "/**/*.svg", recursive=True)
                   if os.path.isfile(f) and not os.path.islink(f))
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
                svgelements_metrics(f)
            except Exception:  # noqa: BLE001 - a drawing svgelements cannot read
                failures += 1

    theirs, _ = best_of(1, theirs_all)
    row("every drawing, error 0.01", ours, theirs)
    print("    drawings svgelements could not measure: %d" % failures)


def main():
    bench_path_length()
    bench_icon_theme()
    return 0


if __name__ == "__main__":
    sys.exit(main())
