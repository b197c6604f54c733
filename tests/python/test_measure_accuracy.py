"""Measurement checked against independent libraries: Debian's svgelements,
svg.path and mpmath. Lines are exact, curve lengths within the requested
error, curve boxes within 1e-9, arcs (transformed or not) measured along
their ellipse to the error asked; geometry near the ends of the double range
gives sound numbers; whole icon drawings agree where both measure the same
thing."""

import glob
import json
import math
import os
import random

import pytest

import _krelo
import oracles

svgelements = oracles.module("svgelements", "python3-svgelements")

from svgelements_oracle import svgelements_length_and_box  # noqa: E402 (needs svgelements)


@pytest.fixture
def svg_path():
    """svg.path, asked for only by the tests that use it."""
    return oracles.module("svg.path", "python3-svg.path")


def rnd_point(r, spread=100.0):
    return (r.uniform(-spread, spread), r.uniform(-spread, spread))


def coords(*points):
    return " ".join("%r %r" % p for p in points)


def random_curves(letter, count, seed):
    r = random.Random(seed)
    size = 3 if letter == "C" else 2
    return ["M%s %s%s" % (coords(rnd_point(r)), letter, coords(*[rnd_point(r) for _ in range(size)]))
            for _ in range(count)]


def test_polyline_lengths_are_exact(svg_path):
    r = random.Random(11)
    d = "M" + " L".join(coords(rnd_point(r, 1e4)) for _ in range(500))
    assert _krelo.path_length(d, None) == svg_path.parse_path(d).length()


@pytest.mark.parametrize("letter", ["C", "Q"])
@pytest.mark.parametrize("error", [0.5, 0.01, 1e-4])
def test_curve_lengths_within_the_requested_error(letter, error):
    for d in random_curves(letter, 40, seed=ord(letter)):
        reference = svgelements.Path(d).length(error=1e-12)
        assert abs(_krelo.path_length(d, error) - reference) <= error, d


@pytest.mark.parametrize("letter", ["C", "Q"])
def test_curve_boxes_match_svgelements(letter):
    for d in random_curves(letter, 60, seed=100 + ord(letter)):
        box = json.loads(_krelo.path_bbox_json(d, None))
        reference = svgelements.Path(d).bbox()
        for ours, theirs in zip((box["x"], box["y"], box["x2"], box["y2"]), reference):
            assert ours == pytest.approx(theirs, abs=1e-9), d


def test_arc_lengths_follow_the_ellipse(svg_path):
    r = random.Random(5)
    for _ in range(30):
        rx, ry = r.uniform(1, 80), r.uniform(1, 80)
        d = "M%s A%r %r %r %d %d %s" % (coords(rnd_point(r)), rx, ry, r.uniform(0, 360), r.randint(0, 1),
                                       r.randint(0, 1), coords(rnd_point(r)))
        # An arc is measured along its ellipse, to the error asked.
        reference = svg_path.parse_path(d).length(error=1e-12, min_depth=8)
        assert _krelo.path_length(d, 1e-9) == pytest.approx(reference, rel=1e-7), d
        assert _krelo.path_length(d, 1e-3) == pytest.approx(reference, abs=1e-3), d


def test_circle_length_within_2e_4(svg_path):
    d = "M10 0 A10 10 0 0 1 -10 0 A10 10 0 0 1 10 0"
    reference = svg_path.parse_path(d).length()
    assert _krelo.path_length(d, 1e-9) == pytest.approx(reference, rel=2e-4)


# --- arcs under a transform ---------------------------------------------------------------

mpmath = oracles.module("mpmath", "python3-mpmath")


def image_length(cx, cy, rx, ry, t0, t1, matrix):
    """The length of the ellipse (cx + rx cos t, cy + ry sin t), t0..t1, under
    the linear part of `matrix` (a, b, c, d, e, f), by mpmath at 40 digits."""
    a, b, c, d = (mpmath.mpf(v) for v in matrix[:4])

    def speed(t):
        vx, vy = -rx * mpmath.sin(t), ry * mpmath.cos(t)
        return mpmath.hypot(a * vx + c * vy, b * vx + d * vy)

    with mpmath.workdps(40):
        return float(mpmath.quad(speed, mpmath.linspace(t0, t1, 9)))


