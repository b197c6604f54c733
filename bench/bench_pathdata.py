#!/usr/bin/env python3
"""Path-data benchmark: parse a ~10 MB path text and write it back at 4 decimals.

Compares `_krelo.path_to_absolute(text, 4)` with Debian's pure-Python
`svg.path` (`parse_path(text).d()`) on the same text in one run, and measures
the peak memory of our call above the interpreter's baseline, in bytes of
memory per byte of input. Our headline figure is the first call in a fresh
process; the best of a few repeated calls is shown too, and a split of the
time in another fresh process.

Then the peak memory of every path function beyond its result (the str it
returns), in bytes per input byte, each in a fresh process, on the mixed
text and on a ~10 MB run of Z commands (the most items per byte, and the
longest listing: about 41 bytes of JSON per input byte). Target: below 40.

Run through bench/run.sh, which builds the module and installs the baseline.
"""
import contextlib
import io
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))
REPEATS = 4


def make_path_text(target_bytes, seed=7):
    """A deterministic path text mixing every command, absolute and relative."""
    rnd = random.Random(seed)

    def n():
        return "%.3f" % rnd.uniform(-500, 500)

    def flag():
        return rnd.choice("01")

    parts = ["M", n(), n()]
    size = 0
    while size < target_bytes:
        cmd = rnd.choice("LlHhVvCcSsQqTtAaMmZ")
        if cmd in "Ll":
            seg = [cmd, n(), n()]
        elif cmd in "HhVv":
            seg = [cmd, n()]
        elif cmd in "Cc":
            seg = [cmd] + [n() for _ in range(6)]
        elif cmd in "SsQq":
            seg = [cmd] + [n() for _ in range(4)]
        elif cmd in "Tt":
            seg = [cmd, n(), n()]
        elif cmd in "Aa":
            seg = [cmd, "%.1f" % rnd.uniform(1, 300), "%.1f" % rnd.uniform(1, 300),
                   "%.1f" % rnd.uniform(0, 360), flag(), flag(), n(), n()]
        elif cmd in "Mm":
            seg = [cmd, n(), n()]
        else:
            seg = [cmd]
        text = " ".join(seg)
        parts.append(text)
        size += len(text) + 1
    return " ".join(parts)


def reset_peak_memory():
    """Makes the kernel's peak-RSS mark (VmHWM) restart from the current RSS.
    Returns False where that is not possible (then ru_maxrss is used)."""
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


def status_bytes(field):
    """A memory field of /proc/self/status (VmRSS, VmHWM) in bytes, or None."""
    try:
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return None


def max_rss_bytes():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def measure_ours(path_file):
    """Runs in a fresh child process: time and peak memory of one parse + write.

    The peak mark is reset right before the call, so reading the file (whose
    own peak is higher than the baseline) does not hide the call's memory.
    """
    sys.path.insert(0, BUILD)
    import _krelo
    with open(path_file) as f:
        text = f.read()
    exact = reset_peak_memory() and status_bytes("VmHWM") is not None
    base = status_bytes("VmRSS") if exact else max_rss_bytes()
    t0 = time.perf_counter()
    out = _krelo.path_to_absolute(text, 4)
    elapsed = time.perf_counter() - t0
    peak = status_bytes("VmHWM") if exact else max_rss_bytes()
    # Later calls in the same process find freed memory to reuse instead of
    # fresh pages, which are costly to touch on some virtual machines.
    repeated = []
    for _ in range(REPEATS):
        del out
        t0 = time.perf_counter()
        out = _krelo.path_to_absolute(text, 4)
        repeated.append(time.perf_counter() - t0)
    print(elapsed, peak - base, len(text), len(out), min(repeated))


def measure_split(path_file):
    """Runs in a fresh child process: the same work as PathData.parse and
    to_string (which includes making the Python str), timed apart, and the
    time Python alone takes to make a str of the output's size from fresh
    memory (the part no native code can save)."""
    sys.path.insert(0, BUILD)
    import _krelo
    with open(path_file) as f:
        text = f.read()
    t0 = time.perf_counter()
    path = _krelo.PathData.parse(text)
    t1 = time.perf_counter()
    out = path.to_string(4)
    t2 = time.perf_counter()
    del path
    raw = out.encode("ascii")
    del out
    t3 = time.perf_counter()
    copy = raw.decode("ascii")
    t4 = time.perf_counter()
    print(t1 - t0, t2 - t1, t4 - t3, len(copy))


