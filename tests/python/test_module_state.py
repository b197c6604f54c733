"""One module object per import: each has its own PathData class, and no
class object is shared between interpreters.

Loading the module again (importlib, or an import in a subinterpreter) runs
the execution step on a new module object; its class must be new too, its
objects must be instances of it, and an object must stay usable after its
module has gone.
"""

import gc
import importlib.util
import os
import subprocess
import sys
import textwrap

import pytest

import _krelo


def load_again():
    """A second, independent module object made from the same library."""
    spec = importlib.util.find_spec("_krelo")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_a_second_load_gets_its_own_class():
    other = load_again()
    assert other is not _krelo
    assert other.PathData is not _krelo.PathData
    assert other.__all__ == _krelo.__all__
    assert other.__version__ == _krelo.__version__
    path = other.PathData.parse("M0 0L10 0")
    assert type(path) is other.PathData
    assert not isinstance(path, _krelo.PathData)
    assert type(path.parse("M1 1")) is other.PathData  # also through an instance
    path.translate(1, 2)
    assert path.to_string() == "M1 2 L11 2"
    assert other.path_to_absolute("m1 1 l2 2") == _krelo.path_to_absolute("m1 1 l2 2")


def test_errors_of_a_second_load_are_the_same():
    other = load_again()
    with pytest.raises(ValueError) as caught:
        other.PathData.parse("10 10")
    with pytest.raises(ValueError) as expected:
        _krelo.PathData.parse("10 10")
    assert caught.value.args == expected.value.args
    with pytest.raises(TypeError, match="cannot create '_krelo.PathData' instances"):
        other.PathData()


def test_objects_outlive_their_module():
    other = load_again()
    path = other.PathData.parse("M0 0L10 0")
    cls_name = other.PathData.__qualname__
    del other
    gc.collect()
    path.scale(2, 2)
    assert path.to_string() == "M0 0 L20 0"
    assert type(path.parse("M3 3")).__qualname__ == cls_name


SUBINTERPRETERS = textwrap.dedent("""
    import importlib, os, sys

    # The low-level interface to interpreters is "_xxsubinterpreters" up to
    # Python 3.12 and "_interpreters" from 3.13 on.
    interpreters = importlib.import_module(sys.argv[2])

    def create():
        # From Python 3.12 on a new interpreter is isolated unless asked
        # otherwise, and an isolated one loads only modules that declare a
        # lock of their own, which the stable ABI of 3.11 cannot; one of the
        # legacy kind shares the main interpreter's lock.
        if hasattr(interpreters, "new_config"):
            return interpreters.create(interpreters.new_config("legacy"))
        return interpreters.create(isolated=False)

    def run_string(interpreter, code):
        # 3.13 returns what went wrong instead of raising it.
        failure = interpreters.run_string(interpreter, code)
        if failure is not None:
            raise RuntimeError(failure)

    build = sys.argv[1]
    read_end, write_end = os.pipe()
    script = '''
    import os, sys
    sys.path.insert(0, %r)
    import _krelo
    path = _krelo.PathData.parse("M0 0L10 0")
    assert type(path) is _krelo.PathData
    path.translate(1, 2)
    os.write(%d, ("%%d %%s\\\\n" %% (id(_krelo.PathData), path.to_string())).encode())
    ''' % (build, write_end)

    def run_in(interpreter):
        run_string(interpreter, script)
        return os.read(read_end, 1000).decode().split(" ", 1)

    # The first import of the process happens in a subinterpreter.
    first = create()
    first_id, first_text = run_in(first)
    second = create()
    second_id, second_text = run_in(second)

    sys.path.insert(0, build)
    import _krelo
    ids = {first_id, second_id, str(id(_krelo.PathData))}
    interpreters.destroy(first)
    interpreters.destroy(second)
    # The main interpreter's class works after the others are gone.
    path = _krelo.PathData.parse("M0 0L10 0")
    path.translate(1, 2)
    print(len(ids), first_text.strip(), second_text.strip(), path.to_string())
""")


def interpreters_module():
    """The name of the running Python's interface to interpreters."""
    for name in ("_interpreters", "_xxsubinterpreters"):
        if importlib.util.find_spec(name) is not None:
            return name
    pytest.fail("this Python has neither _interpreters nor _xxsubinterpreters")


def test_each_interpreter_gets_its_own_class():
    build = os.path.dirname(_krelo.__file__)
    done = subprocess.run([sys.executable, "-c", SUBINTERPRETERS, build, interpreters_module()],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ["3"] + ["M1", "2", "L11", "2"] * 3