_TURN = math.radians(30)
_SKEW = math.tan(math.radians(40))
TRANSFORMS = [
    ("translate(1 0)", (1, 0, 0, 1, 1, 0)),
    ("rotate(30 5 5)", (math.cos(_TURN), math.sin(_TURN), -math.sin(_TURN), math.cos(_TURN), 0, 0)),
    ("scale(2.5)", (2.5, 0, 0, 2.5, 0, 0)),
    ("scale(2 3)", (2, 0, 0, 3, 0, 0)),
    ("matrix(1.2 0.3 -0.5 0.8 5 7)", (1.2, 0.3, -0.5, 0.8, 5, 7)),
    ("skewX(40) scale(-1 1)", (-1, 0, _SKEW, 1, 0, 0)),
]


@pytest.mark.parametrize("transform,matrix", TRANSFORMS)
def test_transformed_arcs_measured_to_the_error_asked(transform, matrix):
    # Fault: transformed arcs were measured through their cubic pieces
    # (translate(1 0) gave 157.10166980738978 for 50 pi).
    cases = [
        # (element, centre and radii, angles): each drawn once
        ('<path d="M0 0 A50 50 0 0 1 100 0"/>', (50, 0, 50, 50), (math.pi, 2 * math.pi)),
        ('<path d="M0 0 A50 20 0 0 1 100 0"/>', (50, 0, 50, 20), (math.pi, 2 * math.pi)),
        ('<circle cx="3" cy="4" r="10"/>', (3, 4, 10, 10), (0, 2 * math.pi)),
        ('<ellipse cx="3" cy="4" rx="30" ry="7"/>', (3, 4, 30, 7), (0, 2 * math.pi)),
    ]
    for element, (cx, cy, rx, ry), (t0, t1) in cases:
        svg = '<svg xmlns="http://www.w3.org/2000/svg"><g transform="%s">%s</g></svg>' % (transform, element)
        reference = image_length(cx, cy, rx, ry, t0, t1, matrix)
        for error in (1e-9, 1e-4):
            report = json.loads(_krelo.svg_metrics_json(svg, None, error))
            assert report["length"] == pytest.approx(reference, abs=error, rel=0), (svg, error)
    a, b, c, d = matrix[:4]
    if a == d and b == -c:
        # The image of a circle is a circle: radius times angle times scale.
        svg = ('<svg xmlns="http://www.w3.org/2000/svg"><g transform="%s"><path d="M0 0 A50 50 0 0 1 100 0"/>'
               '</g></svg>' % transform)
        exact = 50 * math.pi * math.hypot(a, b)
        assert json.loads(_krelo.svg_metrics_json(svg, None, 1e-9))["length"] == pytest.approx(exact, abs=1e-9)


def test_arcs_flattened_by_a_transform_measure_their_trace():
    # Three quarters of a circle about (50, 50), seen along x: 50 out, 100 back.
    svg = ('<svg xmlns="http://www.w3.org/2000/svg"><path transform="matrix(1 0 0 0 0 0)" '
           'd="M50 0 A50 50 0 1 1 0 50"/></svg>')
    report = json.loads(_krelo.svg_metrics_json(svg, None, 1e-9))
    assert report["length"] == pytest.approx(150.0, abs=1e-9)
    assert report["bbox"]["height"] == 0.0


# --- geometry near the ends of the double range ----------------------------------------

FLAT_ARC = "M0 0 A1e20 1e40 0 0 0 -10 5"


def test_extreme_geometry_gives_sound_numbers():
    # Each of these was a wrong number (or a null) reported as success.
    assert json.loads(_krelo.path_bbox_json("M0 0 Q0 1e17 1 1", None))["y2"] == pytest.approx(5e16, rel=1e-12)
    assert json.loads(_krelo.path_bbox_json("M0 0 Q0 1e16 1 1", None))["y2"] == pytest.approx(5e15, rel=1e-12)
    # The arc's length by mpmath at 120 digits: 28.052658276722228841.
    assert _krelo.path_length(FLAT_ARC, 1e-9) == pytest.approx(28.052658276722229, rel=1e-12)
    assert _krelo.path_length("M1e308 0 C0 0 0 0 0 0", None) == pytest.approx(1e308, rel=1e-12)
    end = json.loads(_krelo.point_at_length_json("M-1e308 0 L1e308 0 L1e308 1e300", math.inf, None))
    assert end == {"x": 1e308, "y": 1e300}
    near = json.loads(_krelo.point_at_length_json("M0 0 Q1e308 1e308 1e308 0", 1.0, None))
    assert near["x"] == pytest.approx(math.sqrt(0.5), abs=0.01)
    assert near["y"] == pytest.approx(math.sqrt(0.5), abs=0.01)
    metrics = json.loads(_krelo.path_metrics_json("M0 0 L1e306 0", 3, None))
    assert metrics["length"] == 1e306 and metrics["bbox"]["x2"] == 1e306
    report = json.loads(_krelo.svg_metrics_json('<svg><path d="M0 0 L1e306 0"/></svg>', 3, None))
    assert report["length"] == 1e306
    assert report["bbox"]["x2"] == 1e306


