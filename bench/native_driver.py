"""Shared by the benchmarks that time engine code without the Python layer:
the benchmark's C++ driver (bench/<name>.cpp, a target of the project's build),
reading the driver's "name value ..." output, and the icon files the
benchmarks read."""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))


def build_driver(name):
    """Brings the driver `name` in the build folder up to date (configuring
    the folder first when it has not been) and returns its path."""
    if not os.path.exists(os.path.join(BUILD, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DPython3_EXECUTABLE=/usr/bin/python3"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", name],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(BUILD, name)


def run_fields(command):
    """Runs a driver; its output "name value name value ..." as a dict."""
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout.split()
    return dict(zip(out[0::2], out[1::2]))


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
