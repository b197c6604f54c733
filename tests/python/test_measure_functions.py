"""The measurement functions: path_length, path_bbox_json, path_metrics_json,
point_at_length_json, svg_metrics_json and fit_viewbox_svg."""

import inspect
import json
import math

import pytest

import _krelo

NAN = float("nan")
INF = float("inf")


@pytest.mark.parametrize("name, signature", [
    ("path_length", "(path_data, error)"),
    ("path_bbox_json", "(path_data, decimals)"),
    ("path_metrics_json", "(path_data, decimals, error)"),
    ("point_at_length_json", "(path_data, distance_value, error)"),
    ("svg_metrics_json", "(svg_input, decimals, error)"),
    ("fit_viewbox_svg", "(svg_text, padding=0.0, precision=None, remove_dimensions=False)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


# --- path_length ---------------------------------------------------------------

def test_path_length_basics():
    empty = _krelo.path_length("M0 0", None)
    assert empty == 0.0 and math.copysign(1.0, empty) == 1.0  # never -0.0
    assert _krelo.path_length("M0 0 L3 4", None) == 5.0
    assert _krelo.path_length(path_data="M0 0 L3 4 Z", error=0.5) == 10.0


ARCH = "M0 0 C0 10 10 10 10 0"


# Fault: arcs were measured through a fixed cubic approximation, 0.022 over
# 50π for a half circle of radius 50 whatever the error asked.
@pytest.mark.parametrize("error", [1.0, 0.01, 1e-4, 0.0])
def test_arc_lengths_meet_the_error_asked(error):
    assert abs(_krelo.path_length("M0 0 A50 50 0 0 1 100 0", error) - 50 * math.pi) <= 1e-12
    # Half of the ellipse of radii 50 and 20: 100 E(0.84).
    assert abs(_krelo.path_length("M0 0 A50 20 0 0 1 100 0", error) - 115.06556297832422) <= max(error, 1e-9)
    top = json.loads(_krelo.point_at_length_json("M0 0 A50 50 0 0 1 100 0", 25 * math.pi, error))
    assert abs(top["x"] - 50) <= 1e-9 and abs(top["y"] + 50) <= 1e-9


@pytest.mark.parametrize("error", [0.0, -1.0, NAN, 1e-12])
def test_path_length_floors_the_error(error):
    assert _krelo.path_length(ARCH, error) == _krelo.path_length(ARCH, 1e-9)


def test_path_length_default_and_infinite_error():
    assert _krelo.path_length(ARCH, None) == _krelo.path_length(ARCH, 0.01)
    assert _krelo.path_length(ARCH, None) != _krelo.path_length(ARCH, 1e-9)
    # An infinite tolerance takes the mean of chord and polygon at once.
    assert _krelo.path_length(ARCH, INF) == (10.0 + 30.0) / 2


@pytest.mark.parametrize("name, args", [
    ("path_length", ("M0 0 L1", None)),
    ("path_bbox_json", ("M0 0 L1", None)),
    ("path_metrics_json", ("M0 0 L1", None, None)),
    ("point_at_length_json", ("M0 0 L1", 1.0, None)),
])
def test_reader_messages_raise_value_error(name, args):
    with pytest.raises(ValueError, match="^Unexpected end of path data$"):
        getattr(_krelo, name)(*args)


# --- path_bbox_json and path_metrics_json ---------------------------------------------

def test_path_bbox_json():
    assert _krelo.path_bbox_json("M0 0", None) == "null"
    assert _krelo.path_bbox_json("M0 0 L10 20", None) == (
        '{"cx":5.0,"cy":10.0,"height":20.0,"width":10.0,"x":0.0,"x2":10.0,"y":0.0,"y2":20.0}')
    assert _krelo.path_bbox_json("M0 0 L1.23456 2", 2) == (
        '{"cx":0.62,"cy":1.0,"height":2.0,"width":1.23,"x":0.0,"x2":1.23,"y":0.0,"y2":2.0}')
    assert json.loads(_krelo.path_bbox_json("M0 0 L1.23456 2", None))["x2"] == 1.23456


@pytest.mark.parametrize("decimals", [309, 400, 2**31, 2**64 - 1])
def test_huge_decimals_give_nulls(decimals):
    assert set(json.loads(_krelo.path_bbox_json("M0 0 L1 2", decimals)).values()) == {None}
    report = json.loads(_krelo.path_metrics_json("M0 0 L1 2", decimals, None))
    assert report["length"] is None and report["segments"] == 1


def test_decimals_beyond_64_bits_and_negative_are_refused():
    with pytest.raises(OverflowError):
        _krelo.path_bbox_json("M0 0 L1 2", 2**64)
    with pytest.raises((OverflowError, ValueError)):
        _krelo.path_metrics_json("M0 0 L1 2", -1, None)


def test_path_metrics_json():
    assert _krelo.path_metrics_json("M0 0", None, None) == '{"bbox":null,"length":0.0,"segments":0}'
    assert _krelo.path_metrics_json("M0 0 L3 4", None, None) == (
        '{"bbox":{"cx":1.5,"cy":2.0,"height":4.0,"width":3.0,"x":0.0,"x2":3.0,"y":0.0,"y2":4.0},'
        '"length":5.0,"segments":1}')
    # The error is handed on: 0 measures at the floor.
    assert json.loads(_krelo.path_metrics_json(ARCH, None, 0.0))["length"] == _krelo.path_length(ARCH, 1e-9)
    assert json.loads(_krelo.path_metrics_json(ARCH, 3, None))["length"] == 20.0


# --- point_at_length_json -------------------------------------------------------------

@pytest.mark.parametrize("distance, expected", [
    (2.5, '{"x":2.5,"y":0.0}'),
    (0.0, '{"x":0.0,"y":0.0}'),
    (-3.0, '{"x":0.0,"y":0.0}'),
    (25.0, '{"x":10.0,"y":0.0}'),
    (NAN, '{"x":10.0,"y":0.0}'),
])
def test_point_at_length_json(distance, expected):
    assert _krelo.point_at_length_json("M0 0 L10 0", distance, None) == expected


def test_point_at_length_json_on_a_curve_and_failures():
    point = json.loads(_krelo.point_at_length_json(ARCH, 10.0, None))
    assert point["x"] == pytest.approx(5.0, abs=1e-6) and point["y"] == pytest.approx(7.5, abs=1e-6)
    with pytest.raises(ValueError, match="^Path contains no drawable segments$"):
        _krelo.point_at_length_json("M0 0", 1.0, None)
    with pytest.raises(TypeError):
        _krelo.point_at_length_json("M0 0 L1 0", None, None)


# --- svg_metrics_json -----------------------------------------------------------------

def test_svg_metrics_json_of_markup_and_files(tmp_path):
    assert _krelo.svg_metrics_json("<svg/>", None, None) == (
        '{"bbox":null,"length":0.0,"path_count":0,"paths":[],"source":null,"warnings":[]}')
    path = tmp_path / "d.svg"
    path.write_text('<svg><path d="M0 0 L3 4"/><rect width="2" height="2"/></svg>', encoding="utf-8")
    report = json.loads(_krelo.svg_metrics_json(str(path), 1, None))
    assert report["source"] == str(path)
    assert report["length"] == 13.0 and report["path_count"] == 2
    assert [p["element"] for p in report["paths"]] == ["path", "rect"]


@pytest.mark.parametrize("svg_input", ["<svg><g></svg>", "not markup and no file", "<svg"])
def test_svg_metrics_json_puts_failures_into_the_report(svg_input):
    report = json.loads(_krelo.svg_metrics_json(svg_input, None, None))
    assert report["source"] is None
    assert report["error"].startswith("XML parse error: ")
    assert set(report) == {"error", "source"}


def test_svg_metrics_json_measures_shapes_before_rounding():
    report = json.loads(_krelo.svg_metrics_json('<svg><circle cx="100.62994" cy="0" r="4.2519689"/></svg>', None, None))
    assert abs(report["length"] - 2 * math.pi * 4.2519689) < 1e-3
    tiny = json.loads(_krelo.svg_metrics_json('<svg><circle r="4e-5"/></svg>', None, 1e-9))
    assert abs(tiny["length"] - 2 * math.pi * 4e-5) < 1e-7 and tiny["bbox"]["x2"] == 4e-5


def test_svg_metrics_json_of_an_unreadable_file(tmp_path):
    report = json.loads(_krelo.svg_metrics_json(str(tmp_path), None, None))
    assert report["source"] == str(tmp_path) and isinstance(report["error"], str)


# --- fit_viewbox_svg ------------------------------------------------------------------

RECT = '<svg><rect x="10" y="20" width="30" height="40"/></svg>'


def test_fit_viewbox_svg():
    assert _krelo.fit_viewbox_svg(RECT, 5) == (
        '<svg viewBox="5 15 40 50"><rect x="10" y="20" width="30" height="40"/></svg>')
    assert _krelo.fit_viewbox_svg(RECT) == (
        '<svg viewBox="10 20 30 40"><rect x="10" y="20" width="30" height="40"/></svg>')
    assert _krelo.fit_viewbox_svg(RECT, padding=-5.0) == _krelo.fit_viewbox_svg(RECT, NAN)
    # Rounded outward: the content's right end, 1.23456789, stays inside.
    sized = '<svg width="1" height="2"><path d="M0 0 L1.23456789 1"/></svg>'
    assert _krelo.fit_viewbox_svg(sized, 0.0, 2, True) == '<svg viewBox="0 0 1.24 1"><path d="M0 0 L1.23456789 1"/></svg>'


def viewbox_of(svg_text):
    return svg_text.split('viewBox="', 1)[1].split('"', 1)[0]


def test_fit_viewbox_svg_keeps_strokes_and_rounds_outward():
    rect = '<svg><rect x="10.4" y="20.4" width="30.4" height="40.4"/></svg>'
    assert viewbox_of(_krelo.fit_viewbox_svg(rect, 0.0, 0)) == "10 20 31 41"
    stroked = ('<svg><g stroke="#000" stroke-width="4"><rect x="10" y="10" width="80" height="80"/>'
               '<path d="M10 90 L50 95" style="stroke-width:10" transform="translate(0 1)"/></g></svg>')
    # The rectangle's stroke reaches 2 beyond it, the path's 5 beyond its
    # ends at (10, 91) and (50, 96).
    assert viewbox_of(_krelo.fit_viewbox_svg(stroked)) == "5 8 87 93"


@pytest.mark.parametrize("svg_text, padding, message", [
    ("<svg/>", 0.0, "Cannot fit viewBox: SVG has no measurable geometry"),
    ("<g><rect width='1' height='1'/></g>", 0.0, "Root element is not <svg>"),
    (RECT, INF, "Cannot fit viewBox: padding must be finite"),
    # Path data in a document holds no number beyond the doubles: a renderer
    # draws it up to that number, here nothing.
    ('<svg><path d="M0 0 L1e999 0"/></svg>', 1.0, "Cannot fit viewBox: SVG has no measurable geometry"),
    ('<svg><rect width="1" height="1" style="translate:1e999px"/></svg>', 1.0,
     "Cannot fit viewBox: SVG geometry has non-finite coordinates"),
])
def test_fit_viewbox_svg_failures(svg_text, padding, message):
    with pytest.raises(ValueError) as caught:
        _krelo.fit_viewbox_svg(svg_text, padding)
    assert str(caught.value) == message


def test_fit_viewbox_svg_argument_checks():
    with pytest.raises(TypeError):
        _krelo.fit_viewbox_svg(RECT, None)
    with pytest.raises(ValueError):
        _krelo.fit_viewbox_svg(RECT, 0.0, 65536)
    with pytest.raises(ValueError, match="^XML parse error: "):
        _krelo.fit_viewbox_svg("<svg", 0.0)
