#!/usr/bin/env python3
"""Centerline benchmark: time and peak memory of whole reconstructions, and
the thinning alone against scikit-image's `skeletonize` on the same mask.

Cases: an 800 x 800 filled square at the default options (a 1600 x 1600
cell mask, about 800 thinning passes; it thins to a single cell, so the
reconstruction ends with "No centerline paths survived simplification"), a
ring, 1,000 stroked circles, 5,000 small
separate squares with a large bridge gap, and a page of text outlines (a
page of text drawn with Pillow and traced into outlines by this module's
tracer).

Times are process CPU seconds, the steadier figure on a busy machine, with
the allocator settings of ALLOCATOR below on both sides. Our
side runs in a small C++ driver (bench/centerline_driver.cpp, a target of
the project's build): the best of several whole
reconstructions, the process's peak memory after the first one (and before
it, for the baseline), and the best of several thinnings of the filled mask,
which it also writes out. scikit-image then thins that same mask in this
process (best of the same number of runs). Run through bench/run.sh, which
installs the packages (bench/install-bench-deps.sh) and builds the
libraries.
"""
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image, ImageDraw, ImageFont
from skimage.morphology import skeletonize

from native_driver import BUILD, build_driver

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
REPEATS = 5


def circle(cx, cy, r):
    return "M%g %g A%g %g 0 1 1 %g %g A%g %g 0 1 1 %g %g Z" % (cx + r, cy, r, r, cx - r, cy, r, r, cx + r, cy)


def square_case():
    return "M0 0 L800 0 L800 800 L0 800 Z", {}


def ring_case():
    return circle(400, 400, 400) + " " + circle(400, 400, 300), {}


def circles_case():
    # Stroked circles: each the ring between two circles.
    rng = random.Random(1)
    parts = []
    for i in range(1000):
        x, y = (i % 40) * 25 + 12 + rng.uniform(-2, 2), (i // 40) * 25 + 12 + rng.uniform(-2, 2)
        r = rng.uniform(6, 10)
        parts.append(circle(x, y, r) + " " + circle(x, y, r - 2.5))
    return " ".join(parts), {"mode": "all", "min_length": 0}


def squares_case():
    parts = []
    for i in range(5000):
        x, y = (i % 71) * 12, (i // 71) * 12
        parts.append("M%d %d h6 v3 h-6 Z" % (x, y))
    return " ".join(parts), {"mode": "all", "min_length": 0, "bridge_gap": 40}


def text_case(tmp):
    import _krelo
    image = Image.new("RGB", (1200, 1600), "white")
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(FONT, 22)
    words = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore "
             "et dolore magna aliqua").split()
    rng = random.Random(2)
    for line in range(56):
        text = " ".join(rng.choice(words) for _ in range(12))
        draw.text((40, 30 + line * 27), text, font=font, fill="black")
    path = os.path.join(tmp, "page.png")
    image.save(path)
    svg = _krelo.trace_png(path, json.dumps({"drop_white": True, "max_colors": 2, "min_area": 1}))
    d = " ".join(re.findall(r' d="([^"]*)"', svg))
    return d, {"mode": "all", "min_length": 2, "simplify": 1}


def run_driver(driver, *args):
    """The driver's figures as a dict, and its outcome text (None on error)."""
    out = subprocess.run([driver] + list(args), capture_output=True, text=True).stdout.strip()
    if out.startswith("error"):
        return None, out
    head, _, outcome = out.partition(" outcome ")
    words = head.split()
    return dict(zip(words[0::2], words[1::2])), outcome


def run_case(driver, tmp, name, d, options):
    path_file = os.path.join(tmp, "path.txt")
    mask_file = os.path.join(tmp, "mask.bin")
    with open(path_file, "w") as f:
        f.write(d)
    total, outcome = run_driver(driver, "total", path_file, json.dumps(options), str(REPEATS))
    thin, error = run_driver(driver, "thin", path_file, json.dumps(options), str(REPEATS), mask_file)
    if thin is None:
        print("%-28s %s" % (name, error))
        return
    rows, cols = int(thin["rows"]), int(thin["cols"])
    mask = np.fromfile(mask_file, dtype=np.uint8).reshape(rows, cols).astype(bool)
    best = math.inf
    for _ in range(REPEATS):
        start = time.process_time()
        theirs = skeletonize(mask)
        best = min(best, time.process_time() - start)
    ours_thin = float(thin["thin_seconds"])
    print("%-28s %8d bytes  total %7.3f s  peak %6.1f MB (+%6.1f MB)  mask %9d cells %5d x %-5d  "
          "thinning %7.3f s  skimage %7.3f s  ratio %5.1fx  skeleton %d / skimage %d cells" % (
              name, len(d), float(total["total_seconds"]), int(total["peak_rss_kb"]) / 1024,
              (int(total["peak_rss_kb"]) - int(total["base_rss_kb"])) / 1024, int(thin["cells"]), rows,
              cols, ours_thin, best, best / ours_thin if ours_thin > 0 else math.inf,
              int(thin["skeleton_cells"]), int(theirs.sum())) + ("" if outcome == "ok" else "  (" + outcome + ")"))


# glibc's allocator settings for this process and the driver: large blocks
# stay in the heap between runs instead of going back to the system, so the
# best of several runs measures the work rather than the page faults of fresh
# memory, which this kind of virtual machine makes very slow (by default
# scikit-image's thinning of the 1,000 circles took 0.17 s instead of
# 0.018 s). The same settings apply to both sides.
ALLOCATOR = {"MALLOC_MMAP_THRESHOLD_": str(1 << 30), "MALLOC_TRIM_THRESHOLD_": str(1 << 32)}


def main():
    if any(os.environ.get(k) != v for k, v in ALLOCATOR.items()):
        os.execve(sys.executable, [sys.executable] + sys.argv, {**os.environ, **ALLOCATOR})
    sys.path.insert(0, BUILD)
    with tempfile.TemporaryDirectory() as tmp:
        driver = build_driver("centerline_driver")
        print("centerline reconstruction (best of %d, process CPU seconds; peak memory of the driver process "
              "after one run, and its growth during that run)" % REPEATS)
        for name, make in [("800 x 800 square (defaults)", square_case), ("ring", ring_case),
                           ("1,000 circles", circles_case), ("5,000 squares, bridge gap 40", squares_case),
                           ("page of text outlines", lambda: text_case(tmp))]:
            d, options = make()
            run_case(driver, tmp, name, d, options)


if __name__ == "__main__":
    main()
