"""The shape functions: rectangles, lines, circles, ellipses, polylines and
polygons as path data, with their checks and the points JSON."""

import inspect

import pytest

import _krelo

NAN = float("nan")
INF = float("inf")


@pytest.mark.parametrize("name, signature", [
    ("rect_to_path", "(x=0.0, y=0.0, width=0.0, height=0.0, rx=0.0, ry=None, decimals=20, minify=False)"),
    ("line_to_path", "(x1, y1, x2, y2, decimals=20, minify=False)"),
    ("circle_to_path", "(cx, cy, r, decimals=20, minify=False)"),
    ("ellipse_to_path", "(cx, cy, rx, ry, decimals=20, minify=False)"),
    ("polyline_to_path", "(points_json, decimals=20, minify=False)"),
    ("polygon_to_path", "(points_json, decimals=20, minify=False)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


# --- Results ---------------------------------------------------------------------

ROUNDED_3_2 = ("M3 0 L7 0 C8.6569 0 10 0.8954 10 2 L10 2 C10 3.1046 8.6569 4 7 4 L3 4 "
               "C1.3431 4 0 3.1046 0 2 L0 2 C0 0.8954 1.3431 0 3 0 Z")

SHAPES = [
    (lambda: _krelo.rect_to_path(), ""),
    (lambda: _krelo.rect_to_path(0, 0, 0, 5), ""),
    (lambda: _krelo.rect_to_path(0, 0, 10, 0, rx=2), ""),
    (lambda: _krelo.rect_to_path(0, 0, 10, 5), "M0 0 L10 0 L10 5 L0 5 Z"),
    (lambda: _krelo.rect_to_path(0, 0, 10, 5, minify=True), "M0 0L10 0L10 5L0 5Z"),
    (lambda: _krelo.rect_to_path(1, 2, 3, 4), "M1 2 L4 2 L4 6 L1 6 Z"),
    # rx 3 is kept; the missing ry follows it and is clamped to half the height.
    (lambda: _krelo.rect_to_path(0, 0, 10, 4, rx=3, decimals=4), ROUNDED_3_2),
    (lambda: _krelo.rect_to_path(0, 0, 10, 4, 3, 2, 4), ROUNDED_3_2),
    (lambda: _krelo.rect_to_path(0, 0, 10, 4, rx=3, ry=None, decimals=4), ROUNDED_3_2),
    (lambda: _krelo.rect_to_path(0, 0, 10, 4, rx=-5), "M0 0 L10 0 L10 4 L0 4 Z"),
    (lambda: _krelo.rect_to_path(0, 0, 10, 4, rx=NAN), "M0 0 L10 0 L10 4 L0 4 Z"),
    (lambda: _krelo.rect_to_path(0, 0, 10, 4, rx=0, ry=2, decimals=4),
     "M0 0 L10 0 C10 0 10 0.8954 10 2 L10 2 C10 3.1046 10 4 10 4 L0 4 C0 4 0 3.1046 0 2 L0 2 "
     "C0 0.8954 0 0 0 0 Z"),
    (lambda: _krelo.line_to_path(0, 0, 10, 10), "M0 0 L10 10"),
    (lambda: _krelo.line_to_path(0.1, 0, 10, 10), "M0.10000000000000000555 0 L10 10"),
    (lambda: _krelo.line_to_path(0.1, 0, 10, 10, decimals=4), "M0.1 0 L10 10"),
    (lambda: _krelo.line_to_path(0.5, -0.5, 1, 1, minify=True), "M.5-.5L1 1"),
    (lambda: _krelo.line_to_path(1e21, 1e-7, -0.0, 0, decimals=7), "M1000000000000000000000 0.0000001 L0 0"),
    (lambda: _krelo.circle_to_path(0, 0, 0), ""),
    (lambda: _krelo.circle_to_path(0, 0, 1, 4),
     "M0 -1 C0.5523 -1 1 -0.5523 1 0 C1 0.5523 0.5523 1 0 1 C-0.5523 1 -1 0.5523 -1 0 "
     "C-1 -0.5523 -0.5523 -1 0 -1 Z"),
    (lambda: _krelo.ellipse_to_path(0, 0, 0, 5), ""),
    (lambda: _krelo.ellipse_to_path(0, 0, 2, 1, 3, True),
     "M0-1C1.105-1 2-.552 2 0C2 .552 1.105 1 0 1C-1.105 1-2 .552-2 0C-2-.552-1.105-1 0-1Z"),
    (lambda: _krelo.polyline_to_path("[[0,0],[10,0],[10,10]]"), "M0 0 L10 0 L10 10"),
    (lambda: _krelo.polygon_to_path("[[0,0],[10,0],[10,10]]"), "M0 0 L10 0 L10 10 Z"),
    (lambda: _krelo.polygon_to_path("[[0,0],[10,0],[10,10]]", minify=True), "M0 0L10 0L10 10Z"),
    (lambda: _krelo.polyline_to_path("[]"), ""),
    (lambda: _krelo.polygon_to_path("[]"), ""),
    (lambda: _krelo.polygon_to_path(" [ ] ", 20, True), ""),
    (lambda: _krelo.polyline_to_path("[[3,4]]"), "M3 4"),
    (lambda: _krelo.polygon_to_path("[[3,4]]"), "M3 4 Z"),
    (lambda: _krelo.polyline_to_path(" [ [0.1, 0] ,\n[1.5e1, -2] ] ", 4, True), "M.1 0L15-2"),
    (lambda: _krelo.polyline_to_path("[[0.1,0]]"), "M0.10000000000000000555 0"),
]


@pytest.mark.parametrize("call, expected", SHAPES)
def test_shapes(call, expected):
    assert call() == expected


def test_shapes_accept_ints_and_keywords():
    assert _krelo.rect_to_path(width=2, height=3, x=True) == "M1 0 L3 0 L3 3 L1 3 Z"
    assert _krelo.circle_to_path(cx=1, cy=1, r=1, decimals=0) == _krelo.ellipse_to_path(1, 1, 1, 1, 0)


# --- Failures ------------------------------------------------------------------------

FAILURES = [
    (lambda: _krelo.rect_to_path(0, 0, -1, 5), "rect width and height must be non-negative"),
    (lambda: _krelo.rect_to_path(0, 0, 5, -1), "rect width and height must be non-negative"),
    # The sign check comes before the zero check.
    (lambda: _krelo.rect_to_path(0, 0, 0, -1), "rect width and height must be non-negative"),
    (lambda: _krelo.rect_to_path(0, 0, -1, 0), "rect width and height must be non-negative"),
    (lambda: _krelo.circle_to_path(0, 0, -1), "circle radius must be non-negative"),
    (lambda: _krelo.circle_to_path(0, 0, -INF), "circle radius must be non-negative"),
    (lambda: _krelo.ellipse_to_path(0, 0, -1, 5), "ellipse radii must be non-negative"),
    (lambda: _krelo.ellipse_to_path(0, 0, 0, -1), "ellipse radii must be non-negative"),
    (lambda: _krelo.ellipse_to_path(0, 0, -1, 0), "ellipse radii must be non-negative"),
    (lambda: _krelo.polyline_to_path("[[0,0],[1]]"), "points must contain two numeric values"),
    (lambda: _krelo.polyline_to_path("[[0,0],[1,2,3]]"), "points must contain two numeric values"),
    (lambda: _krelo.polygon_to_path("[[]]"), "points must contain two numeric values"),
    # The first bad pair is reported.
    (lambda: _krelo.polygon_to_path("[[1],[1,2,3]]"), "points must contain two numeric values"),
]


@pytest.mark.parametrize("call, message", FAILURES)
def test_failures(call, message):
    with pytest.raises(ValueError) as caught:
        call()
    assert caught.value.args == (message,)


NON_FINITE = "Path data has a non-finite number (inf or NaN)"


@pytest.mark.parametrize("call", [
    lambda: _krelo.circle_to_path(0, 0, NAN),  # NaN is not below 0, and not finite
    lambda: _krelo.line_to_path(0, 0, INF, 0),
    lambda: _krelo.line_to_path(NAN, 0, 0, 0),
    lambda: _krelo.rect_to_path(INF, 0, 1, 1),
    lambda: _krelo.ellipse_to_path(0, NAN, 1, 1),
    # Finite numbers whose sums overflow.
    lambda: _krelo.rect_to_path(1e308, 0, 1e308, 1),
    lambda: _krelo.rect_to_path(0, 1e308, 1, 1e308, rx=0.5),
    lambda: _krelo.circle_to_path(1e308, 0, 1e308),
    lambda: _krelo.ellipse_to_path(0, -1e308, 1, 1e308),
])
def test_non_finite_numbers_are_refused(call):
    with pytest.raises(ValueError) as caught:
        call()
    assert caught.value.args == (NON_FINITE,)


@pytest.mark.parametrize("text", [
    "",
    "   ",
    "[1, 2]",
    "{}",
    '[[0, "1"]]',
    "[[0, null]]",
    "[[0, 0]] [[1, 1]]",
    "[[0, 0]],",
    "[[0, 0]",
    "[[0, 0],]",
    "[[0, 0] [1, 1]]",
    "[[0x1, 0]]",
    "[[NaN, 0]]",
    "[[0, 0], [1e999, 0]]",
    "[[[0, 0]]]",
    "[" * 100000,
    "[" * 100000 + "]" * 100000,
    "[[" + "[" * 200 + "]" * 200 + "]]",
])
def test_points_json_faults(text):
    with pytest.raises(ValueError) as caught:
        _krelo.polyline_to_path(text)
    message = caught.value.args[0]
    assert message.startswith("points must be JSON pairs: ")
    assert " at line " in message and " column " in message


def test_points_json_fault_wording_and_position():
    with pytest.raises(ValueError) as caught:
        _krelo.polygon_to_path("[[0, 0],\n [1, \"a\"]]")
    assert caught.value.args == ('points must be JSON pairs: invalid type: string "a", expected f64 at line 2 column 8',)
    with pytest.raises(ValueError) as caught:
        _krelo.polygon_to_path("[[0, 0]] x")
    assert caught.value.args == ("points must be JSON pairs: trailing characters at line 1 column 10",)


def test_json_faults_come_before_pair_checks():
    with pytest.raises(ValueError, match="^points must be JSON pairs: "):
        _krelo.polyline_to_path('[[1], [0, "x"]]')


@pytest.mark.parametrize("name", ["rect_to_path", "polyline_to_path"])
def test_decimals_above_the_writer_bound(name):
    args = ("not json",) if name == "polyline_to_path" else (0, 0, -1, 1)
    with pytest.raises(ValueError) as caught:
        getattr(_krelo, name)(*args, decimals=65536)
    assert caught.value.args == ("decimals must be at most 65535",)


@pytest.mark.parametrize("call, parameter, error", [
    (lambda: _krelo.rect_to_path(x="1"), "x", TypeError),
    (lambda: _krelo.rect_to_path(ry="1"), "ry", TypeError),
    (lambda: _krelo.line_to_path(0, 0, 0, 10 ** 400), "y2", OverflowError),
    (lambda: _krelo.circle_to_path(0, 0, 1, -1), "decimals", OverflowError),
    (lambda: _krelo.polyline_to_path([[0, 0]]), "points_json", TypeError),
    (lambda: _krelo.polygon_to_path("[]", minify=None), "minify", TypeError),
])
def test_conversion_failures(call, parameter, error):
    with pytest.raises(error) as caught:
        call()
    assert caught.value.__notes__ == [f"while processing '{parameter}'"]


def test_required_shape_arguments():
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'r'"):
        _krelo.circle_to_path(0, 0)
