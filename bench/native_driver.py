"""Shared by the benchmarks that time the engine inside a small C++ driver:
the icon files they read, building the driver against the engine's static
libraries, and reading the driver's "name value ..." output."""

import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))


def theme_files(dirs, suffix):
    """Every regular file ending in `suffix` below the folders, each once
    (links not followed), sorted."""
    files = []
    for d in dirs:
        for folder, _, names in os.walk(d):
            for name in names:
                path = os.path.join(folder, name)
                if name.endswith(suffix) and os.path.isfile(path) and not os.path.islink(path):
                    files.append(path)
    return sorted(files)


def build_driver(source, libs, system_libs, out_dir):
    """Compiles bench/`source` against the static libraries `libs` (the first
    is the CMake target built when any is missing) into `out_dir`; returns
    the executable's path."""
    archives = [os.path.join(BUILD, "lib%s.a" % name) for name in libs]
    if not all(os.path.exists(a) for a in archives):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DPython3_EXECUTABLE=/usr/bin/python3"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", libs[0]],
                       check=True, stdout=subprocess.DEVNULL)
    driver = os.path.join(out_dir, os.path.splitext(source)[0])
    subprocess.run(["g++", "-std=c++23", "-O2", "-I", os.path.join(ROOT, "src"), os.path.join(ROOT, "bench", source)]
                   + archives + system_libs + ["-o", driver], check=True)
    return driver


def run_fields(command):
    """Runs the driver; its output "name value name value ..." as a dict."""
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout.split()
    return dict(zip(out[0::2], out[1::2]))
