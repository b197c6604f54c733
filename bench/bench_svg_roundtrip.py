#!/usr/bin/env python3
"""SVG document benchmark: parse and write back (compact) every SVG of
Debian's breeze icon theme.

Our side is `parse_svg_document` + `write_svg_document(root, pretty=false)`,
timed inside a small C++ driver (bench/svg_roundtrip_driver.cpp, a target
of the project's build); the baseline is Python's
xml.etree.ElementTree (`fromstring` + `tostring`) over the same texts in the
same run. Both sides hold every file in memory before the clock starts and
take turns for five rounds; the figures are process CPU times (wall-clock
times shown too), and the ratio is given for the best times and as the
median of the per-round ratios, which a machine busy with other work
disturbs least. Run through bench/run.sh or
bench/bench_svg.sh, which install breeze-icon-theme and build the driver.
"""
import os
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from native_driver import build_driver, run_fields, theme_files

ICON_DIRS = ["/usr/share/icons/breeze", "/usr/share/icons/breeze-dark"]
ROUNDS = 5


def run_ours(driver, list_file):
    """One round of our side (the driver's best of two passes)."""
    return run_fields([driver, list_file, "2"])


def run_elementtree_round(texts):
    """One round of the baseline: (CPU seconds, wall seconds, failures, characters written)."""
    failures = 0
    out_chars = 0
    start = time.perf_counter()
    cpu_start = time.process_time()
    for text in texts:
        try:
            out_chars += len(ET.tostring(ET.fromstring(text), encoding="unicode"))
        except ET.ParseError:
            failures += 1
    cpu = time.process_time() - cpu_start
    return cpu, time.perf_counter() - start, failures, out_chars


def main():
    files = theme_files(ICON_DIRS, ".svg")
    if not files:
        print("svg round-trip benchmark: no breeze icons found (install breeze-icon-theme)")
        return 1
    texts = []
    for path in files:
        with open(path, encoding="utf-8", newline="") as f:
            texts.append(f.read())
    with tempfile.TemporaryDirectory() as tmp:
        list_file = os.path.join(tmp, "files.txt")
        with open(list_file, "w") as f:
            f.write("\n".join(files) + "\n")
        driver = build_driver("svg_roundtrip_driver")
        # The two sides take turns, so that a machine that gets busier or
        # quieter during the run affects both alike; each round gives a ratio.
        ours_rounds, theirs_rounds = [], []
        for _ in range(ROUNDS):
            ours_rounds.append(run_ours(driver, list_file))
            theirs_rounds.append(run_elementtree_round(texts))

    ours = ours_rounds[0]
    in_bytes = int(ours["bytes"])
    our_cpu = min(float(r["cpu_seconds"]) for r in ours_rounds)
    our_wall = min(float(r["seconds"]) for r in ours_rounds)
    their_cpu = min(r[0] for r in theirs_rounds)
    their_wall = min(r[1] for r in theirs_rounds)
    ratios = sorted(t[0] / float(o["cpu_seconds"]) for o, t in zip(ours_rounds, theirs_rounds))
    print("svg round-trip benchmark: %d breeze icons, %d bytes (%d alternating rounds, best shown)"
          % (len(files), in_bytes, ROUNDS))
    print("  krelo parse_svg_document + write_svg_document (compact): cpu %.3f s (%.1f MB/s), wall %.3f s; "
          "%s parse failures, %s bytes written"
          % (our_cpu, in_bytes / our_cpu / 1e6, our_wall, ours["failures"], ours["output_bytes"]))
    print("  xml.etree.ElementTree fromstring + tostring:            cpu %.3f s (%.1f MB/s), wall %.3f s; "
          "%d parse failures, %d characters written"
          % (their_cpu, in_bytes / their_cpu / 1e6, their_wall, theirs_rounds[0][2], theirs_rounds[0][3]))
    print("  speed ratio: best times %.1fx, median of rounds %.1fx (range %.1f-%.1f; target >= 3x)"
          % (their_cpu / our_cpu, ratios[len(ratios) // 2], ratios[0], ratios[-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
