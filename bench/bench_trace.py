#!/usr/bin/env python3
"""Tracing benchmark.

1. PNG decoding: every PNG of Debian's adwaita-icon-theme and
   tango-icon-theme, decoded to RGBA by the engine's reader (decode_png,
   timed inside a small C++ driver, bench/trace_driver.cpp, a target of the
   project's build) and by Pillow (Image.open +
   convert("RGBA"): decoding and the same RGBA pixels, not copied out) over
   the same bytes held in memory, in the same run. Pillow's side also pays
   the interpreter's per-file overhead. The sides take turns for five rounds;
   process CPU times are compared (target: ours within 1.2 times Pillow's).
2. Tracing (trace_image_to_svg, default options but min_area 1) of a
   1024x1024 eight-colour image, a 1024x1024 one-pixel checkerboard and a
   4096x4096 single colour, each in a fresh driver process: the best CPU
   time of three runs, and the peak resident memory of the process, per
   pixel, both in total and above what the process held with the image
   built (target: under 100 bytes per pixel).
Run through bench/run.sh or bench/bench_trace.sh, which install the themes.
"""
import io
import os
import sys
import tempfile
import time

from PIL import Image

from native_driver import build_driver, run_fields, theme_files

THEMES = ["/usr/share/icons/Adwaita", "/usr/share/icons/Tango"]
ROUNDS = 5
TRACE_RUNS = 3


def pillow_round(datas, to_rgba):
    """(CPU seconds, wall seconds, files Pillow decoded): open and decode each
    file, to RGBA or (to_rgba false) only to its own mode."""
    done = 0
    cpu, wall = time.process_time(), time.perf_counter()
    for data in datas:
        with Image.open(io.BytesIO(data)) as im:
            if to_rgba:
                im.convert("RGBA")
            else:
                im.load()
            done += 1
    return time.process_time() - cpu, time.perf_counter() - wall, done


def decode_benchmark(driver, tmp):
    files = theme_files(THEMES, ".png")
    if not files:
        print("trace benchmark: no adwaita or tango PNGs found (install adwaita-icon-theme tango-icon-theme)")
        return
    datas = []
    for path in files:
        with open(path, "rb") as f:
            datas.append(f.read())
    list_file = os.path.join(tmp, "pngs.txt")
    with open(list_file, "w") as f:
        f.write("\n".join(files) + "\n")
    ours, theirs, loads = [], [], []
    for _ in range(ROUNDS):
        ours.append(run_fields([driver, "decode", list_file, "2"]))
        theirs.append(pillow_round(datas, True))
        loads.append(pillow_round(datas, False))
    our_cpu = min(float(r["cpu_seconds"]) for r in ours)
    their_cpu = min(t[0] for t in theirs)
    load_cpu = min(t[0] for t in loads)
    ratios = sorted(float(o["cpu_seconds"]) / t[0] for o, t in zip(ours, theirs))
    total = sum(len(d) for d in datas)
    print("png decode: %d files of adwaita and tango, %d bytes (%d alternating rounds, best shown)"
          % (len(files), total, ROUNDS))
    print("  krelo decode_png (to RGBA):       cpu %.3f s, wall %.3f s; %s refused, %s pixels"
          % (our_cpu, min(float(r["seconds"]) for r in ours), ours[0]["refused"], ours[0]["pixels"]))
    print("  Pillow open + convert('RGBA'):    cpu %.3f s, wall %.3f s; %d decoded"
          % (their_cpu, min(t[1] for t in theirs), theirs[0][2]))
    print("  Pillow open + load (own mode):    cpu %.3f s, wall %.3f s" % (load_cpu, min(t[1] for t in loads)))
    print("  time ratio krelo / Pillow to RGBA: best times %.2f, median of rounds %.2f (range %.2f-%.2f); "
          "krelo / Pillow load only: %.2f (target <= 1.2)"
          % (our_cpu / their_cpu, ratios[len(ratios) // 2], ratios[0], ratios[-1], our_cpu / load_cpu))


def trace_benchmark(driver):
    print("tracing (trace_image_to_svg, min_area 1; best CPU time of %d fresh processes):" % TRACE_RUNS)
    for kind, label in [("eight-colour", "1024x1024 eight colours"), ("checkerboard", "1024x1024 checkerboard"),
                        ("single", "4096x4096 single colour")]:
        runs = [run_fields([driver, "trace", kind]) for _ in range(TRACE_RUNS)]
        best = min(runs, key=lambda r: float(r["cpu_seconds"]))
        pixels = int(best["pixels"])
        peak = max(int(r["peak_rss"]) for r in runs)
        before = min(int(r["rss_before"]) for r in runs)
        print("  %-26s cpu %.3f s, wall %.3f s, output %d bytes; peak memory %.1f MB = %.1f bytes/pixel "
              "(%.1f above the built image; target < 100)"
              % (label, float(best["cpu_seconds"]), float(best["seconds"]), int(best["output_bytes"]),
                 peak / 1e6, peak / pixels, (peak - before) / pixels))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        driver = build_driver("trace_driver")
        decode_benchmark(driver, tmp)
        trace_benchmark(driver)
    return 0


if __name__ == "__main__":
    sys.exit(main())