# The path functions, as called by the memory check.
PATH_FUNCTIONS = {
    "parse_path_json": lambda k, text: k.parse_path_json(text),
    "path_to_absolute": lambda k, text: k.path_to_absolute(text, 4),
    "path_to_relative": lambda k, text: k.path_to_relative(text, 4),
    "transform_path": lambda k, text: k.transform_path(text, [0.5, 1, -1, 0.5, 3, 4], 4),
    "path_to_cubics": lambda k, text: k.path_to_cubics(text, 4),
}
MEMORY_TARGET = 40  # bytes per input byte beyond the result


def measure_function_memory(name, path_file):
    """Runs in a fresh child process: peak memory of one call beyond its
    result, and the sizes of input and result."""
    sys.path.insert(0, BUILD)
    import _krelo
    with open(path_file) as f:
        text = f.read()
    exact = reset_peak_memory() and status_bytes("VmHWM") is not None
    base = status_bytes("VmRSS") if exact else max_rss_bytes()
    out = PATH_FUNCTIONS[name](_krelo, text)
    peak = status_bytes("VmHWM") if exact else max_rss_bytes()
    print(peak - base - sys.getsizeof(out), len(text), len(out))


def function_memory_table(inputs):
    """Prints the memory check; `inputs` maps a column title to a file."""
    print("  peak memory of every path function beyond its result, bytes per input byte"
          " (target < %d):" % MEMORY_TARGET)
    print("    %-18s" % "" + "".join("%16s" % title for title in inputs))
    for name in PATH_FUNCTIONS:
        cells = []
        for path_file in inputs.values():
            extra, in_len, out_len = run_child("--memory=" + name, path_file)
            ratio = extra / in_len
            cells.append("%9.2f%s" % (ratio, "  ok  " if ratio < MEMORY_TARGET else " OVER "))
        print("    %-18s" % name + "".join("%16s" % cell for cell in cells))


def run_child(mode, path_file):
    out = subprocess.run([sys.executable, __file__, mode, path_file],
                         capture_output=True, text=True, check=True).stdout
    return [float(field) for field in out.split()]


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--child":
        measure_ours(sys.argv[2])
        return 0
    if len(sys.argv) > 2 and sys.argv[1] == "--split":
        measure_split(sys.argv[2])
        return 0
    if len(sys.argv) > 2 and sys.argv[1].startswith("--memory="):
        measure_function_memory(sys.argv[1][len("--memory="):], sys.argv[2])
        return 0
    text = make_path_text(10 * 1000 * 1000)
    numbers = sum(1 for tok in text.split() if tok[0] in "-0123456789")
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
        path_file = f.name
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("M0 0" + "Z" * (10 * 1000 * 1000))
        z_file = f.name
    try:
        ours, extra_bytes, in_len, out_len, ours_repeated = run_child("--child", path_file)
        parse_time, write_time, str_time, _ = run_child("--split", path_file)
        memory_inputs = {"mixed": path_file, "Z run": z_file}
        memory_table = io.StringIO()
        with contextlib.redirect_stdout(memory_table):
            function_memory_table(memory_inputs)
    finally:
        os.unlink(path_file)
        os.unlink(z_file)

    from svg.path import parse_path
    t0 = time.perf_counter()
    parse_path(text).d()
    theirs = time.perf_counter() - t0

    print("path-data benchmark: %d bytes, %d numbers, output %d bytes" % (in_len, numbers, out_len))
    print("  krelo path_to_absolute(text, 4): %.3f s (%.1f MB/s)" % (ours, in_len / ours / 1e6))
    print("  svg.path parse_path(text).d():   %.3f s (%.1f MB/s)" % (theirs, in_len / theirs / 1e6))
    print("  speed ratio: %.1fx (target >= 100x)" % (theirs / ours))
    print("  repeated calls in the same process: best of %d %.3f s, ratio %.1fx"
          % (REPEATS, ours_repeated, theirs / ours_repeated))
    print("  peak memory above baseline: %.1f MB = %.2f bytes per input byte (target < 20)"
          % (extra_bytes / 1e6, extra_bytes / in_len))
    print("  split (another fresh process): PathData.parse %.1f ms, to_string(4) with the str %.1f ms;"
          % (parse_time * 1e3, write_time * 1e3))
    print("    Python alone making a str of the output's size: %.1f ms" % (str_time * 1e3))
    sys.stdout.write(memory_table.getvalue())
    return 0


if __name__ == "__main__":
    sys.exit(main())
