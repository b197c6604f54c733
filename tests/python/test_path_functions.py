"""The path-data functions: parse_path_json, path_to_absolute, path_to_relative,
transform_path and path_to_cubics."""

import functools
import inspect
import json
import random

import pytest

import _krelo


@pytest.mark.parametrize("name, signature", [
    ("parse_path_json", "(path_data)"),
    ("path_to_absolute", "(path_data, decimals=4, minify=False)"),
    ("path_to_relative", "(path_data, decimals=4, minify=False)"),
    ("transform_path", "(path_data, matrix, decimals=4, minify=False)"),
    ("path_to_cubics", "(path_data, decimals=4, minify=False)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


def test_parse_path_json():
    assert _krelo.parse_path_json("M0 0") == '[{"args":[0.0,0.0],"command":"M","index":0}]'
    parsed = json.loads(_krelo.parse_path_json("m1 2 h3 v4 s1 1 2 2 t5 5 z"))
    assert [item["command"] for item in parsed] == ["M", "L", "L", "C", "Q", "Z"]
    assert [item["index"] for item in parsed] == list(range(6))
    assert parsed[1]["args"] == [4.0, 2.0]


def test_parse_path_json_agrees_with_the_class():
    text = "M0 0 C1 2 3 4 5 6 A7 8 9 1 0 10 11 Z"
    assert _krelo.parse_path_json(text) == _krelo.PathData.parse(text).command_items_json()


@pytest.mark.parametrize("name, args, expected", [
    ("path_to_absolute", ("m10 10 l5 5",), "M10 10 L15 15"),
    ("path_to_absolute", ("m10 10 l5 5", 4, True), "M10 10L15 15"),
    ("path_to_absolute", ("M0.5 -0.25 L1 1", 4, True), "M.5-.25L1 1"),
    ("path_to_relative", ("M10 10 L15 15",), "m10 10 l5 5"),
    ("path_to_relative", ("M10 10 L15 15", 4, True), "m10 10l5 5"),
    ("path_to_absolute", ("M1.23456 2.5",), "M1.2346 2.5"),
    ("path_to_absolute", ("M1.23456 2.5", 0), "M1 3"),
    ("path_to_absolute", ("M1.23456 2.5", 2), "M1.23 2.5"),
    ("path_to_absolute", ("M0.1 0", 20), "M0.10000000000000000555 0"),
    ("path_to_absolute", ("M0 0 H5 V5 S1 1 2 2 T3 3",), "M0 0 L5 0 L5 5 C5 5 1 1 2 2 Q2 2 3 3"),
    # A relative number lands where the absolute one does, ties included.
    ("path_to_relative", ("M9.53125 26.53125 V27.40625 V26.53125",), "m9.5313 26.5313 l0 0.875 l0 -0.875"),
    ("path_to_relative", ("M-0.5 -0.5 L-1.5 -1.5 L-0.5 -0.5", 0), "m-1 -1 l-1 -1 l1 1"),
])
def test_rewriting(name, args, expected):
    assert getattr(_krelo, name)(*args) == expected


def test_absolute_and_relative_read_the_same_items():
    text = "M1 2 c1 1 2 2 3 3 q1 1 2 2 a5 5 0 1 0 4 4 z m7 7 l1 1"
    absolute = _krelo.path_to_absolute(text)
    relative = _krelo.path_to_relative(text)
    assert absolute != relative
    assert _krelo.parse_path_json(absolute) == _krelo.parse_path_json(relative)


@pytest.mark.parametrize("name, args", [
    ("path_to_absolute", ()),
    ("path_to_relative", ()),
    ("path_to_cubics", ()),
    ("transform_path", ([1, 0, 0, 1, 0, 0],)),
])
def test_decimals_above_the_writer_bound_are_refused_before_reading(name, args):
    function = getattr(_krelo, name)
    with pytest.raises(ValueError) as caught:
        function("not a path", *args, decimals=65536)
    assert caught.value.args == ("decimals must be at most 65535",)
    assert function("M0 0", *args, decimals=65535) in ("M0 0", "m0 0")


def test_transform_path():
    assert _krelo.transform_path("M1 1 L3 4", [2, 0, 0, 2, 1, 1]) == "M3 3 L7 9"
    assert _krelo.transform_path("M1 1 L3 4", (2, 0, 0, 2, 1, 1), 0, True) == "M3 3L7 9"


@pytest.mark.parametrize("third_row", [(0, 0, 1), (7, 7, 7)])
def test_transform_path_nine_values(third_row):
    nine = [1, 0, 5, 0, 1, 7, *third_row]
    assert _krelo.transform_path("M1 1", nine) == _krelo.transform_path("M1 1", [1, 0, 0, 1, 5, 7]) == "M6 8"


def test_transform_path_turns_arcs_into_cubics():
    result = _krelo.transform_path("M0 0 A5 5 0 0 1 10 0", [1, 0, 0, 1, 0, 0])
    assert "A" not in result and "C" in result


@pytest.mark.parametrize("path, matrix, message", [
    ("M0 0", [1, 2, 3, 4, 5], "matrix must contain 6 SVG affine values or 9 row-major 3x3 values"),
    ("M0 0", [1] * 7, "matrix must contain 6 SVG affine values or 9 row-major 3x3 values"),
    # The path is read before the matrix count is examined.
    ("", [1, 2, 3, 4, 5], "No SVG path tokens found"),
    ("x", [1, 2, 3, 4, 5], "Unsupported path command: x"),
])
def test_transform_path_failures(path, matrix, message):
    with pytest.raises(ValueError) as caught:
        _krelo.transform_path(path, matrix)
    assert caught.value.args == (message,)


NON_FINITE = "Path data has a non-finite number (inf or NaN)"


# Fault: results that overflowed were written as "inf" and "NaN".
@pytest.mark.parametrize("call", [
    lambda: _krelo.path_to_absolute("M1e308 0 l1e308 0"),
    lambda: _krelo.path_to_relative("M1e999 0"),
    lambda: _krelo.path_to_absolute("M0 0 A1e999 5 0 0 1 10 0"),
    lambda: _krelo.transform_path("M0 0 L2 2", [1e308, 0, 0, 1e308, 0, 0]),
    lambda: _krelo.transform_path("M0 0 L2 2", [1, 0, 0, 1, float("nan"), 0]),
    lambda: _krelo.path_to_cubics("M-1e308 0 L1e308 0"),
])
def test_results_that_overflow_are_refused(call):
    with pytest.raises(ValueError) as caught:
        call()
    assert caught.value.args == (NON_FINITE,)


def test_relative_numbers_that_overflow_are_written_absolute():
    # The points fit, their difference does not: that piece stays absolute.
    assert _krelo.path_to_relative("M-1e308 0 L1e308 0 L1e308 5", 0) == (
        "m-1" + "0" * 308 + " 0 L1" + "0" * 308 + " 0 l0 5")


# Fault: an arc's end point was rounded on its own, so a circle drawn as two
# half arcs (r 27.611284) grew from 55.2226 to 55.3277 units tall at 4 decimals.
@pytest.mark.parametrize("name", ["path_to_absolute", "path_to_relative"])
def test_arcs_are_written_faithfully(name):
    circle = ("M 62.857023 37.223873 A 27.611284 27.611284 0 1 0 7.6344547,37.223873 "
              "A 27.611284 27.611284 0 1 0 62.857023 37.223873 z")
    written = getattr(_krelo, name)(circle, 4)
    box = json.loads(_krelo.path_bbox_json(written, 6))
    assert abs(box["height"] - 55.222568) <= 1e-4
    assert abs(box["width"] - 55.222568) <= 1e-4
    # Paths without arcs are written as before.
    assert getattr(_krelo, name)("M1.23456 2 L3 4.56789 Q1 1 2 2 Z", 4) in (
        "M1.2346 2 L3 4.5679 Q1 1 2 2 Z", "m1.2346 2 l1.7654 2.5679 q-2 -3.5679 -1 -2.5679 z")


def test_path_to_cubics():
    assert _krelo.path_to_cubics("M0 0L10 0") == "M0 0 C3.3333 0 6.6667 0 10 0"
    result = _krelo.path_to_cubics("M0 0 Q5 5 10 0 A5 5 0 0 1 20 0 Z", 2, True)
    assert set(c for c in result if c.isalpha()) == {"M", "C", "Z"}


@pytest.mark.parametrize("name", ["parse_path_json", "path_to_absolute", "path_to_relative", "path_to_cubics"])
@pytest.mark.parametrize("text, message", [
    ("", "No SVG path tokens found"),
    ("   ", "No SVG path tokens found"),
    ("10 10", "Path data must begin with a command"),
    ("M0 0 X1 1", "Unsupported path command: X"),
    ("M0", "M command requires x y"),
    ("M0 0 L1", "Unexpected end of path data"),
    ("M0 0 L1 -", "Invalid numeric token: -"),
    ("M0 0 L1 NaN", "y requires a number"),
    ("M0 0 A1 1 0 2 0 1 1", "Arc command large-arc-flag must be 0 or 1"),
    ("M0 0 Z 5 5", "Expected a command after Z, found number: 5"),
])
def test_reader_messages_reach_python_unchanged(name, text, message):
    with pytest.raises(ValueError) as caught:
        getattr(_krelo, name)(text)
    assert caught.value.args == (message,)


def test_calls_are_independent():
    text = "m1 1 l2 2 z"
    assert _krelo.path_to_relative(text) == _krelo.path_to_relative(text)
    assert _krelo.path_to_cubics(text, 2) == _krelo.path_to_cubics(text, 2)
    matrix = [1, 0, 0, 1, 3, 3]
    assert _krelo.transform_path(text, matrix) == _krelo.transform_path(text, matrix)
    assert matrix == [1, 0, 0, 1, 3, 3]


@pytest.mark.parametrize("call, parameter, error", [
    (lambda: _krelo.path_to_absolute("M0 0", None), "decimals", TypeError),
    (lambda: _krelo.path_to_absolute("M0 0", -1), "decimals", OverflowError),
    (lambda: _krelo.path_to_absolute("M0 0", 2.0), "decimals", TypeError),
    (lambda: _krelo.path_to_absolute("M0 0", minify=1), "minify", TypeError),
    (lambda: _krelo.transform_path("M0 0", "123456"), "matrix", TypeError),
    (lambda: _krelo.transform_path("M0 0", [1, 0, 0, 1, 0, "0"]), "matrix", TypeError),
])
def test_conversion_failures(call, parameter, error):
    with pytest.raises(error) as caught:
        call()
    assert caught.value.__notes__ == [f"while processing '{parameter}'"]


def test_long_paths_round_trip():
    text = " ".join(f"L{i} {-i}" for i in range(20000))
    result = _krelo.path_to_absolute("M0 0 " + text)
    assert result == "M0 0 " + text
    assert _krelo.path_to_absolute(result, 4, True).count("L") == 20000


# The size in which the functions hand their results over to Python.
PIECE = 2 ** 20


@functools.lru_cache(maxsize=None)
def mixed_path(count):
    """A path of every command, absolute and relative, long enough that the
    functions hand their results over in several pieces."""
    rnd = random.Random(3)
    pieces = ["M1 2"]
    shapes = ["L{} {}", "l{} {}", "H{}", "v{}", "C{} {} {} {} {} {}", "s{} {} {} {}", "Q{} {} {} {}",
              "t{} {}", "A{} {} {} 1 0 {} {}", "Z", "m{} {}"]
    for _ in range(count):
        shape = rnd.choice(shapes)
        numbers = [round(rnd.uniform(1, 500), rnd.randint(0, 4)) for _ in range(shape.count("{}"))]
        pieces.append(shape.format(*numbers))
    return " ".join(pieces)


def test_long_results_agree_with_the_class():
    text = mixed_path(40000)
    path = _krelo.PathData
    listing = _krelo.parse_path_json(text)
    assert len(listing) > 2 * PIECE
    assert listing == path.parse(text).command_items_json()
    assert _krelo.path_to_absolute(text, 3, True) == path.parse(text).to_string(3, True)
    relative = path.parse(text)
    relative.set_relative(True)
    assert _krelo.path_to_relative(text) == relative.to_string()
    matrix = [0.5, 1, -1, 0.5, 3, 4]
    moved = path.parse(text)
    moved.transform(matrix)
    assert _krelo.transform_path(text, matrix, 2) == moved.to_string(2)
    cubics = path.parse(text)
    cubics.to_cubics()
    assert _krelo.path_to_cubics(text) == cubics.to_string()


@pytest.mark.parametrize("name, args", [
    ("parse_path_json", ()), ("path_to_absolute", ()), ("path_to_cubics", ()),
    ("transform_path", ([1, 0, 0, 1, 0, 0],)), ("transform_path", ([1, 0, 0],)),
])
def test_a_fault_at_the_end_of_a_long_path_is_reported(name, args):
    with pytest.raises(ValueError) as caught:
        getattr(_krelo, name)(mixed_path(40000) + " L1", *args)
    assert caught.value.args == ("Unexpected end of path data",)
