"""Measurement checked against independent libraries: Debian's svgelements
and svg.path. Lines are exact, curve lengths within the requested error,
curve boxes within 1e-9, arcs measured along their cubic approximation
(which stays within about 2e-4 of the true length); whole icon drawings
agree where both measure the same thing."""

import glob
import json
import os
import random

import pytest

import _krelo

svgelements = pytest.importorskip("svgelements")
svg_path = pytest.importorskip("svg.path")

from svgelements_oracle import svgelements_length_and_box  # noqa: E402 (needs svgelements)


def rnd_point(r, spread=100.0):
    return (r.uniform(-spread, spread), r.uniform(-spread, spread))


def coords(*points):
    return " ".join("%r %r" % p for p in points)


def random_curves(letter, count, seed):
    r = random.Random(seed)
    size = 3 if letter == "C" else 2
    return ["M%s %s%s" % (coords(rnd_point(r)), letter, coords(*[rnd_point(r) for _ in range(size)]))
            for _ in range(count)]


def test_polyline_lengths_are_exact():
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


def test_arc_lengths_follow_the_ellipse():
    r = random.Random(5)
    for _ in range(30):
        rx, ry = r.uniform(1, 80), r.uniform(1, 80)
        d = "M%s A%r %r %r %d %d %s" % (coords(rnd_point(r)), rx, ry, r.uniform(0, 360), r.randint(0, 1),
                                       r.randint(0, 1), coords(rnd_point(r)))
        # An arc is measured along its ellipse, to the error asked.
        reference = svg_path.parse_path(d).length(error=1e-12, min_depth=8)
        assert _krelo.path_length(d, 1e-9) == pytest.approx(reference, rel=1e-7), d
        assert _krelo.path_length(d, 1e-3) == pytest.approx(reference, abs=1e-3), d


def test_circle_length_within_2e_4():
    d = "M10 0 A10 10 0 0 1 -10 0 A10 10 0 0 1 10 0"
    reference = svg_path.parse_path(d).length()
    assert _krelo.path_length(d, 1e-9) == pytest.approx(reference, rel=2e-4)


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


@pytest.mark.skipif(not os.path.isdir(ICON_ROOT), reason="breeze-icon-theme is not installed")
def test_icon_drawings_agree_with_svgelements():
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
