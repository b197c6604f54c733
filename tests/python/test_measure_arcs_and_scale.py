"""Arcs measured on their ellipse and geometry measured at any scale,
against mpmath (tests/python/arc_reference.py: the SVG arc conversion and
elliptic integrals at 60 digits) and against Chromium's getBBox and
getTotalLength (single precision: 1e-4 of the size).

- An arc's box is its ellipse's (the turning points inside the sweep), with
  or without a transform, not its cubic pieces' (2.7e-4 of the radius off).
- Arc lengths reach the error asked however thin the ellipse, and under a
  transform that squashes one axis by 1e3 to 1e6.
- Flat arcs (a radius negligible beside the chord, along it) are drawn as
  SVG's rules draw them: the chord, or out to the tips and back; rotations
  of a quarter turn are exact.
- Smallness is relative: a drawing in units of 1e-300 measures like the
  same drawing in units of 1 or 1e300.
"""

import json
import math
import random

import pytest

import _krelo
import oracles

mpmath = oracles.module("mpmath", "python3-mpmath")

from arc_reference import Arc, parse_arc_path  # noqa: E402 (needs mpmath)


def svg(body):
    return '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">%s</svg>' % body


def path_element(d, matrix=None):
    transform = ' transform="matrix(%s)"' % " ".join(repr(float(v)) for v in matrix) if matrix else ""
    return '<path%s d="%s"/>' % (transform, d)


def report(body, error):
    return json.loads(_krelo.svg_metrics_json(svg(body), None, error))


def box_list(box):
    return None if box is None else [box["x"], box["y"], box["x2"], box["y2"]]


def assert_box_near(ours, reference, slack, label):
    assert ours is not None, label
    for mine, theirs in zip(ours, reference):
        assert mine == pytest.approx(theirs, abs=slack), (label, ours, reference)


# --- the hand cases, each with its exact values --------------------------------------------

SKEW_30 = (1, 0, math.tan(30 * 0.017453292519943295), 1, 0, 0)


def arc_case(d, matrix=(1, 0, 0, 1, 0, 0)):
    """(body, length, box) of an arc path drawn under `matrix`, by mpmath."""
    arc = Arc(*parse_arc_path(d), matrix=matrix)
    body = path_element(d, None if matrix == (1, 0, 0, 1, 0, 0) else matrix)
    return body, arc.length(), arc.box()


# Each case: the document body, its exact length and box, and which of
# Chromium's readings hold for it. Chromium reads tiny geometry as a point
# (getBBox) and flattens it with device tolerances (a circle of radius 1e-5
# has getTotalLength 4√2·r); its getTotalLength of an arc rotated by a
# quarter turn next to a tiny radius is the 6e-17 fault mended here
# (91,640 for the chord of 3); and it reads a transformed element's box as
# the box of its box; its flattening cuts sharp turns (17.0017 for 17).
#   before: what the build before these mends gave.
CASES = [
    # Tiny geometry is geometry (before: no box, length 0, the fit failed).
    ("tiny-line", '<path d="M1e-30 1e-30 L3e-30 2e-30"/>', math.sqrt(5) * 1e-30, [1e-30, 1e-30, 3e-30, 2e-30],
     "length"),
    ("tiny-circle", '<circle r="1e-30"/>', 2 * math.pi * 1e-30, [-1e-30, -1e-30, 1e-30, 1e-30], ""),
    ("tiny-rect", '<rect width="1" height="1" transform="scale(1e-30)"/>', 4e-30, [0, 0, 1e-30, 1e-30], "box"),
    # Arc boxes from the ellipse (before: y2 = 55.809307 from the cubics; x
    # under the skew 1.4e-4 off).
    ("arc-box",) + arc_case("M10 10 A40 10 45 0 0 60 30") + ("box length",),
    ("arc-box-skewed",) + arc_case("M10 10 A40 10 45 0 0 60 30", SKEW_30) + ("",),
    # Squashed by a transform (before: 44995.5025, 9.0 short).
    ("squashed-1e3",) + arc_case("M0 0 A100 1 45 0 0 300 0", (3, 0, 0, 0.001, 0, 0)) + ("box",),
    ("squashed-1e6",) + arc_case("M0 0 A100 1 45 0 0 300 0", (3, 0, 0, 1e-6, 0, 0)) + ("box",),
    # Flat arcs (before: 91,848 long and 45,926 tall; 10 long bulging 1.79
    # past each end; 9e284 long).
    ("flat-90",) + arc_case("M0 0 A5 1e-20 90 0 1 0 -3") + ("box",),
    ("flat-underflow",) + arc_case("M0 0 A5 1e-200 0 0 1 3 0") + ("box length",),
    ("flat-90-1e-300",) + arc_case("M0 0 A5 1e-300 90 0 1 0 -3") + ("box length",),
    ("flat-large",) + arc_case("M0 0 A5 1e-20 0 1 1 3 0") + ("box",),  # Chromium's flattened tips: 17.0017
    ("flat-45",) + arc_case("M0 0 A5 1e-20 45 0 1 3 3") + ("box",),
    # A long thin ellipse (before: 7.9e-6 short at the error 1e-6).
    ("thin-ellipse",) + arc_case("M0 0 A10000 0.1 0 0 1 20000 0") + ("box length",),
]


