"""Subpaths that come back to their start keep ending on it when written.

A subpath whose numbers lead back to its start exactly (read in exact
decimal arithmetic) must end on its start in what the optimizer and the path
functions write, in every command form, at every precision: a written end
one step beside the start makes the Z draw a sliver, and a stroke a notch.
The written texts are read back here in exact decimal arithmetic
(exact_path_reading), and the issue's drawings are rendered with
rsvg-convert, stroked, at their closing point.
"""

import io
import json
import random
import re
import subprocess
from decimal import Decimal

import pytest

import _krelo
import oracles
from exact_path_reading import subpaths

SVG_NS = 'xmlns="http://www.w3.org/2000/svg"'


def optimized_d(d, precision=None):
    options = None if precision is None else json.dumps({"float_precision": precision})
    out = _krelo.optimize_svg(f'<svg {SVG_NS}><path d="{d}"/></svg>', options)
    return re.search(r' d="([^"]*)"', out).group(1)


def assert_closed(text, count, context=""):
    found = subpaths(text)
    assert len(found) == count, (text, context)
    for start, _, last, _ in found:
        assert last == start, (text, context)


# Fault: the default preset wrote each of these with its last point one
# step beside its start (or, for the arcs, with the closing arc moved off
# it); the stroked drawing got a notch there. Each input closes exactly.
CLOSING_CASES = [
    # An exact circle of two half arcs: the last arc was translated with the
    # rounded start and ended at 7.2186.
    ("m7.2186588 10.767438a.8907181 .89087773 0 0 1-1.7814362 0 .8907181 .89087773 0 1 1 1.7814362 0z",
     "M7.2187 10.7674a.8907.8909 0 0 1-1.7815 0a.8907.8908 0 1 1 1.7815 0Z",
     "M7.2186588 10.767438A.8907181 .89087773 0 0 1 5.4372226 10.767438"
     "A.8907181 .89087773 0 1 1 7.2186588 10.767438Z"),
    # An exact rectangle: the float sums of 11.99995 fell on either side of
    # the tie, and the line back, written H, kept the reader's 11.9999.
    ("M23 11.99995v9.25h3v-9.25h-3z", "M23 12v9.2499h3v-9.25L23 12Z",
     "M23 11.99995V21.24995H26V11.99995H23Z"),
    # A flat ellipse of two half arcs whose chord as written is shorter than
    # its radius.
    ("M431.08812 225.05336A85.055374 3.1697657 0 1 1 260.97737 225.05336"
     "A85.055374 3.1697657 0 1 1 431.08812 225.05336z",
     "M431.0881 225.0534a85.0553 3.1697 0 1 1-170.1107 0a85.05535 3.16976 0 1 1 170.1107 0Z", None),
    # Quarters of flat ellipses ending on their start.
    ("M13.3867 40.73654L17.5687 40.5L17.5687 40.7086A4.182 .02795 0 0 0 13.3867 40.73654Z",
     "M13.3867 40.7365l4.182-.2365v.2086a4.182.02791 0 0 0-4.182.0279Z", None),
    ("M32.679 355.67515L41.679 356L41.679 354.3947A9 1.28045 0 0 0 32.679 355.67515Z",
     "M32.679 355.6751l9 .3249v-1.6053a8.9998 1.2804 0 0 0-9 1.2804Z", None),
]


@pytest.mark.parametrize("d, expected, _", CLOSING_CASES,
                         ids=["circle", "rectangle", "flat ellipse", "flat quarter", "quarter on ties"])
def test_the_default_preset_keeps_them_closed(d, expected, _):
    written = optimized_d(d)
    assert written == expected
    assert_closed(written, 1)


