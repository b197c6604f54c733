"""Building a benchmark's C++ driver (bench/<name>.cpp) against the engine's
static libraries in the build folder, for the benchmarks that time engine
code without the Python layer."""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build"))


def build_driver(name, libs, out_dir):
    """Compiles bench/<name>.cpp into out_dir/<name>, linked with the static
    libraries `libs` (highest first; the first one is built when any is
    missing), and returns its path."""
    paths = [os.path.join(BUILD, "lib%s.a" % lib) for lib in libs]
    if not all(os.path.exists(path) for path in paths):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DPython3_EXECUTABLE=/usr/bin/python3"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", libs[0]],
                       check=True, stdout=subprocess.DEVNULL)
    driver = os.path.join(out_dir, name)
    subprocess.run(["g++", "-std=c++23", "-O2", "-I", os.path.join(ROOT, "src"),
                    os.path.join(ROOT, "bench", name + ".cpp")] + paths + ["-lexpat", "-o", driver], check=True)
    return driver
