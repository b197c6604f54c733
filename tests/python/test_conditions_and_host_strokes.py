"""What a browser draws, held against measurement and the optimizer: the
conditions of any element and the choice of a switch, a used symbol's x and
y, and strokes whose width is in the host's pixels.

Headless Chromium is the reader: its getBBox of each document
(chromium_geometry.py) for the boxes, and its rendering of the fitted
document for non-scaling strokes. The optimizer's default preset must leave
what a switch draws as it was, rendered by Chromium and by rsvg-convert.
"""

import base64
import io
import json
import subprocess

import pytest

import _krelo
import oracles

oracles.program("chromium", "chromium")
RSVG = oracles.program("rsvg-convert", "librsvg2-bin")
np = oracles.module("numpy", "python3-numpy")
Image = oracles.module("PIL.Image", "python3-pil")

from chromium_geometry import ChromiumGeometry  # noqa: E402
from headless_chromium import Chromium, Recorder  # noqa: E402

SVG = 'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
REF = '<rect x="10" y="10" width="10" height="10"/>'


def far(attributes=""):
    return '<rect %s x="300" y="300" width="20" height="20"/>' % attributes


def document(body, attributes=""):
    return "<svg %s %s>%s</svg>" % (SVG, attributes, body)


SIZE = 'width="400" height="400"'

# Documents whose drawn box follows the conditions of their elements, the
# choice of a switch or where a symbol is placed.
DRAWN = {
    # Conditions on any element, not only in a switch.
    "language-fails": REF + far('systemLanguage="fr"'),
    "language-holds": REF + far('systemLanguage="de, en-GB"'),
    "language-not-a-tag": REF + far('systemLanguage="fr en"'),
    "language-empty": REF + far('systemLanguage=""'),
    "language-nbsp": REF + far('systemLanguage="&#160;en"'),
    "language-tab": REF + far('systemLanguage="&#9;en"'),
    "extension-group": REF + '<g requiredExtensions="http://x">%s</g>' % far(),
    "extension-empty": REF + far('requiredExtensions=""'),
    "extension-xhtml": REF + far('requiredExtensions="http://www.w3.org/1999/xhtml"'),
    "extension-list": REF + far('requiredExtensions="http://www.w3.org/1999/xhtml http://www.w3.org/1998/Math/MathML"'),
    "extension-comma": REF + far('requiredExtensions="http://www.w3.org/1999/xhtml,http://www.w3.org/1998/Math/MathML"'),
    "features-ignored": REF + far('requiredFeatures="http://x"'),
    "link": REF + '<a systemLanguage="fr">%s</a>' % far(),
    "nested-svg": REF + '<svg systemLanguage="fr">%s</svg>' % far(),
    "use": REF + '<defs>%s</defs><use href="#r" systemLanguage="fr"/>' % far('id="r"'),
    "use-target": REF + '<defs>%s</defs><use href="#r"/>' % far('id="r" systemLanguage="fr"'),
    "use-target-ancestor": REF + '<g systemLanguage="fr">%s</g><use href="#r" x="10"/>' % far('id="r"'),
    "use-symbol": REF + '<symbol id="s" systemLanguage="fr">%s</symbol><use href="#s"/>' % far(),
    # A switch chooses among its SVG children only.
    "switch-foreign-first": REF + '<switch><x:foo xmlns:x="urn:x"/>%s</switch>' % far(),
    "switch-xhtml-first": REF + '<switch><p xmlns="http://www.w3.org/1999/xhtml"/>%s</switch>' % far(),
    "switch-no-namespace-first": REF + '<switch><foo xmlns=""/>%s</switch>' % far(),
    "switch-unknown-first": REF + '<switch><foo/>%s</switch>' % far(),
    "switch-desc-first": REF + '<switch><desc/>%s</switch>' % far(),
    "switch-hidden-first": REF + '<switch><rect display="none" width="5" height="5"/>%s</switch>' % far(),
    "switch-failing-first": REF + '<switch><rect requiredExtensions="" width="5" height="5"/>%s</switch>' % far(),
    "switch-features-first": REF + '<switch><rect requiredFeatures="http://x" width="5" height="5"/>%s</switch>' % far(),
    "switch-use-chosen": REF + '<defs>%s</defs><switch><use href="#r"/><rect width="1" height="1"/></switch>'
    % far('id="r" systemLanguage="fr"'),
    # A used symbol's own x and y, after the use's.
    "symbol-x-y": '<symbol id="s" x="50" y="60">%s</symbol><use href="#s" x="5" y="7"/>' % REF,
    "symbol-percent": '<symbol id="s" x="10%%" y="25%%">%s</symbol><use href="#s"/>' % REF,
    "symbol-em": '<symbol id="s" x="1em" y="2em" style="font-size:10px">%s</symbol><use href="#s"/>' % REF,
    "symbol-viewbox": '<symbol id="s" x="50" y="60" viewBox="0 0 10 10">%s</symbol>'
    '<use href="#s" width="40" height="40"/>' % REF,
    # Hidden geometry is counted, as getBBox counts it.
    "visibility-hidden": REF + far('visibility="hidden"'),
}


def measured_box(svg):
    box = json.loads(_krelo.svg_metrics_json(svg, None, 1e-9))["bbox"]
    return None if box is None else [box["x"], box["y"], box["x2"], box["y2"]]


@pytest.fixture(scope="module")
def chromium_boxes():
    names = list(DRAWN)
    with ChromiumGeometry() as chromium:
        readings = chromium.measure([document(DRAWN[name], SIZE) for name in names])
    return dict(zip(names, readings))