def test_a_stroke_shows_no_notch_where_they_close():
    np = oracles.module("numpy", "python3-numpy")
    image = oracles.module("PIL.Image", "python3-pil")
    rsvg = oracles.program("rsvg-convert", "librsvg2-bin")

    def render(d, x, y):
        # 0.24 units across 256 pixels around the closing point: a step of
        # the written precision is a tenth of a pixel, a sliver's joins
        # several pixels.
        svg = (f'<svg {SVG_NS} viewBox="{x - 0.12} {y - 0.12} 0.24 0.24" width="256" height="256">'
               f'<path d="{d}" fill="none" stroke="#000" stroke-width="0.05"/></svg>')
        png = subprocess.run([rsvg, "-f", "png"], input=svg.encode(), capture_output=True, check=True,
                             timeout=60).stdout
        return np.asarray(image.open(io.BytesIO(png)).convert("RGBA")).astype(np.int32)

    for d, _, exact in CLOSING_CASES:
        start = subpaths(d)[0][0]
        x, y = float(start[0]), float(start[1])
        before = render(exact or d, x, y)
        after = render(optimized_d(d), x, y)
        # Before the mend: 12 to 963 pixels differed.
        assert int((np.abs(before - after).max(axis=2) > 40).sum()) == 0, d


# ---- Generated subpaths ---------------------------------------------------------

def closing_path(rng, decimals, count):
    """`count` subpaths that come back exactly to their start, in random
    command forms, absolute and relative, on a grid one decimal finer than
    `decimals`, most coordinates on its rounding ties."""
    step = Decimal(1).scaleb(-(decimals + 1))

    def coordinate():
        tens = rng.randint(-2 * 10 ** (decimals + 2), 2 * 10 ** (decimals + 2))
        return (tens * 10 + (5 if rng.random() < 0.8 else rng.randint(0, 9))) * step

    def numbers(*values):
        return " ".join(str(v) for v in values)

    text = []
    after = (Decimal(0), Decimal(0))
    for _ in range(count):
        start = (coordinate(), coordinate())
        relative = rng.random() < 0.5
        text.append(("m" if relative else "M") + numbers(*(
            (start[0] - after[0], start[1] - after[1]) if relative else start)))
        current = start
        points = []
        for _ in range(rng.randint(1, 5)):
            p = [coordinate(), coordinate()]
            which = rng.randint(0, 3)
            if which == 0:
                p[1] = start[1]
            elif which == 1:
                p[0] = start[0]
            points.append(tuple(p))
        points.append(start)
        for p in points:
            rel = rng.random() < 0.5
            base = current if rel else (Decimal(0), Decimal(0))

            def at(q):
                return (q[0] - base[0], q[1] - base[1])

            form = rng.choice("LHVCSQTA")
            if form == "H" and p[1] != current[1] or form == "V" and p[0] != current[0]:
                form = "L"
            letter = form.lower() if rel else form
            if form == "H":
                text.append(letter + numbers(at(p)[0]))
            elif form == "V":
                text.append(letter + numbers(at(p)[1]))
            elif form in "CSQ":
                controls = [(coordinate(), coordinate()) for _ in range(2 if form == "C" else 1)]
                text.append(letter + numbers(*[c for q in controls + [p] for c in at(q)]))
            elif form == "A":
                half = max(abs(p[0] - current[0]), abs(p[1] - current[1])) / 2
                radii = [half if rng.random() < 0.3 else half * Decimal(rng.randint(10, 40)) / 10
                         for _ in range(2)]
                flags = [rng.randint(0, 1), rng.randint(0, 1)]
                text.append(letter + numbers(*radii, rng.choice([0, 30]), *flags, *at(p)))
            else:
                text.append(letter + numbers(*at(p)))
            current = p
        if rng.random() < 0.7:
            text.append("z")
        after = start
    return " ".join(text)


@pytest.mark.parametrize("decimals", [0, 1, 2, 3, 4, 6, 8, 10, 12])
def test_generated_subpaths_stay_closed_at_every_precision(decimals):
    rng = random.Random(390 + decimals)
    for _ in range(40):
        d = closing_path(rng, decimals, 3)
        assert_closed(d, 3)
        assert_closed(optimized_d(d, decimals), 3, d)
        assert_closed(_krelo.path_to_absolute(d, decimals), 3, d)
        assert_closed(_krelo.path_to_relative(d, decimals, minify=True), 3, d)
        path = _krelo.PathData.parse(d)
        path.optimize("safe")
        assert_closed(path.to_string(decimals, minify=True), 3, d)
        turned = _krelo.transform_path(d, [0.6, 0.8, -0.8, 0.6, 3.25, -7.5], decimals)
        assert_closed(turned, 3, d)
