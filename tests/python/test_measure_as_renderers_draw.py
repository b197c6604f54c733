"""Measurement held against what renderers draw, where Chromium and rsvg
follow one rule: the transform attribute's own grammar, a root's conditions,
CSS-wide keywords and the font shorthand, the d property, path data up to
its first error, finite numbers only, and smallness judged by the rounding
noise of the numbers.

Each case of the table is a document measured by svg_metrics_json and by
Chromium (chromium_geometry.py: the root's getBBox and each shape's
getTotalLength); boxes agree within 1e-4 of their size, lengths within 1e-4
relative (Chromium computes in single precision), and the report warns
exactly where the case says. A root's conditions are judged only where the
document is drawn on its own, so those cases compare the fitted viewBox with
the ink Chromium paints for the document shown as an image. Path data with
errors is also generated. Where Chromium and rsvg read path data apart
("10.", numbers beyond single precision), it is read as the one that draws
more, and rsvg-convert is the oracle. Arcs of the largest radii are held
against mpmath. KNOWN names the cases that differ from Chromium on purpose.
"""

import io
import json
import random
import re
import subprocess

import pytest

import oracles

oracles.program("chromium", "chromium")
RSVG = oracles.program("rsvg-convert", "librsvg2-bin")
Image = oracles.module("PIL.Image", "python3-pil")
ImageChops = oracles.module("PIL.ImageChops", "python3-pil")
mpmath = oracles.module("mpmath", "python3-mpmath")

import _krelo  # noqa: E402
from arc_reference import Arc, parse_arc_path  # noqa: E402 (needs mpmath)
from chromium_geometry import ChromiumGeometry  # noqa: E402
from chromium_render import ChromiumRender  # noqa: E402

NS = 'xmlns="http://www.w3.org/2000/svg"'
REF = '<rect x="10" y="10" width="10" height="10"/>'
EM = '<g font-size="40"><rect width="1em" height="1" %s/></g>'

# The leads of the warnings a case gives.
TRANSFORM = "Could not parse transform on <rect>: "
PATH_ERROR = "Drew <path> up to the first error of its path data: "


def document(body, attributes='width="400" height="400"'):
    return "<svg %s %s>%s</svg>" % (NS, attributes, body)


def transformed(transform):
    return '<rect x="10" y="10" width="10" height="10" transform="%s"/>' % transform


def path(d, attributes=""):
    return '<path id="p" d="%s" %s/>' % (d, attributes)


# Each case: (body, the warnings it gives, what is compared: "box" and/or
# "length" of the shape whose id is p).
TRANSFORM_ATTRIBUTE = [
    # No units in the attribute: the element is drawn untransformed.
    (transformed("translate(10px,20px)"), [TRANSFORM], "box"),
    (transformed("rotate(90deg)"), [TRANSFORM], "box"),
    (transformed("rotate(0.25turn)"), [TRANSFORM], "box"),
    (transformed("scale(200%)"), [TRANSFORM], "box"),
    (transformed("skewX(45deg)"), [TRANSFORM], "box"),
    (transformed("matrix(1 0 0 1 10px 0)"), [TRANSFORM], "box"),
    (transformed("translate(1.)"), [TRANSFORM], "box"),
    ('<g transform="scale(2)">%s</g>' % transformed("translate(5px)"), [TRANSFORM], "box"),
    # Every function closed, nothing after the last, one comma at most.
    (transformed("translate(10,20"), [TRANSFORM], "box"),
    (transformed("translate(10 20) x"), [TRANSFORM], "box"),
    (transformed("translate(10 20),"), [TRANSFORM], "box"),
    (transformed("translate(10,,20)"), [TRANSFORM], "box"),
    (transformed("TRANSLATE(5)"), [TRANSFORM], "box"),
    # Numbers within single precision.
    (transformed("scale(1e39)"), [TRANSFORM], "box"),
    (transformed("scale(1e308)"), [TRANSFORM], "box"),
    # What the grammar takes.
    (transformed("translate(10 20),scale(2)"), [], "box"),
    (transformed(" translate( 10 , 20 ) scale( 2 ) "), [], "box"),
    (transformed("translate(5)scale(2)"), [], "box"),
    (transformed("translate (5)"), [], "box"),
    (transformed("translate(.5e1)"), [], "box"),
    (transformed("rotate(90 15 15)"), [], "box"),
]