@pytest.mark.parametrize("label,body,length,box,chromium", CASES, ids=[case[0] for case in CASES])
def test_cases_against_mpmath(label, body, length, box, chromium):
    measured = report(body, 0.0)
    size = max(box[2] - box[0], box[3] - box[1])
    assert measured["length"] == pytest.approx(length, rel=1e-12), body
    assert_box_near(box_list(measured["bbox"]), box, 1e-13 * size, body)
    at_error = report(body, 1e-6)["length"]
    assert abs(at_error - length) <= max(1e-6, 1e-12 * length), body


def test_tiny_drawings_fit():
    # The fit keeps six decimals: a viewBox that holds the drawing, never
    # one of zero size (before: "Cannot fit viewBox: SVG has no measurable
    # geometry").
    for _, body, _, box, _ in CASES[:3]:
        fitted = _krelo.fit_viewbox_svg(svg(body))
        x, y, width, height = (float(v) for v in fitted.split('viewBox="')[1].split('"')[0].split())
        assert x <= box[0] and y <= box[1] and x + width >= box[2] and y + height >= box[3], fitted
        assert 0 < width <= 2e-6 and 0 < height <= 2e-6, fitted


@pytest.fixture(scope="module")
def chromium():
    oracles.program("chromium", "chromium")
    from chromium_geometry import ChromiumGeometry
    with ChromiumGeometry() as browser:
        yield browser


def local_length(body):
    """The length in the element's own units (as getTotalLength gives it)."""
    d = body.split(' d="')[1].split('"')[0] if ' d="' in body else None
    return _krelo.path_length(d, 0.0) if d else None


def test_cases_against_chromium(chromium):
    readings = chromium.measure([svg(case[1]) for case in CASES])
    for (_, body, length, box, holds), reading in zip(CASES, readings):
        shape = reading["shapes"][0]
        assert shape["drawn"], body
        size = max(box[2] - box[0], box[3] - box[1])
        if "box" in holds:
            assert_box_near(shape["box"], box, 1e-4 * max(size, max(abs(v) for v in box)), body)
        if "length" in holds:
            local = local_length(body) or length
            assert shape["length"] == pytest.approx(local, rel=1e-4), body


# --- generated arcs -----------------------------------------------------------------------

def random_matrix(r, kinds):
    kind = r.choice(kinds)
    if kind == "identity":
        return (1, 0, 0, 1, 0, 0)
    if kind == "turn":
        t = r.uniform(0, 2 * math.pi)
        return (math.cos(t), math.sin(t), -math.sin(t), math.cos(t), r.uniform(-50, 50), r.uniform(-50, 50))
    if kind == "squash":  # one axis squashed by 1e3 to 1e6, possibly turned first
        q = 10 ** r.uniform(3, 6)
        sx, sy = r.uniform(0.5, 3), r.uniform(0.5, 3) / q
        if r.random() < 0.5:
            sx, sy = sy, sx
        t = r.choice([0.0, r.uniform(0, 2 * math.pi)])
        c, s = math.cos(t), math.sin(t)
        return (sx * c, sy * s, -sx * s, sy * c, r.uniform(-5, 5), r.uniform(-5, 5))
    if kind == "scale":  # tiny and huge units
        # (a transform attribute holds no number beyond single precision's range)
        s = 10 ** r.choice([r.uniform(-290, -10), r.uniform(10, 37)])
        return (s, 0, 0, s * r.uniform(0.5, 2), 0, 0)
    if kind == "axes":  # no turn: Chromium's box of the box stays tight
        return (r.uniform(0.2, 3) * r.choice([-1, 1]), 0, 0, r.uniform(0.2, 3) * r.choice([-1, 1]),
                r.uniform(-50, 50), r.uniform(-50, 50))
    return tuple(r.uniform(-3, 3) for _ in range(4)) + (r.uniform(-9, 9), r.uniform(-9, 9))