def test_fit_covers_a_tall_curve():
    # Fault: the lost turning point made the fit write viewBox="0 0 1 1"
    # for a drawing 5e16 tall.
    fitted = _krelo.fit_viewbox_svg('<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0 Q0 1e17 1 1"/></svg>')
    box = fitted.split('viewBox="')[1].split('"')[0].split()
    assert float(box[3]) == pytest.approx(5e16, rel=1e-6)


def test_flat_arc_drawn_as_rsvg_draws_it(tmp_path):
    # Fault: path_to_cubics drew a loop 20,000 tall; the arc bends gently
    # through (-5, -10). rsvg-convert, an independent renderer, draws the arc
    # and its cubics alike.
    import subprocess
    oracles.program("rsvg-convert", "librsvg2-bin")
    Image = oracles.module("PIL.Image", "python3-pil")
    numpy = oracles.module("numpy", "python3-numpy")
    cubics = _krelo.path_to_cubics(FLAT_ARC, 6, False)
    pictures = []
    for d in (FLAT_ARC, cubics):
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="-20 -20 40 40">'
               '<path d="%s" fill="none" stroke="black" stroke-width="0.5"/></svg>' % d)
        source = tmp_path / "drawing.svg"
        source.write_text(svg)
        target = tmp_path / "drawing.png"
        subprocess.run(["rsvg-convert", "-o", str(target), str(source)], check=True)
        pictures.append(numpy.asarray(Image.open(target).convert("L"), dtype=float))
    ink = [(255 - p) > 64 for p in pictures]
    assert ink[1].sum() > 100
    assert (ink[0] != ink[1]).sum() <= 0.02 * ink[1].sum()


# --- whole drawings ---------------------------------------------------------------------

ICON_ROOT = "/usr/share/icons/breeze"
# Drawings where the two libraries measure different things are left out:
# svgelements follows <use>, leaves out the content of <defs> and of hidden
# elements, and maps the root viewBox onto width and height; the metrics
# report measures every element where it stands in user units.
SKIP_MARKERS = ("<use", "<defs", "<symbol", "<clipPath", "<mask", "<pattern", "<marker", "display",
                "visibility", "<svg", "<image", "<switch")


def comparable(path):
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    body = text[text.find(">", text.find("<svg")) + 1:]
    if any(marker in body for marker in SKIP_MARKERS):
        return False
    doc = svgelements.SVG.parse(path)
    view = doc.values.get("viewBox")
    width, height = doc.values.get("width"), doc.values.get("height")
    if view is None or width is None and height is None:
        return True
    numbers = view.replace(",", " ").split()
    return numbers[:2] == ["0", "0"] and numbers[2] == width and numbers[3] == height


def icon_sample(limit):
    files = sorted(f for f in glob.glob(ICON_ROOT + "/**/*.svg", recursive=True)
                   if os.path.isfile(f) and not os.path.islink(f))
    picked = []
    for path in files[::97]:
        if comparable(path):
            picked.append(path)
        if len(picked) == limit:
            break
    return picked


def test_icon_drawings_agree_with_svgelements():
    oracles.folder(ICON_ROOT, "breeze-icon-theme")
    sample = icon_sample(25)
    assert len(sample) >= 10
    for path in sample:
        report = json.loads(_krelo.svg_metrics_json(path, None, 1e-9))
        length, box = svgelements_length_and_box(path, 1e-12)
        # Arcs are measured along their cubic approximation, and shapes and
        # transformed paths are written with 4 decimals before they are
        # measured.
        assert report["length"] == pytest.approx(length, rel=5e-4, abs=1e-3), path
        ours = report["bbox"]
        if box is None:
            assert ours is None, path
            continue
        size = max(box[2] - box[0], box[3] - box[1])
        for mine, theirs in zip((ours["x"], ours["y"], ours["x2"], ours["y2"]), box):
            assert mine == pytest.approx(theirs, abs=3e-4 * size + 1e-4), path
