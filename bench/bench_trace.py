#!/usr/bin/env python3
"""Tracing benchmark.

1. PNG decoding: every PNG of Debian's adwaita-icon-theme and
   tango-icon-theme, decoded to RGBA by the engine's reader (decode_png,
   timed inside a small C++ driver, bench/trace_driver.cpp, built here
   against the engine's static libraries) and by Pillow
   (Image.open + convert("RGBA"), which gives the same pixels) over the same
   bytes held in memory, in the same run. The sides take turns for five
   rounds; process CPU times are compared (target: ours within 1.2 times
   Pillow's).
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
import subprocess
import sys
import tempfile
import time

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))
THEMES = ["/usr/share/icons/Adwaita", "/usr/share/icons/Tango"]
LIBS = ["krelo_trace", "krelo_svg", "krelo_pathdata", "krelo_json", "krelo_base"]
ROUNDS = 5
TRACE_RUNS = 3


def theme_pngs():
    files = []
    for top in THEMES:
        for folder, _, names in os.walk(top):
            for name in names:
                path = os.path.join(folder, name)
                if name.endswith(".png") and os.path.isfile(path) and not os.path.islink(path):
                    files.append(path)
    return sorted(files)


def build_driver(out_dir):
    libs = [os.path.join(BUILD, "lib%s.a" % name) for name in LIBS]
    if not all(os.path.exists(lib) for lib in libs):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DPython3_EXECUTABLE=/usr/bin/python3"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", "krelo_trace"],
                       check=True, stdout=subprocess.DEVNULL)
    driver = os.path.join(out_dir, "trace_driver")
    subprocess.run(["g++", "-std=c++23", "-O2", "-I", os.path.join(ROOT, "src"),
                    os.path.join(ROOT, "bench", "trace_driver.cpp")] + libs + ["-lz", "-lexpat", "-o", driver],
                   check=True)
    return driver


def fields(text):
    parts = text.split()
    return dict(zip(parts[0::2], parts[1::2]))


def pillow_round(datas):
    """(CPU seconds, wall seconds, files Pillow decoded)"""
    done = 0
    cpu, wall = time.process_time(), time.perf_counter()
    for data in datas:
        with Image.open(io.BytesIO(data)) as im:
            im.convert("RGBA").tobytes()
            done += 1
    return time.process_time() - cpu, time.perf_counter() - wall, done


def decode_benchmark(driver, tmp):
    files = theme_pngs()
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
    ours, theirs = [], []
    for _ in range(ROUNDS):
        ours.append(fields(subprocess.run([driver, "decode", list_file, "2"], capture_output=True, text=True,
                                          check=True).stdout))
        theirs.append(pillow_round(datas))
    our_cpu = min(float(r["cpu_seconds"]) for r in ours)
    their_cpu = min(t[0] for t in theirs)
    ratios = sorted(float(o["cpu_seconds"]) / t[0] for o, t in zip(ours, theirs))
    total = sum(len(d) for d in datas)
    print("png decode: %d files of adwaita and tango, %d bytes (%d alternating rounds, best shown)"
          % (len(files), total, ROUNDS))
    print("  krelo decode_png:                 cpu %.3f s, wall %.3f s; %s refused, %s pixels"
          % (our_cpu, min(float(r["seconds"]) for r in ours), ours[0]["refused"], ours[0]["pixels"]))
    print("  Pillow open + convert('RGBA'):    cpu %.3f s, wall %.3f s; %d decoded"
          % (their_cpu, min(t[1] for t in theirs), theirs[0][2]))
    print("  time ratio krelo / Pillow: best times %.2f, median of rounds %.2f (range %.2f-%.2f; target <= 1.2)"
          % (our_cpu / their_cpu, ratios[len(ratios) // 2], ratios[0], ratios[-1]))


def trace_benchmark(driver):
    print("tracing (trace_image_to_svg, min_area 1; best CPU time of %d fresh processes):" % TRACE_RUNS)
    for kind, label in [("eight-colour", "1024x1024 eight colours"), ("checkerboard", "1024x1024 checkerboard"),
                        ("single", "4096x4096 single colour")]:
        runs = [fields(subprocess.run([driver, "trace", kind], capture_output=True, text=True, check=True).stdout)
                for _ in range(TRACE_RUNS)]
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
        driver = build_driver(tmp)
        decode_benchmark(driver, tmp)
        trace_benchmark(driver)
    return 0


if __name__ == "__main__":
    sys.exit(main())
