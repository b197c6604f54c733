"""A viewBox fitted to the content keeps everything the drawing shows.

Each fixture is rendered with rsvg-convert at its own viewBox and at the
fitted one, both at the same pixels per user unit, and the ink (the sum of
alpha) is compared: cropping empty space costs none, cutting content off
does. The fixtures are lengths with units and percentages, content drawn by
`use` and nested viewports, and content that is never drawn (which must
not widen the box).
Percentages are of the viewBox, so a fitted drawing keeps them only where
the fit leaves the viewBox as it was (the full-page background).
"""

import io
import re
import subprocess

import pytest

import _krelo
import oracles

np = oracles.module("numpy", "python3-numpy")
Image = oracles.module("PIL.Image", "python3-pil")

RSVG = oracles.program("rsvg-convert", "librsvg2-bin")

HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'viewBox="0 0 400 200">')
PIXELS_PER_UNIT = 1.0


def viewbox(svg_text):
    return [float(n) for n in re.search(r'viewBox="([^"]*)"', svg_text).group(1).split()]


def ink(svg_text):
    """The sum of alpha of the drawing rendered at its viewBox, 1 pixel per unit."""
    box = viewbox(svg_text)
    width, height = (max(1, round(side * PIXELS_PER_UNIT)) for side in box[2:])
    png = subprocess.run([RSVG, "-w", str(width), "-h", str(height), "-f", "png"], input=svg_text.encode("utf-8"),
                         capture_output=True, check=True, timeout=60).stdout
    return int(np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))[..., 3].astype(np.int64).sum())


@pytest.mark.parametrize("body", [
    '<rect width="100%" height="100%" fill="#ccc"/><circle cx="20" cy="20" r="10"/>',
    '<rect x="1cm" y="20" width="50mm" height="1in"/>',
    '<line x1="10" y1="10" x2="3in" y2="10" stroke="#000" stroke-width="4"/>',
    '<g font-size="20"><rect x="2em" y="1em" width="5em" height="2ex"/></g>',
    '<defs><path id="p" d="M0 0H80V10H0Z"/></defs><use href="#p" x="100" y="50"/>',
    '<defs><path id="p" d="M0 0H80V10H0Z"/></defs><use xlink:href="#p" transform="translate(10 20)" x="200"/>',
    '<symbol id="s" viewBox="0 0 10 10"><circle cx="5" cy="5" r="5"/></symbol>'
    '<use href="#s" x="250" y="20" width="100" height="100"/>',
    '<defs><rect id="r" width="30" height="30"/><use id="u" href="#r" x="40"/></defs><use href="#u" x="200" y="100"/>',
    '<svg x="50" y="50" width="20" height="20" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>',
    '<svg x="300" y="20" width="60" height="30" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMid meet">'
    '<circle cx="5" cy="5" r="5"/></svg>',
    '<defs><svg id="s" x="5" width="20" height="20" viewBox="0 0 10 10"><rect width="10" height="10"/></svg></defs>'
    '<use href="#s" x="100" y="40"/>',
], ids=["full-page", "cm-mm-in", "line-in-inches", "em-ex", "use-x", "use-transform", "symbol-viewbox",
        "nested-use", "nested-svg", "nested-svg-aspect", "use-of-svg"])
def test_fit_keeps_the_ink(body):
    svg = HEAD + body + "</svg>"
    fitted = _krelo.fit_viewbox_svg(svg)
    before, after = ink(svg), ink(fitted)
    assert before > 0
    assert after >= 0.99 * before, (viewbox(fitted), before, after)


@pytest.mark.parametrize("hidden", [
    '<defs><rect width="400" height="200"/></defs>',
    '<clipPath id="c"><rect width="400" height="200"/></clipPath>',
    '<mask id="m"><rect width="400" height="200" fill="#fff"/></mask>',
    '<symbol id="s"><rect width="400" height="200"/></symbol>',
    '<g display="none"><rect width="400" height="200"/></g>',
    '<rect width="400" height="200" style="display:none"/>',
    '<flowRoot><flowRegion><rect width="400" height="200"/></flowRegion><flowPara>text</flowPara></flowRoot>',
    '<unknown><rect width="400" height="200"/></unknown>',
    '<text><rect width="400" height="200"/></text>',
    '<switch><rect width="400" height="200" systemLanguage="xx"/><g/><rect width="400" height="200"/></switch>',
])
def test_fit_leaves_out_what_is_never_drawn(hidden):
    svg = HEAD + hidden + '<rect x="100" y="50" width="20" height="10"/></svg>'
    assert viewbox(_krelo.fit_viewbox_svg(svg)) == [100, 50, 20, 10]