FONT_SIZES = [
    # CSS-wide keywords give a size; revert-layer rolls back to the attribute.
    (EM % 'style="font:inherit"', [], "box"),
    (EM % 'style="font:unset"', [], "box"),
    (EM % 'style="font:revert"', [], "box"),
    (EM % 'style="font:initial"', [], "box"),
    (EM % 'style="font:INHERIT !important"', [], "box"),
    (EM % 'font-size="20" style="font-size:revert-layer"', [], "box"),
    (EM % 'font-size="20" style="font:revert-layer"', [], "box"),
    (EM % 'font-size="20" style="font-size:revert"', [], "box"),
    ('<g style="font-size:30px"><rect font-size="20" width="1em" height="1" style="font:unset"/></g>', [], "box"),
    (EM % 'font-size="math"', [], "box"),
    (EM % 'style="font-size:math"', [], "box"),
    (EM % 'style="font:math serif"', [], "box"),
    (EM % 'style="font:-webkit-xxx-large serif"', [], "box"),
    # The font shorthand by its grammar: each part before the size once.
    (EM % 'style="font:bold bold 20px serif"', [], "box"),
    (EM % 'style="font:20px serif bold"', [], "box"),
    (EM % 'style="font:italic italic 20px serif"', [], "box"),
    (EM % 'style="font:bold 700 20px serif"', [], "box"),
    (EM % 'style="font:small-caps small-caps 20px serif"', [], "box"),
    (EM % 'style="font:condensed expanded 20px serif"', [], "box"),
    (EM % 'style="font:normal normal normal normal 20px serif"', [], "box"),
    (EM % 'style="font:normal normal normal normal normal 20px serif"', [], "box"),
    (EM % 'style="font:normal normal normal bold 20px serif"', [], "box"),
    (EM % 'style="font:italic bold small-caps condensed 20px serif"', [], "box"),
    (EM % 'style="font:12 20px serif"', [], "box"),
    (EM % 'style="font:12 12 20px serif"', [], "box"),
    (EM % 'style="font:1001 20px serif"', [], "box"),
    (EM % 'style="font:0 20px serif"', [], "box"),
    (EM % 'style="font:0.5 20px serif"', [], "box"),
    (EM % 'style="font:oblique 10deg 20px serif"', [], "box"),
    (EM % 'style="font:oblique 100deg 20px serif"', [], "box"),
    (EM % 'style="font:oblique 0 20px serif"', [], "box"),
    (EM % 'style="font:oblique 10 20px serif"', [], "box"),
    # A size needs its unit (0 aside).
    (EM % 'style="font:20 serif"', [], "box"),
    (EM % 'style="font:100 serif"', [], "box"),
    (EM % 'style="font:0 serif"', [], "box"),
    # Family names: no generic family at the head of several words, no
    # CSS-wide keyword or "default" alone.
    (EM % 'style="font:20px Arial bold"', [], "box"),
    (EM % 'style="font:20px bold serif"', [], "box"),
    (EM % 'style="font:20px sans-serif serif"', [], "box"),
    (EM % 'style="font:20px Serif Bold"', [], "box"),
    (EM % 'style="font:20px system-ui x"', [], "box"),
    (EM % 'style="font:20px math x"', [], "box"),
    (EM % 'style="font:20px emoji x"', [], "box"),
    (EM % 'style="font:20px x, serif bold"', [], "box"),
    (EM % 'style="font:20px initial x"', [], "box"),
    (EM % 'style="font:20px inherit"', [], "box"),
    (EM % 'style="font:20px default"', [], "box"),
]

CSS_WIDE_KEYWORDS = [
    ('<rect width="10" height="10" transform="scale(2)" style="transform:initial"/>', [], "box"),
    ('<rect width="10" height="10" transform="scale(2)" style="transform:unset"/>', [], "box"),
    ('<rect width="10" height="10" transform="scale(2)" style="transform:revert"/>', [], "box"),
    ('<rect width="10" height="10" transform="scale(2)" style="transform:revert-layer"/>', [], "box"),
    ('<rect width="10" height="10" style="translate:20px 0;translate:initial"/>', [], "box"),
    ('<rect width="10" height="10" transform-origin="5 5" transform="rotate(45)" style="transform-origin:initial"/>',
     [], "box"),
    ('<rect width="10" height="10" transform-origin="5 5" transform="rotate(45)" style="transform-origin:unset"/>',
     [], "box"),
    ('<rect width="10" height="10" transform-origin="5 5" transform="rotate(45)" style="transform-origin:revert"/>',
     [], "box"),
    ('<rect width="10" height="10" x="5" style="x:initial"/>', [], "box"),
    ('<rect width="10" height="10" x="5" style="x:revert-layer"/>', [], "box"),
    ('<rect width="10" height="10" display="none" style="display:initial"/><rect x="50" width="5" height="5"/>',
     [], "box"),
]

