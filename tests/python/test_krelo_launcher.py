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


# The launcher rebuilds a missing or stale module; the tests only run it
# against the module that the test script has just built.
pytestmark = pytest.mark.skipif(not module_is_fresh(), reason="build/ holds no fresh module")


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