def random_arc(r, max_ratio):
    """An arc path: radii across magnitudes and ratios, rotations with exact
    quarter turns among them, both flags."""
    large = 10 ** r.uniform(-2, 3)
    small = large / 10 ** r.uniform(0, math.log10(max_ratio)) if r.random() < 0.7 else large * r.uniform(0.2, 1)
    rx, ry = (large, small) if r.random() < 0.5 else (small, large)
    rotation = r.choice([0, 90, 180, 270, -90, 450, r.uniform(-720, 720), r.uniform(-720, 720)])
    points = [r.uniform(-100, 100) for _ in range(4)]
    return "M%r %r A%r %r %r %d %d %r %r" % (points[0], points[1], rx, ry, rotation, r.randint(0, 1),
                                              r.randint(0, 1), points[2], points[3])


def test_random_arcs_against_mpmath():
    r = random.Random(39)
    for _ in range(250):
        d = random_arc(r, 1e6)
        matrix = random_matrix(r, ["identity", "turn", "squash", "scale", "general"])
        arc = Arc(*parse_arc_path(d), matrix=matrix)
        length, box = arc.length(), arc.box()
        error = 1e-9 * length
        measured = report(path_element(d, matrix), error)["paths"][0]
        assert abs(measured["length"] - length) <= max(error, 2 ** -40 * length), (d, matrix)
        size = max(box[2] - box[0], box[3] - box[1], 1e-3 * max(abs(v) for v in box))
        assert_box_near(box_list(measured["bbox"]), box, 1e-13 * size, (d, matrix))


def chromium_arc(r):
    """An arc whose ellipse reaches its end point with room to spare:
    Chromium places the centre of one whose radii are scaled up (or just
    reach) in single precision, about 3e-4 of the radius off (the square
    root of its rounding)."""
    while True:
        points = [r.uniform(-100, 100) for _ in range(4)]
        chord = math.hypot(points[2] - points[0], points[3] - points[1])
        rx = chord * r.uniform(0.4, 3)
        ry = rx / r.uniform(1, 10)
        if r.random() < 0.5:
            rx, ry = ry, rx
        rotation = r.choice([0, 90, 180, 270, r.uniform(-360, 360)])
        turn = math.radians(rotation)
        hx, hy = (points[0] - points[2]) / 2, (points[1] - points[3]) / 2
        x1p = math.cos(turn) * hx + math.sin(turn) * hy
        y1p = math.cos(turn) * hy - math.sin(turn) * hx
        if (x1p / rx) ** 2 + (y1p / ry) ** 2 <= 0.9:
            break
    return "M%r %r A%r %r %r %d %d %r %r" % (points[0], points[1], rx, ry, rotation, r.randint(0, 1),
                                              r.randint(0, 1), points[2], points[3])


def test_random_arcs_against_chromium(chromium):
    r = random.Random(40)
    cases = [(chromium_arc(r), random_matrix(r, ["identity", "axes"])) for _ in range(80)]
    readings = chromium.measure([svg(path_element(d, m)) for d, m in cases])
    for (d, matrix), reading in zip(cases, readings):
        shape = reading["shapes"][0]
        measured = report(path_element(d, matrix), 1e-9)["paths"][0]
        box = box_list(measured["bbox"])
        size = max(box[2] - box[0], box[3] - box[1], max(abs(v) for v in box))
        assert_box_near(shape["box"], box, 1e-4 * size, (d, matrix))
        # getTotalLength follows Chromium's flattening of the arc: up to
        # 4e-4 off on ellipses 3 to 10 times longer than wide, where ours
        # agree with mpmath to 1e-12.
        assert shape["length"] == pytest.approx(_krelo.path_length(d, 1e-9), rel=1e-3), d


# --- flat arcs drawn alike everywhere -----------------------------------------------------

@pytest.mark.parametrize("d", ["M0 0 A5 1e-20 90 0 1 0 -3", "M0 0 A5 1e-200 0 0 1 3 0",
                               "M0 0 A5 1e-300 -90 0 1 0 -3", "M0 0 A5 1e-20 45 0 1 3 3",
                               "M0 0 A5 1e-20 0 1 1 3 0", "M2 1 A1e-250 4 180 0 0 2 4"])
