"""The independent oracles the tests compare against, and what a missing one
means.

scripts/install-deps.sh installs every one of them. Run by hand, a test
whose oracle is missing skips and names the Debian package to install; under
CI (the environment variable CI set to "true", as .ci/run sets it) it fails,
so that a green CI run always means the comparisons ran."""

import importlib
import os
import shutil

import pytest


def under_ci():
    return os.environ.get("CI", "").strip().lower() in ("1", "true", "yes")


def missing(what, package):
    """Skips (or, under CI, fails) the calling test or test module."""
    message = f"{what} is not installed (Debian package {package}; scripts/install-deps.sh installs it)"
    if under_ci():
        pytest.fail(message + ": under CI a missing oracle is a failure", pytrace=False)
    pytest.skip(message, allow_module_level=True)


def module(name, package):
    """The Python module `name`, imported; `package` is the Debian package that holds it."""
    try:
        return importlib.import_module(name)
    except ImportError:
        missing(f"Python module {name}", package)


def program(name, package):
    """The path of the program `name` on the PATH."""
    path = shutil.which(name)
    if path is None:
        missing(f"program {name}", package)
    return path


def folder(path, package):
    """`path`, a folder of real inputs that `package` installs."""
    if not os.path.isdir(path):
        missing(f"folder {path}", package)
    return path
