"""Shared by the benchmarks that time engine code without the Python layer:
building a benchmark's C++ driver (bench/<name>.cpp) against the engine's
static libraries in the build folder, reading the driver's "name value ..."
output, and the icon files the benchmarks read."""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))


def build_driver(name, libs, out_dir, system_libs=("-lexpat",)):
    """Compiles bench/<name>.cpp into out_dir/<name>, linked with the static
    libraries `libs` (highest first; the first one is built when any is
    missing) and the system libraries, and returns its path."""
    paths = [os.path.join(BUILD, "lib%s.a" % lib) for lib in libs]
    if not all(os.path.exists(path) for path in paths):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DPython3_EXECUTABLE=/usr/bin/python3"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", libs[0]],
                       check=True, stdout=subprocess.DEVNULL)
    driver = os.path.join(out_dir, name)
    subprocess.run(["g++", "-std=c++23", "-O2", "-I", os.path.join(ROOT, "src"),
                    os.path.join(ROOT, "bench", name + ".cpp")] + paths + list(system_libs) + ["-o", driver],
                   check=True)
    return driver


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