@pytest.mark.parametrize("name", list(DRAWN))
def test_the_drawn_box_is_chromiums(name, chromium_boxes):
    reading = chromium_boxes[name]
    assert "error" not in reading, reading
    measured = measured_box(document(DRAWN[name], SIZE))
    if reading["box"] is None:
        assert measured is None
    else:
        assert measured == pytest.approx(reading["box"], abs=1e-4), (measured, reading["box"])




# ---- strokes in host pixels ------------------------------------------------------

def chromium_ink(svg_texts, size):
    """The box of the pixels Chromium paints for each document shown on its
    own in a page of `size`, as (left, top, right, bottom), or None."""
    recorder = Recorder()
    browser = Chromium()
    boxes = []
    try:
        session = browser.new_tab(*size)
        for index, text in enumerate(svg_texts):
            recorder.pages["/d%d.svg" % index] = ("image/svg+xml", text)
            browser.navigate([(session, recorder.origin() + "/d%d.svg" % index)])
            shot = browser.send("Page.captureScreenshot", {"format": "png"}, session)
            gray = np.asarray(Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("L"))
            rows = np.where((gray < 250).any(axis=1))[0]
            columns = np.where((gray < 250).any(axis=0))[0]
            boxes.append(None if rows.size == 0 else (columns[0], rows[0], columns[-1] + 1, rows[-1] + 1))
    finally:
        browser.close()
        recorder.close()
    return boxes


SQUARE = ('<rect x="100" y="100" width="1000" height="1000" fill="none" stroke="#000" stroke-width="8" '
          'vector-effect="non-scaling-stroke"/>')
LINES = ('<path d="M100 200H1000M300 100V1100" stroke="#000" stroke-width="12" stroke-linecap="round" '
         'style="vector-effect:non-scaling-stroke"/>')

# Fitted at 400 × 400 pixels: the stroke must reach each edge of the picture
# and not be cut (one pixel of antialiasing either way).
HOST_STROKES = {
    "scaled-down": '<g transform="scale(0.1)">%s</g>' % SQUARE,
    "scaled-up": '<g transform="scale(10)"><rect x="1" y="1" width="10" height="10" fill="none" stroke="#000" '
                 'stroke-width="8" vector-effect="non-scaling-stroke"/></g>',
    "skewed": '<g transform="skewX(30) scale(0.2)">%s</g>' % LINES,
    "beside-scaling-strokes": '<g transform="scale(0.1)">%s</g>'
                              '<path d="M0 60H5" stroke="#000" stroke-width="2" stroke-linecap="round"/>' % SQUARE,
}


@pytest.mark.parametrize("size", [(400, 400), (400, 200)])
def test_the_fit_reaches_the_edges_of_host_strokes(size):
    names = list(HOST_STROKES)
    attributes = 'width="%d" height="%d"' % size
    fitted = [_krelo.fit_viewbox_svg(document(HOST_STROKES[name], attributes)) for name in names]
    # A white page: the fitted drawing on its own, the page's background white.
    inks = chromium_ink(fitted, size)
    for name, text, ink in zip(names, fitted, inks):
        assert ink is not None, name
        left, top, right, bottom = ink
        # The drawing is centred on the narrower side: only the longer axis
        # is filled from edge to edge.
        width, height = size
        box = [float(n) for n in text.split('viewBox="')[1].split('"')[0].split()]
        scale = min(width / box[2], height / box[3])
        x0 = (width - box[2] * scale) / 2
        y0 = (height - box[3] * scale) / 2
        assert left >= x0 - 1 and top >= y0 - 1 and right <= width - x0 + 1 and bottom <= height - y0 + 1, (name, ink)
        assert left <= x0 + 1 and top <= y0 + 1 and right >= width - x0 - 1 and bottom >= height - y0 - 1, (name, ink)


# ---- a switch through the optimizer ------------------------------------------------

SWITCHES = {
    "empty-defs": "<defs/>",
    "desc": "<desc>a description</desc>",
    "title": "<title>a title</title>",
    "metadata": "<metadata/>",
    "hidden-shape": '<rect width="9" height="9" display="none"/>',
    "failing-extension": '<rect width="9" height="9" requiredExtensions=""/>',
    "empty-group": "<g/>",
    "group": '<g><rect width="2" height="2"/><rect x="5" width="2" height="2"/></g>',
    "paths": '<path d="M0 0h2v2z"/><path d="M5 0h2v2z"/>',
    "foreign": '<x:foo xmlns:x="urn:x"/>',
}


def switch_document(first):
    return ('<svg %s width="10" height="10"><switch>%s<rect x="1" y="1" width="4" height="8" fill="#00f"/>'
            '</switch></svg>' % (SVG, first))


def rsvg_pixels(svg_text):
    png = subprocess.run([RSVG, "-f", "png"], input=svg_text.encode("utf-8"), capture_output=True, check=True,
                         timeout=60).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))


def test_the_default_preset_keeps_what_a_switch_draws():
    names = list(SWITCHES)
    before = [switch_document(SWITCHES[name]) for name in names]
    after = [_krelo.optimize_svg(text, None) for text in before]
    inks = chromium_ink(before + after, (10, 10))
    for index, name in enumerate(names):
        assert inks[index] == inks[len(names) + index], (name, after[index])
        assert np.array_equal(rsvg_pixels(before[index]), rsvg_pixels(after[index])), (name, after[index])
