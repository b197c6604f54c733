#!/usr/bin/env python3
"""SVG document benchmark: parse and write back (compact) every SVG of
Debian's breeze icon theme.

Our side is `parse_svg_document` + `write_svg_document(root, pretty=false)`,
timed inside a small C++ driver (bench/svg_roundtrip_driver.cpp) built here
against the engine's static libraries; the baseline is Python's
xml.etree.ElementTree (`fromstring` + `tostring`) over the same texts in the
same run. Both sides hold every file in memory before the clock starts and
report their best of three rounds. Run through bench/run.sh or
bench/bench_svg.sh, which install breeze-icon-theme and build the libraries.
"""
import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))
ICON_DIRS = ["/usr/share/icons/breeze", "/usr/share/icons/breeze-dark"]
LIBS = ["krelo_svg", "krelo_pathdata", "krelo_json", "krelo_base"]
ROUNDS = 5


def icon_files():
    """Every regular .svg file of the themes, each once (links not followed)."""
    files = []
    for d in ICON_DIRS:
        for folder, _, names in os.walk(d):
            for name in names:
                path = os.path.join(folder, name)
                if name.endswith(".svg") and os.path.isfile(path) and not os.path.islink(path):
                    files.append(path)
    return sorted(files)


def build_driver(out_dir):
    libs = [os.path.join(BUILD, "lib%s.a" % name) for name in LIBS]
    if not all(os.path.exists(lib) for lib in libs):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DPython3_EXECUTABLE=/usr/bin/python3"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", "krelo_svg"],
                       check=True, stdout=subprocess.DEVNULL)
    driver = os.path.join(out_dir, "svg_roundtrip_driver")
    subprocess.run(["g++", "-std=c++23", "-O2", "-I", os.path.join(ROOT, "src"),
                    os.path.join(ROOT, "bench", "svg_roundtrip_driver.cpp")] + libs + ["-lexpat", "-o", driver],
                   check=True)
    return driver


def run_ours(driver, list_file):
    out = subprocess.run([driver, list_file, str(ROUNDS)], capture_output=True, text=True, check=True).stdout
    fields = out.split()
    return dict(zip(fields[0::2], fields[1::2]))


def run_elementtree(texts):
    best = None
    failures = 0
    out_bytes = 0
    for _ in range(ROUNDS):
        failures = 0
        out_bytes = 0
        start = time.perf_counter()
        for text in texts:
            try:
                out_bytes += len(ET.tostring(ET.fromstring(text), encoding="unicode"))
            except ET.ParseError:
                failures += 1
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, failures, out_bytes


def main():
    files = icon_files()
    if not files:
        print("svg round-trip benchmark: no breeze icons found (install breeze-icon-theme)")
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        list_file = os.path.join(tmp, "files.txt")
        with open(list_file, "w") as f:
            f.write("\n".join(files) + "\n")
        driver = build_driver(tmp)
        ours = run_ours(driver, list_file)
    texts = []
    for path in files:
        with open(path, encoding="utf-8", newline="") as f:
            texts.append(f.read())
    theirs, their_failures, their_out = run_elementtree(texts)

    in_bytes = int(ours["bytes"])
    our_seconds = float(ours["seconds"])
    print("svg round-trip benchmark: %d breeze icons, %d bytes (best of %d rounds)"
          % (len(files), in_bytes, ROUNDS))
    print("  krelo parse_svg_document + write_svg_document (compact): %.3f s (%.1f MB/s), "
          "%s parse failures, %s bytes written"
          % (our_seconds, in_bytes / our_seconds / 1e6, ours["failures"], ours["output_bytes"]))
    print("  xml.etree.ElementTree fromstring + tostring:            %.3f s (%.1f MB/s), "
          "%d parse failures, %d characters written"
          % (theirs, in_bytes / theirs / 1e6, their_failures, their_out))
    print("  speed ratio: %.1fx (target >= 3x)" % (theirs / our_seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