def test_flat_arcs_convert_as_they_measure(d):
    # path_to_cubics and transform_path draw the arc that measurement
    # measures (before: a loop 45,926 tall, or a bulge past the ends).
    arc = json.loads(_krelo.path_bbox_json(d, None))
    for drawn in (_krelo.path_to_cubics(d, 12, False), _krelo.transform_path(d, [1, 0, 0, 1, 0, 0], 12)):
        cubics = json.loads(_krelo.path_bbox_json(drawn, None))
        for key in ("x", "y", "x2", "y2"):
            assert cubics[key] == pytest.approx(arc[key], abs=5 * 2.7e-4), (d, drawn)
    point = json.loads(_krelo.point_at_length_json(d, 1.5, 1e-9))
    assert arc["x"] - 1e-12 <= point["x"] <= arc["x2"] + 1e-12
    assert arc["y"] - 1e-12 <= point["y"] <= arc["y2"] + 1e-12


# --- any scale ----------------------------------------------------------------------------

def random_drawing(r):
    """Commands and numbers of a drawing in units of about 1."""
    parts = []
    for _ in range(r.randint(1, 3)):
        parts.append(("M", [r.uniform(-100, 100), r.uniform(-100, 100)]))
        for _ in range(r.randint(1, 6)):
            letter = r.choice("LCQAZ")
            if letter == "A":
                rx = 10 ** r.uniform(-3, 2)
                ry = rx / 10 ** r.uniform(0, 5) if r.random() < 0.5 else rx
                parts.append(("A", [rx, ry, r.choice([0, 90, 180, r.uniform(0, 360)]), r.randint(0, 1),
                                    r.randint(0, 1), r.uniform(-100, 100), r.uniform(-100, 100)]))
            else:
                parts.append((letter, [r.uniform(-100, 100) for _ in range({"L": 2, "C": 6, "Q": 4, "Z": 0}[letter])]))
    return parts


def drawing_text(parts, scale):
    words = []
    for letter, values in parts:
        if letter == "A":
            values = [values[0] * scale, values[1] * scale] + values[2:5] + [values[5] * scale, values[6] * scale]
        else:
            values = [v * scale for v in values]
        words.append(letter + " ".join(repr(v) for v in values))
    return " ".join(words)


SCALES = [1e-300, 1e-200, 1e-30, 1e-9, 1e9, 1e30, 1e200, 1e300]


def placed_text(scale, d):
    """A path under groups whose scales multiply to `scale`: a transform
    attribute holds no number beyond single precision's range, so a huge
    scale is the product of several of at most 1e30."""
    factors = []
    while scale > 1e30:
        factors.append(1e30)
        scale /= 1e30
    text = '<path transform="scale(%r)" d="%s"/>' % (scale, d)
    for factor in factors:
        text = '<g transform="scale(%r)">%s</g>' % (factor, text)
    return text


def test_drawings_measure_alike_at_any_scale():
    r = random.Random(41)
    for _ in range(60):
        parts = random_drawing(r)
        unit_text = drawing_text(parts, 1.0)
        unit = json.loads(_krelo.path_metrics_json(unit_text, None, 1e-10))
        size = max(unit["bbox"]["width"], unit["bbox"]["height"]) if unit["bbox"] else 0.0
        points = [json.loads(_krelo.point_at_length_json(unit_text, unit["length"] * f, 1e-10))
                  for f in (0.3, 0.77)]
        for scale in SCALES:
            text = drawing_text(parts, scale)
            label = (unit_text, scale)
            scaled = json.loads(_krelo.path_metrics_json(text, None, 1e-10 * scale))
            assert scaled["segments"] == unit["segments"], label
            assert scaled["length"] / scale == pytest.approx(unit["length"], rel=1e-9), label
            if unit["bbox"] is None:
                assert scaled["bbox"] is None, label
                continue
            assert_box_near([v / scale for v in box_list(scaled["bbox"])], box_list(unit["bbox"]), 1e-12 * size, label)
            for f, point in zip((0.3, 0.77), points):
                at = json.loads(_krelo.point_at_length_json(text, unit["length"] * f * scale, 1e-10 * scale))
                assert at["x"] / scale == pytest.approx(point["x"], abs=1e-7 * size), label
                assert at["y"] / scale == pytest.approx(point["y"], abs=1e-7 * size), label
            # The same drawing placed under a scale by its document.
            placed = report(placed_text(scale, unit_text), 1e-10 * scale)
            assert placed["length"] / scale == pytest.approx(unit["length"], rel=1e-9), label
            assert_box_near([v / scale for v in box_list(placed["bbox"])], box_list(unit["bbox"]), 1e-12 * size, label)
