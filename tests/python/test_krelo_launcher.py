"""The `krelo` launcher: the command line from a shell, run as a user would."""

import os
import subprocess

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KRELO = os.path.join(ROOT, "krelo")
MODULE = os.path.join(ROOT, "build", "_krelo.abi3.so")
EXAMPLE = os.path.join(ROOT, "examples", "badge.svg")



def module_is_fresh():
    """True when build/ holds a module newer than every source file."""
    try:
        built = os.stat(MODULE).st_mtime
    except OSError:
        return False
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        if any(os.stat(os.path.join(folder, name)).st_mtime > built for name in files):
            return False
    return True


@pytest.fixture(autouse=True)
def fresh_module():
    """The launcher rebuilds a missing or stale module, which a test must not
    wait for: these tests run it against the module that the test script has
    just built, and fail (never skip) when build/ holds none, so a stale
    build cannot pass unnoticed."""
    if not module_is_fresh():
        pytest.fail("build/ holds no module newer than every file under src/: run scripts/build.sh first")


def krelo(*words, cwd="/"):
    env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}
    return subprocess.run([KRELO, *words], cwd=cwd, capture_output=True, env=env, timeout=300)


def test_info_from_another_folder():
    done = krelo("info", "-i", EXAMPLE)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith(b"{\n") and done.stdout.endswith(b"}\n")
    assert b'"viewBox": "0 0 240 80"' in done.stdout
    assert done.stderr == b""


@pytest.mark.parametrize("words, code, out, err", [
    (["--version"], 0, b"krelo 0.4.0\n", b""),
    (["nope"], 2, b"", b"invalid choice: 'nope'\n"),
    (["path", "--path", "m0 0 l10 10"], 0, b"M0 0 L10 10\n", b""),
    (["path", "--path", "x"], 1, b"", None),
])
def test_streams_and_exit_codes(words, code, out, err):
    done = krelo(*words)
    assert done.returncode == code
    assert done.stdout == out
    if err is not None:
        assert done.stderr == err
    else:
        assert done.stderr.endswith(b"\n") and len(done.stderr) > 1


def test_output_file(tmp_path):
    target = tmp_path / "out.txt"
    done = krelo("path", "--path", "m0 0 l10 10", "-o", str(target))
    assert done.returncode == 0
    assert done.stdout == b""
    assert target.read_bytes() == b"M0 0 L10 10\n"


def load_launcher():
    """The launcher's code as a module, without running its main()."""
    import importlib.machinery
    import importlib.util
    loader = importlib.machinery.SourceFileLoader("krelo_launcher", KRELO)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


@pytest.mark.parametrize("version, refused", [
    ((2, 7, 18), True), ((3, 10, 13), True), ((3, 11, 0), False), ((3, 13, 1), False),
])
def test_refuses_python_older_than_3_11_in_one_line(version, refused):
    line = load_launcher().version_refusal(version, "/opt/old/python3")
    if not refused:
        assert line is None
        return
    assert line == "krelo: needs Python 3.11 or newer; /opt/old/python3 is Python %d.%d.%d\n" % version


def test_runs_the_interpreter_the_module_was_built_for(tmp_path):
    # A python3 first on the PATH (an older one, or a version manager's shim)
    # is never used.
    shim = tmp_path / "python3"
    shim.write_text("#!/bin/sh\necho wrong interpreter >&2\nexit 99\n")
    shim.chmod(0o755)
    env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}
    env["PATH"] = "%s:%s" % (tmp_path, env.get("PATH", "/usr/bin:/bin"))
    done = subprocess.run([KRELO, "--version"], cwd="/", capture_output=True, env=env, timeout=300)
    assert (done.returncode, done.stdout, done.stderr) == (0, b"krelo 0.4.0\n", b"")
