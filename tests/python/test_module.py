"""The module as Python sees it: attributes, registration order, argument
binding, the parameter kinds' conversions and the notes on their failures.

The matrix functions serve as the probes for binding and conversion: they
cover the number, count, flag and numbers kinds; parse_path_json, path_to_absolute
and cli_run probe the text kind, the writer bound and the texts kind. The
README's list of the module's functions is checked against the module, so a
function dropped from the module, or one the README does not document, fails.
"""

import collections.abc
import inspect
import os
import re

import pytest

import _krelo
import oracles

REGISTRATION_ORDER = [
    "__version__", "PathData",
    "parse_path_json", "path_to_absolute", "path_to_relative", "transform_path", "path_to_cubics",
    "translate_2d", "scale_2d", "rotate_2d", "multiply_matrices", "transform_2d", "matrix_to_3x3",
    "identity",
    "rect_to_path", "line_to_path", "circle_to_path", "ellipse_to_path", "polyline_to_path",
    "polygon_to_path",
    "path_length", "path_bbox_json", "path_metrics_json", "point_at_length_json", "svg_metrics_json",
    "builtin_plugins_json", "optimize_svg", "validate_svg_json", "get_svg_info_json", "to_plain_svg",
    "sanitize_svg", "inline_styles_svg", "convert_shapes_svg", "flatten_svg", "set_viewbox_svg",
    "fit_viewbox_svg", "resize_svg",
    "trace_image", "trace_png", "trace_image_components_json", "trace_png_components_json",
    "trace_image_vtracer", "centerline_path_data_json", "centerline_svg_text", "cli_run",
]

MATRIX_FUNCTIONS = ["translate_2d", "scale_2d", "rotate_2d", "multiply_matrices", "transform_2d",
                    "matrix_to_3x3", "identity"]

IDENTITY = [1, 0, 0, 1, 0, 0]


README = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "README.md")


