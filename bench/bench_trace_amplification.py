#!/usr/bin/env python3
"""Tracing benchmark of small PNGs that trace into many regions.

A grey PNG of 2x2 checker blocks compresses to a few dozen kilobytes but
splits into one region per block: 2^22 regions at 4096x4096, 2^24 at
8192x8192. Each case runs in a fresh process under /usr/bin/time -v and
reports the size of the output (or the error message), the peak resident
memory and the CPU time (user and system) of the process, so that memory can
be compared with the output it produced:

  trace_png                  the SVG document as a Python str (ASCII, so
                             its length is its size in bytes)
  trace_png_components_json  the components report as a Python str
  cli trace -o               the SVG document written to a file
  cli trace --components-json -o
                             the report written to a file

The PNGs are generated with Pillow into a temporary folder. Sizes are given
as arguments (default: 4096 8192); the 8192 cases need several gigabytes
when a trace of that size is admitted.
Run: KRELO_BUILD_DIR=build /usr/bin/python3 bench/bench_trace_amplification.py [SIZE ...]
"""
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))

# Each case is a small Python program run in its own process; it prints the
# output size in bytes, or "error: {message}".
CASE_CODE = {
    "trace_png": "r = _krelo.trace_png(png, None); print(len(r))",
    "trace_png_components_json": "r = _krelo.trace_png_components_json(png, None); print(len(r))",
    "cli trace -o": "r = _krelo.cli_run(['trace', '-i', png, '-o', out]);"
                    "print(os.path.getsize(out) if r[0] == 0 else 'error: ' + r[2])",
    "cli trace --components-json -o": "r = _krelo.cli_run(['trace', '-i', png, '--components-json', '-o', out]);"
                                      "print(os.path.getsize(out) if r[0] == 0 else 'error: ' + r[2])",
}

PRELUDE = ("import os, sys; sys.path.insert(0, %r); import _krelo; png, out = sys.argv[1], sys.argv[2]\n"
           "try:\n    %s\nexcept ValueError as e:\n    print('error: %%s' %% e)\n")


def checker_png(path, size, block=2):
    """A grey (mode L) PNG whose block x block squares alternate 64 and 192."""
    row_a = bytes(([64] * block + [192] * block) * (size // (2 * block)))
    row_b = bytes(([192] * block + [64] * block) * (size // (2 * block)))
    rows = bytearray()
    for r in range(size):
        rows += row_a if (r // block) % 2 == 0 else row_b
    Image.frombytes("L", (size, size), bytes(rows)).save(path, optimize=True)


def run_case(name, png, out):
    code = PRELUDE % (BUILD, CASE_CODE[name])
    proc = subprocess.run(["/usr/bin/time", "-v", sys.executable, "-c", code, png, out],
                          capture_output=True, text=True)
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", proc.stderr)
    cpu = sum(float(m) for m in re.findall(r"(?:User|System) time \(seconds\): (\S+)", proc.stderr))
    result = proc.stdout.strip() or "exit %d: %s" % (proc.returncode, proc.stderr.strip().splitlines()[0:1])
    if os.path.exists(out):
        os.remove(out)
    return result, int(peak.group(1)) * 1024 if peak else 0, cpu


def main(argv):
    sizes = [int(a) for a in argv] or [4096, 8192]
    with tempfile.TemporaryDirectory() as tmp:
        for size in sizes:
            png = os.path.join(tmp, "checker%d.png" % size)
            checker_png(png, size)
            print("%dx%d grey PNG of 2x2 checker blocks, %d bytes, %d regions"
                  % (size, size, os.path.getsize(png), (size // 2) ** 2))
            for name in CASE_CODE:
                result, peak, cpu = run_case(name, png, os.path.join(tmp, "out"))
                size_text = "%.1f MB output" % (int(result) / 1e6) if result.isdigit() else result
                print("  %-31s %s; peak memory %.1f MB; cpu %.2f s" % (name, size_text, peak / 1e6, cpu))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