D_PROPERTY = [
    ("<path id=\"p\" style=\"d:path('M0 0L10 10')\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path('M0 0L10 10')\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"D:PATH('M0 0L10 10')\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path(&quot;M0 0L10 10&quot;)\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path( 'M0 0L10 10' )\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path('M0 0L10 10'\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path('M0 0L10 10') !important;d:path('M0 0L3 3')\" d=\"M0 0L5 5\"/>", [],
     "box length"),
    ("<path id=\"p\" style=\"d:path('M0 0L10 10');d:bogus\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path('m0 0 l10 10')\" transform=\"translate(5 5)\"/>", [], "box length"),
    # What CSS drops leaves the attribute.
    ("<path id=\"p\" style=\"d:path('M0 0L10 10 X')\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path('M0 0L10 10 L20')\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path(evenodd,'M0 0L10 10')\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:path('M0 0L10 10') path('M0 0 L2 2')\" d=\"M0 0L5 5\"/>", [], "box length"),
    ("<path id=\"p\" style=\"d:bogus\" d=\"M0 0L5 5\"/>", [], "box length"),
    # Nothing drawn.
    ('<path style="d:none" d="M0 0L5 5"/>' + REF, [], "box"),
    ("<path style=\"d:path('')\" d=\"M0 0L5 5\"/>" + REF, [], "box"),
    ('<path style="d:initial" d="M0 0L5 5"/>' + REF, [], "box"),
    ('<path style="d:unset" d="M0 0L5 5"/>' + REF, [], "box"),
    ('<path style="d:revert" d="M0 0L5 5"/>' + REF, [], "box"),
    ("<path style=\"d:path('M0 0L10 10');display:none\" d=\"M0 0L5 5\"/>" + REF, [], "box"),
    # Only a path draws it.
    ("<rect id=\"p\" width=\"5\" height=\"5\" style=\"d:path('M0 0L10 10')\"/>", [], "box length"),
]

PATH_DATA_ERRORS = [
    (path("M0 0 L10 0 L10 10 X 100 100"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 L100"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 100 100 5"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 # L100 100"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 Z 100 100"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 Z,L10 10"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L,10 10"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10,,20 20"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 ,, 20 20"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10&#160;10"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 A 5 5 0 2 1 100 100"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 A 5 5 0 1,,1 10 10"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 A5 5 0 1.0 1 10 10"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 A5 5 0 +1 1 10 10"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 C1 1 2 2 3 3 4"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 Q1 1 2 2 3"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 T5 5 6"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 S1 1 2 2 3"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 H10 V10 H20e"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 M"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 M5"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 M50 50 X"), [PATH_ERROR], "box length"),
    # Numbers: "e" begins an exponent unless it ends the text or "x" or "m"
    # follows; a value no double holds.
    (path("M0 0 L10 0 L10 10.5.5"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 1e"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 1e+"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 1em"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 1ex 5"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 1e-1x"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 1ez"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10e5e"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10E+1x"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 -"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L10 10 L0x5 5"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L1e400 10"), [PATH_ERROR], "box length"),
    (path("M0 0 L10 0 L1e-400 10"), [], "box length"),
    (path("M0 0 L10 0 L10e37 10"), [], "length"),
    # The first command must be a moveto, after blanks only.
    (path("L10 10 L20 20") + REF, [PATH_ERROR], "box"),
    (path(",M0 0 L10 10") + REF, [PATH_ERROR], "box"),
    (path("&#160;M0 0 L10 10") + REF, [PATH_ERROR], "box"),
    (path("m,0 0 l10 10") + REF, [PATH_ERROR], "box"),
    (path("M 10 10 X") + REF, [PATH_ERROR], "box"),
    # Under a transform: the part drawn is placed.
    (path("M0 0 L10 0 L10 10 L 50 50 X", 'transform="scale(2)"'), [PATH_ERROR], "box"),
    # What the grammar takes.
    (path("M0 0 L10 0 L10 10, L20 20"), [], "box length"),
    (path("M0 0 L10 0 L10 10 , 20 20"), [], "box length"),
    (path("M0 0 L10 0 A5,5,0,1,1,10,10"), [], "length"),
    (path("M0 0 L10 0 A5 5 0 1110 10"), [], "length"),
    (path("M0 0 L10 0 Z&#9;L10 10"), [], "box length"),
    (path(" M0 0 L10 10 &#10;"), [], "box length"),
]

FINITE_NUMBERS = [
    # An arc whose radii reach the largest doubles: its length is 3.
    (path("M0 0 A1e30 1e38 0 0 0 0 -3"), [], "length"),
]

SMALLNESS = [
    # A piece more than four rounding steps of its coordinates long counts.
    (path("M1e14 0 l0 2"), [], "box length"),
    (path("M1e14 0 l0 0.08"), [], "box length"),
    (path("M1e9 0 l0 1e-6"), [], "box length"),
    (path("M1e12 0 l0 0.001"), [], "box length"),
    (path("M1e20 0 L1e20 1e7"), [], "length"),
]

# Cases that differ from Chromium on purpose: what the system does, and why.
KNOWN = {
    '<rect width="4" height="4" style="scale:1e308 100"/>' + REF:
        "left out with a warning: no finite number holds it (Chromium clamps it to single precision's range)",
    '<rect width="4" height="4" style="translate:1e999px"/>' + REF:
        "left out with a warning: no finite number holds it (Chromium clamps it)",
    '<rect width="1e300" height="4" transform="scale(1e30)"/>' + REF:
        "left out with a warning: no finite number holds it (Chromium clamps it)",
    '<g style="x:30px"><rect width="10" height="10" x="5" style="x:inherit"/></g>' + REF:
        "inherit of a value not handed down: warned and left out",
    '<g style="width:30px"><rect width="10" height="10" style="width:inherit"/></g>' + REF:
        "inherit of a value not handed down: warned and left out",
    '<g style="translate:20px 0"><rect width="10" height="10" style="translate:inherit"/></g>' + REF:
        "inherit of a value not handed down: warned and left out",
    "<g style=\"d:path('M0 0L30 30')\"><path d=\"M0 0L5 5\" style=\"d:inherit\"/></g>" + REF:
        "inherit of a value not handed down: warned and left out",
    path("M1e14 0 l0 0.0625"):
        "four rounding steps of 1e14 long (1/64 each): within the numbers' own noise, no segment",
}
# Where the renderers part, path data is read as the one that draws more
# (test_path_data_as_rsvg_draws_it holds these against rsvg): Chromium
# stops at a number with a point and no digit after it, which SVG 1.1's
# grammar and rsvg take, and at one beyond single precision.
CHROMIUM_STOPS = [
    path("M0 0 L10 0 L10. 10"),
    path("M0 0 L10 0 L1.e1 10"),
    path("M0 0 L10 0 L10 10."),
    path("M0 0 L10 0 L3.5e38 10"),
    path("M0 0 L10 0 L1e39 10"),
    path("M0 0 L10 0 L0e39 10"),
    path("M0 0 L10 0 L0.00001e40 10"),
]
for body in CHROMIUM_STOPS:
    KNOWN[body] = "read as rsvg reads it; Chromium stops before the number"

TABLE = (TRANSFORM_ATTRIBUTE + FONT_SIZES + CSS_WIDE_KEYWORDS + D_PROPERTY + PATH_DATA_ERRORS + FINITE_NUMBERS
         + SMALLNESS)


# ---- generated path data with errors --------------------------------------------------------

def number_text(r, value):
    text = repr(round(value, r.choice([0, 1, 3])))
    text = text[:-2] if text.endswith(".0") and r.random() < 0.7 else text
    if r.random() < 0.1:
        text = text.replace("0.", ".", 1) if text.startswith("0.") else text
    if r.random() < 0.1:
        text = "%se%d" % (repr(value / 10), 1)
    return text


def generated_paths(count=200, seed=44):
    """Path data of lines and curves (no arcs: Chromium draws them in single
    precision) with blanks and commas varied, cut by an error at a random
    place, or left whole. A closepath only follows a drawn piece and no
    moveto follows it: Chromium counts a subpath that stays on one point
    (README), so none is made but the first moveto before an error."""
    r = random.Random(seed)
    sizes = {"L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2}
    faults = ["#", ",,", "L,", "X", ".", "e", "+", "1e+", "&#160;", "0x", "2e-", "Z 5", "1e400"]
    texts = []
    for _ in range(count):
        words = ["M", number_text(r, r.uniform(-50, 50)), number_text(r, r.uniform(-50, 50))]
        for step in range(r.randint(1, 8)):
            letter = r.choice("LHVCSQTZ" if step else "LHVCSQT")
            letter = letter.lower() if r.random() < 0.5 else letter
            words.append(letter)
            if letter in "Zz":
                continue
            for _ in range(sizes[letter.upper()] * r.randint(1, 2)):
                words.append(number_text(r, r.uniform(-60, 60)))
        if r.random() < 0.85:
            words.insert(r.randint(3, len(words)), r.choice(faults))
        text = ""
        for word in words:
            separator = r.choice([" ", " ", ",", " , ", "&#9;", "&#10;", ""])
            if not separator and word[0] in "0123456789.":
                separator = " "  # no number runs into the one before
            text = text + separator + word if text else word
        texts.append(text)
    return texts


# ---- the oracle, once per module ------------------------------------------------------------

@pytest.fixture(scope="module")
def chromium_readings():
    documents = [body for body, _, _ in TABLE] + list(KNOWN) + [path(d) for d in generated_paths()]
    with ChromiumGeometry() as chromium:
        readings = chromium.measure([document(body) for body in documents])
    return dict(zip(documents, readings))


def report_of(body):
    return json.loads(_krelo.svg_metrics_json(document(body), None, 1e-9))


def box_list(box):
    return None if box is None else [box["x"], box["y"], box["x2"], box["y2"]]


def boxes_agree(a, b, tolerance=1e-4):
    if a is None or b is None:
        return a is None and b is None
    size = max(1.0, b[2] - b[0], b[3] - b[1])
    return all(abs(x - y) <= tolerance * max(size, abs(x), abs(y)) for x, y in zip(a, b))


def shape_length(reading, shape_id="p"):
    for shape in reading["shapes"]:
        if shape["id"] == shape_id:
            return shape["length"] if shape["drawn"] else 0.0
    return None


def our_length(report, shape_id="p"):
    lengths = [p["length"] for p in report["paths"] if p["id"] == shape_id]
    return lengths[0] if lengths else 0.0


@pytest.mark.parametrize("body,warnings,compared", TABLE, ids=[case[0][:80] for case in TABLE])
def test_measurement_agrees_with_chromium(chromium_readings, body, warnings, compared):
    reading = chromium_readings[body]
    assert "error" not in reading, reading
    report = report_of(body)
    assert len(report["warnings"]) == len(warnings), report["warnings"]
    for warning, lead in zip(report["warnings"], warnings):
        assert warning.startswith(lead), report["warnings"]
    if "box" in compared:
        assert boxes_agree(box_list(report["bbox"]), reading["box"]), (box_list(report["bbox"]), reading["box"])
    if "length" in compared:
        theirs = shape_length(reading)
        assert our_length(report) == pytest.approx(theirs, rel=1e-4, abs=1e-12), (our_length(report), theirs)


@pytest.mark.parametrize("body", list(KNOWN), ids=[body[:80] for body in KNOWN])
def test_known_differences_are_as_named(chromium_readings, body):
    report = report_of(body)
    if "warned" in KNOWN[body] or "warning" in KNOWN[body]:
        assert report["warnings"], body
    theirs = shape_length(chromium_readings[body])
    differs = not boxes_agree(box_list(report["bbox"]), chromium_readings[body]["box"]) or (
        theirs is not None and our_length(report) != pytest.approx(theirs, rel=1e-4))
    assert differs, body


def is_point(box):
    return box is not None and box[0] == box[2] and box[1] == box[3]


def test_generated_path_data_is_drawn_up_to_its_first_error(chromium_readings):
    disagree = []
    for d in generated_paths():
        body = path(d)
        reading = chromium_readings[body]
        report = report_of(body)
        ours, theirs = our_length(report), shape_length(reading)
        box = box_list(report["bbox"])
        # A path that is one point (nothing drawn before the error but its
        # moveto): Chromium's box is the point, ours none (README).
        same_box = boxes_agree(box, reading["box"]) or (box is None and is_point(reading["box"]))
        if not same_box or ours != pytest.approx(theirs, rel=1e-4, abs=1e-9):
            disagree.append((d, box, reading["box"], ours, theirs))
    assert not disagree, "%d of %d disagree, first: %r" % (len(disagree), len(generated_paths()), disagree[:3])


def rsvg_pixels(d):
    """rsvg's drawing of the path data, stroked, around the origin."""
    svg = ('<svg %s width="240" height="240" viewBox="-60 -60 120 120"><path d="%s" fill="none" stroke="#000" '
           'stroke-width="0.7"/></svg>' % (NS, d))
    png = subprocess.run([RSVG, "-f", "png"], input=svg.encode(), capture_output=True, check=True, timeout=60).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def test_path_data_as_rsvg_draws_it():
    """The part measured (the report's d) draws what rsvg draws of the whole
    text: where Chromium stops earlier, and on every case of the table."""
    cases = [body.split(' d="', 1)[1].split('"', 1)[0] for body in CHROMIUM_STOPS]
    cases += [body.split(' d="', 1)[1].split('"', 1)[0] for body, _, _ in PATH_DATA_ERRORS
              if ' d="' in body and "&#" not in body and "transform" not in body]
    # rsvg stops before a number that an "e" without digits ends, where
    # Chromium takes the number (read as Chromium does: it draws more).
    # A number no double holds: rsvg draws towards infinity, clamped;
    # measurement stops there, as Chromium does.
    cases = [d for d in cases if not re.search(r"\d[eE](?![0-9+-])", d) and "e400" not in d]
    assert len(cases) > 40
    differ = []
    for d in cases:
        report = report_of(path(d))
        drawn = report["paths"][0]["d"] if report["paths"] else ""
        if ImageChops.difference(rsvg_pixels(d), rsvg_pixels(drawn)).getbbox() is not None:
            differ.append((d, drawn))
    assert not differ, differ


# ---- a root's conditions, by the ink of the document drawn on its own -----------------------

ROOTS = [
    ('systemLanguage="fr"', REF),
    ('requiredExtensions=""', REF),
    ('systemLanguage=""', REF + '<rect x="50" y="60" width="5" height="5"/>'),
    ('requiredExtensions="http://x"', REF + '<g systemLanguage="fr"><rect x="70" y="70" width="9" height="9"/></g>'),
]


def ink_box(image):
    """The box of the dark pixels of an image, as [x, y, x2, y2], or None."""
    box = image.convert("L").point(lambda v: 255 if v < 128 else 0).getbbox()
    return list(box) if box else None


def test_a_roots_conditions_hide_nothing():
    documents = [document(body, 'width="100" height="100" ' + attributes) for attributes, body in ROOTS]
    with ChromiumRender((100, 100)) as chromium:
        inks = [ink_box(image) for image in chromium.render(documents)]
    for text, ink in zip(documents, inks):
        fitted = _krelo.fit_viewbox_svg(text)
        x, y, width, height = (float(v) for v in fitted.split('viewBox="')[1].split('"')[0].split())
        assert ink is not None, text
        assert [x, y, x + width, y + height] == ink, (fitted, ink)


# ---- mpmath -------------------------------------------------------------------------------------

@pytest.mark.parametrize("d", ["M0 0 A1e300 1e308 0 0 0 0 -3", "M0 0 A1e308 1e308 0 0 0 0 -3",
                               "M0 0 A1 1e308 0 0 0 0 -3"])
def test_arcs_of_huge_radii_have_their_finite_length(d):
    # Before: inf (the rule's weighted speeds overflowed before the step
    # scaled them).
    reference = Arc(*parse_arc_path(d))
    assert _krelo.path_length(d, None) == pytest.approx(float(reference.length()), rel=1e-12)
    box = json.loads(_krelo.path_bbox_json(d, None))
    assert box_list(box) == pytest.approx([float(v) for v in reference.box()], abs=1e-12)


def test_points_along_a_circle_of_the_largest_radius():
    # Before: null (twice the radius overflowed while the point was found).
    d = "M0 0 A1e308 1e308 45 0 0 1e308 -1e308"
    reference = Arc(*parse_arc_path(d))
    total = reference.length()
    for distance in (1e300, 1e308, 1.5e308):
        with mpmath.workdps(60):
            x, y = reference.point(reference.t1 + reference.delta * (mpmath.mpf(distance) / total))
        point = json.loads(_krelo.point_at_length_json(d, distance, None))
        assert [point["x"], point["y"]] == pytest.approx([float(x), float(y)], abs=1e-12 * 1e308), distance