def documented_signatures():
    """The signature of every function the README's "Python functions"
    section lists, in its order: name -> "(parameters)"."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    section = text.split("\n## Python functions\n", 1)[1].split("\n## ", 1)[0]
    return dict(re.findall(r"^  - `(\w+)(\(.*\))`$", section, re.M))


# --- Module attributes ------------------------------------------------------

def test_version():
    assert _krelo.__version__ == "0.4.0"


def test_all_holds_every_name_in_registration_order():
    assert _krelo.__all__ == REGISTRATION_ORDER


def test_the_readme_documents_every_function_as_registered():
    documented = documented_signatures()
    assert list(documented) == REGISTRATION_ORDER[2:]
    for name, signature in documented.items():
        assert str(inspect.signature(getattr(_krelo, name))) == signature, name


def test_module_has_no_public_names_beyond_all():
    public = {name for name in dir(_krelo) if not name.startswith("_")}
    assert public == set(_krelo.__all__) - {"__version__"}


@pytest.mark.parametrize("name", MATRIX_FUNCTIONS)
def test_functions_are_bound_to_the_module(name):
    function = getattr(_krelo, name)
    assert function.__name__ == name
    assert function.__module__ == "_krelo"
    assert function.__self__ is _krelo
    assert function.__doc__ is None  # the text signature is the only documentation


@pytest.mark.parametrize("name, signature", [
    ("translate_2d", "(tx, ty)"),
    ("scale_2d", "(sx, sy)"),
    ("rotate_2d", "(angle, cx=0.0, cy=0.0, degrees=False)"),
    ("multiply_matrices", "(left, right)"),
    ("transform_2d", "(matrix, x, y)"),
    ("matrix_to_3x3", "(matrix)"),
    ("identity", "(size)"),
])
def test_text_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


# --- Binding -----------------------------------------------------------------

BINDING_FAILURES = [
    ("rotate_2d", (1, 2, 3, False, 5), {},
     "rotate_2d() takes from 1 to 4 positional arguments but 5 were given"),
    ("translate_2d", (1, 2, 3), {}, "translate_2d() takes 2 positional arguments but 3 were given"),
    ("identity", (1, 2), {}, "identity() takes 1 positional arguments but 2 were given"),
    ("translate_2d", (1, 2), {"tz": 3}, "translate_2d() got an unexpected keyword argument 'tz'"),
    ("rotate_2d", (1,), {"Degrees": True}, "rotate_2d() got an unexpected keyword argument 'Degrees'"),
    ("translate_2d", (1,), {"tx": 2}, "translate_2d() got multiple values for argument 'tx'"),
    ("rotate_2d", (1, 2), {"cx": 3}, "rotate_2d() got multiple values for argument 'cx'"),
    ("scale_2d", (2,), {}, "scale_2d() missing 1 required positional argument: 'sy'"),
    ("translate_2d", (), {}, "translate_2d() missing 2 required positional arguments: 'tx' and 'ty'"),
    ("transform_2d", (), {},
     "transform_2d() missing 3 required positional arguments: 'matrix', 'x', and 'y'"),
    ("transform_2d", (IDENTITY,), {"y": 1}, "transform_2d() missing 1 required positional argument: 'x'"),
    ("rotate_2d", (), {"degrees": True}, "rotate_2d() missing 1 required positional argument: 'angle'"),
]


@pytest.mark.parametrize("name, args, kwargs, message", BINDING_FAILURES)
def test_binding_failures(name, args, kwargs, message):
    with pytest.raises(TypeError) as caught:
        getattr(_krelo, name)(*args, **kwargs)
    assert caught.value.args == (message,)
    assert not hasattr(caught.value, "__notes__")


def test_too_many_positionals_is_reported_before_keywords():
    with pytest.raises(TypeError, match="takes 2 positional arguments but 3 were given"):
        _krelo.translate_2d(1, 2, 3, bogus=1)


@pytest.mark.parametrize("args, kwargs", [
    ((90,), {"degrees": True}),
    ((), {"angle": 90, "degrees": True}),
    ((90, 0.0), {"cy": 0.0, "degrees": True}),
    ((90, 0, 0, True), {}),
])
def test_positional_and_keyword_arguments_bind_alike(args, kwargs):
    assert _krelo.rotate_2d(*args, **kwargs) == _krelo.rotate_2d(90, 0.0, 0.0, True)


def test_none_for_an_or_none_parameter_means_not_given():
    assert _krelo.translate_2d(3, None) == _krelo.translate_2d(3, 0)
    assert _krelo.translate_2d(tx=3, ty=None) == [1.0, 0.0, 0.0, 1.0, 3.0, 0.0]


# --- Conversion failures: type, message and the note naming the parameter ------

class FloatLike:
    def __init__(self, value):
        self.value = value

    def __float__(self):
        return self.value


class IndexLike:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


class Truthy:
    def __bool__(self):
        return True


CONVERSION_FAILURES = [
    # number
    ("translate_2d", ("1", 0), {}, TypeError, None, "tx"),
    ("translate_2d", (None, 0), {}, TypeError, None, "tx"),
    ("rotate_2d", (1,), {"cx": None}, TypeError, None, "cx"),
    ("transform_2d", (IDENTITY, 1, 1j), {}, TypeError, None, "y"),
    ("translate_2d", (10 ** 400, 0), {}, OverflowError, None, "tx"),
    # count
    ("identity", (2.0,), {}, TypeError, None, "size"),
    ("identity", ("2",), {}, TypeError, None, "size"),
    ("identity", (None,), {}, TypeError, None, "size"),
    ("identity", (-1,), {}, OverflowError, None, "size"),
    ("identity", (2 ** 64,), {}, OverflowError, None, "size"),
    # flag
    ("rotate_2d", (1,), {"degrees": 1}, TypeError, "'int' object is not an instance of 'bool'", "degrees"),
    ("rotate_2d", (1,), {"degrees": 0}, TypeError, "'int' object is not an instance of 'bool'", "degrees"),
    ("rotate_2d", (1,), {"degrees": None}, TypeError, "'None' is not an instance of 'bool'", "degrees"),
    ("rotate_2d", (1,), {"degrees": "yes"}, TypeError, "'str' object is not an instance of 'bool'", "degrees"),
    ("rotate_2d", (1,), {"degrees": Truthy()}, TypeError,
     "'Truthy' object is not an instance of 'bool'", "degrees"),
    # numbers
    ("matrix_to_3x3", ("123456",), {}, TypeError, "a str is not taken as a sequence of numbers", "matrix"),
    ("matrix_to_3x3", (5,), {}, TypeError, "'int' object is not an instance of 'Sequence'", "matrix"),
    ("matrix_to_3x3", (None,), {}, TypeError, "'None' is not an instance of 'Sequence'", "matrix"),
    ("matrix_to_3x3", ({1: 2},), {}, TypeError, "'dict' object is not an instance of 'Sequence'", "matrix"),
    ("matrix_to_3x3", ({1, 2, 3, 4, 5, 6},), {}, TypeError,
     "'set' object is not an instance of 'Sequence'", "matrix"),
    ("matrix_to_3x3", ((x for x in range(6)),), {}, TypeError,
     "'generator' object is not an instance of 'Sequence'", "matrix"),
    ("matrix_to_3x3", ([1, 0, 0, "1", 0, 0],), {}, TypeError, None, "matrix"),
    ("matrix_to_3x3", ([1, 0, 0, None, 0, 0],), {}, TypeError, None, "matrix"),
    ("matrix_to_3x3", ([1, 0, 0, 10 ** 400, 0, 0],), {}, OverflowError, None, "matrix"),
    ("multiply_matrices", (IDENTITY, "abc"), {}, TypeError, None, "right"),
]


@pytest.mark.parametrize("name, args, kwargs, error, message, parameter", CONVERSION_FAILURES)
def test_conversion_failures(name, args, kwargs, error, message, parameter):
    with pytest.raises(error) as caught:
        getattr(_krelo, name)(*args, **kwargs)
    assert type(caught.value) is error
    if message is not None:
        assert str(caught.value) == message
    assert caught.value.__notes__ == [f"while processing '{parameter}'"]


def test_the_first_failing_conversion_ends_the_call():
    calls = []

    class Spy:
        def __float__(self):
            calls.append(1)
            return 1.0

    with pytest.raises(TypeError) as caught:
        _krelo.transform_2d("not a matrix", Spy(), Spy())
    assert caught.value.__notes__ == ["while processing 'matrix'"]
    assert calls == []


def test_conversion_runs_in_declaration_order_whatever_the_keyword_order():
    with pytest.raises(TypeError) as caught:
        _krelo.transform_2d(y="b", x="a", matrix=IDENTITY)
    assert caught.value.__notes__ == ["while processing 'x'"]


def test_an_exception_raised_by_a_conversion_hook_passes_through_with_the_note():
    class Broken:
        def __float__(self):
            raise KeyError("inside __float__")

    with pytest.raises(KeyError) as caught:
        _krelo.translate_2d(Broken(), 0)
    assert caught.value.args == ("inside __float__",)
    assert caught.value.__notes__ == ["while processing 'tx'"]


# --- Accepted values, per kind ------------------------------------------------

@pytest.mark.parametrize("value", [2, 2.0, FloatLike(2.0), IndexLike(2)])
def test_number_accepts_the_float_conversions(value):
    assert _krelo.translate_2d(value, 0)[4] == 2.0


def test_number_results_are_floats():
    assert all(type(v) is float for v in _krelo.translate_2d(3, 4))


@pytest.mark.parametrize("value", [2, IndexLike(2)])
def test_count_accepts_integers_and_index(value):
    assert _krelo.identity(value) == [[1.0, 0.0], [0.0, 1.0]]


def test_count_accepts_the_whole_unsigned_range():
    # 2**64-1 converts; it is the matrix, not the conversion, that is refused.
    with pytest.raises(MemoryError):
        _krelo.identity(2 ** 64 - 1)


def numpy_like_bool(value, name="bool_", module="numpy"):
    cls = type(name, (), {"__bool__": lambda self: value, "__module__": module})
    return cls()


@pytest.mark.parametrize("degrees, expected", [
    (True, True), (False, False),
    (numpy_like_bool(True), True), (numpy_like_bool(False), False),
    (numpy_like_bool(True, name="bool"), True),  # NumPy 2 names the type numpy.bool
])
def test_flag_accepts_booleans_and_numpy_booleans(degrees, expected):
    assert _krelo.rotate_2d(90, degrees=degrees) == _krelo.rotate_2d(90, degrees=expected)


@pytest.mark.parametrize("impostor", [
    numpy_like_bool(True, module="notnumpy"),
    numpy_like_bool(True, name="int_"),
])
def test_flag_refuses_other_objects_with_bool(impostor):
    with pytest.raises(TypeError, match="is not an instance of 'bool'"):
        _krelo.rotate_2d(90, degrees=impostor)


def test_flag_propagates_the_error_of_a_numpy_boolean():
    def fail(self):
        raise ValueError("no truth")

    broken = type("bool_", (), {"__bool__": fail, "__module__": "numpy"})()
    with pytest.raises(ValueError, match="no truth") as caught:
        _krelo.rotate_2d(90, degrees=broken)
    assert caught.value.__notes__ == ["while processing 'degrees'"]


def test_flag_accepts_a_real_numpy_bool():
    numpy = oracles.module("numpy", "python3-numpy")
    assert _krelo.rotate_2d(90, degrees=numpy.bool_(True)) == _krelo.rotate_2d(90, degrees=True)


class ListSequence(collections.abc.Sequence):
    def __init__(self, items):
        self.items = items

    def __getitem__(self, index):
        return self.items[index]

    def __len__(self):
        return len(self.items)


class IterableOnly:
    """Registered as a Sequence but without __getitem__: only the abc check knows it."""

    def __init__(self, items):
        self.items = items

    def __iter__(self):
        return iter(self.items)


collections.abc.Sequence.register(IterableOnly)


@pytest.mark.parametrize("matrix", [
    [1, 2, 3, 4, 5, 6],
    (1, 2, 3, 4, 5, 6),
    range(1, 7),
    bytes([1, 2, 3, 4, 5, 6]),
    ListSequence([1, 2, 3, 4, 5, 6]),
    IterableOnly([1, 2, 3, 4, 5, 6]),
    [True, FloatLike(2.0), IndexLike(3), 4, 5.0, 6],
])
def test_numbers_accepts_sequences(matrix):
    assert _krelo.matrix_to_3x3(matrix) == [[1.0, 3.0, 5.0], [2.0, 4.0, 6.0], [0.0, 0.0, 1.0]]


def test_number_takes_a_bool_as_an_int():
    assert _krelo.translate_2d(True, False) == [1.0, 0.0, 0.0, 1.0, 1.0, 0.0]


# --- Kinds and bounds reached only through later functions ----------------------

@pytest.mark.parametrize("value, error", [(5, TypeError), (None, TypeError), (b"M0 0", TypeError),
                                          ("M0 0\udc80", UnicodeEncodeError)])
def test_text_refusals(value, error):
    with pytest.raises(error) as caught:
        _krelo.parse_path_json(value)
    assert caught.value.__notes__ == ["while processing 'path_data'"]


def test_text_accepts_str_subclasses():
    class Text(str):
        pass

    assert _krelo.parse_path_json(Text("M0 0")) == _krelo.parse_path_json("M0 0")


def test_decimals_that_reach_the_writer_are_bounded():
    with pytest.raises(ValueError) as caught:
        _krelo.path_to_absolute("M0 0", 65536)
    assert caught.value.args == ("decimals must be at most 65535",)
    # The bound is checked once every argument is converted.
    with pytest.raises(TypeError) as caught:
        _krelo.path_to_absolute("M0 0", 65536, 1)
    assert caught.value.__notes__ == ["while processing 'minify'"]


def test_functions_without_parameters_refuse_arguments():
    with pytest.raises(TypeError):
        _krelo.builtin_plugins_json(1)


@pytest.mark.parametrize("args, error, message", [
    ("version", TypeError, "a str is not taken as a sequence of texts"),
    (["version", 1], TypeError, "'int' object is not an instance of 'str'"),
    (None, TypeError, "'None' is not an instance of 'Sequence'"),
])
def test_texts_refusals(args, error, message):
    with pytest.raises(error) as caught:
        _krelo.cli_run(args)
    assert str(caught.value) == message
    assert caught.value.__notes__ == ["while processing 'args'"]
