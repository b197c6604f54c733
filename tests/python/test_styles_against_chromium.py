"""What an element declares, and the lengths and viewports it is measured
in, held against headless Chromium.

Each case is a document measured by svg_metrics_json and by Chromium
(chromium_geometry.py: the root's getBBox, in its user space); their boxes
must agree within 1e-4. Where getBBox counts what Chromium does not draw (the
content of an empty or disabled viewport), the case is held against what
Chromium paints instead: the document is rendered and the box of its ink
compared, to the pixel, with the box the fit gives.

The cases: a table per rule (values that do not parse never decide, names
in any case, the shorthand table, geometry and transforms set in style,
importance as the tokenizer reads it, lengths, viewports, radii that are
auto), and a generated set that varies values, the case of names,
importance and invalid forms. A few values the system does not compute are
named in KNOWN with what it does instead.
"""

import base64
import io
import json
import random

import pytest

import oracles

oracles.program("chromium", "chromium")
Image = oracles.module("PIL.Image", "python3-pil")

import _krelo  # noqa: E402
from chromium_geometry import ChromiumGeometry  # noqa: E402

NS = 'xmlns="http://www.w3.org/2000/svg"'


def document(body):
    return '<svg %s width="400" height="400">%s</svg>' % (NS, body)


def measured_box(svg):
    report = json.loads(_krelo.svg_metrics_json(svg, None, 1e-9))
    box = report["bbox"]
    return ([box["x"], box["y"], box["x2"], box["y2"]] if box else None), report["warnings"]


def boxes_agree(a, b, tolerance=1e-4):
    if a is None or b is None:
        return a is None and b is None
    return all(abs(x - y) <= tolerance * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


# ---- the tables ------------------------------------------------------------------------

EM = '<g font-size="40"><rect width="1em" height="1" %s/></g>'

VALUES_NEVER_DECIDE = [
    EM % 'font-size="bogus"',
    EM % 'font-size=""',
    EM % 'font-size="10px 50px"',
    EM % 'font-size="larger"',
    EM % 'font-size="smaller"',
    EM % 'font-size="LARGER"',
    EM % 'font-size="x-large"',
    EM % 'font-size="xx-small"',
    EM % 'font-size="xxx-large"',
    EM % 'font-size="-5px"',
    EM % 'font-size="unset"',
    EM % 'font-size="initial"',
    EM % 'style="font-size:bogus"',
    EM % 'style="font-size:20px;font-size:bogus"',
    EM % 'style="font:30px"',
    EM % 'style="font:bold serif"',
    EM % 'style="font:30px serif"',
    EM % 'style="font:italic bold 30px/2 \'A B\', serif"',
    EM % 'style="font:larger serif"',
    EM % 'style="font-size:30px;font:12px"',
    '<rect width="10" height="10" style="display:none;display:bogus"/>',
    '<rect width="10" height="10" style="display:none;display:"/>',
    '<rect width="10" height="10" display="none" style="display:bogus"/>',
    '<rect width="10" height="10" display="bogus"/>',
    '<rect width="10" height="10" display=" none "/>',
    '<rect width="10" height="10" style="display:inline;display:none bogus"/>',
    '<rect width="10" height="10" display="none" style="display:inline block"/>',
    '<rect width="10" height="10" display="none" style="display:run-in"/>',
    '<rect width="10" height="10" display="none" style="display:block flow"/>',
    '<rect width="10" height="10" display="none" style="display:list-item block"/>',
    '<rect width="10" height="10" display="none" style="display:-webkit-box"/>',
    '<g style="display:contents"><rect width="10" height="10"/></g><rect x="20" width="5" height="5"/>',
    '<a style="display:contents"><rect width="10" height="10"/></a><rect x="20" width="5" height="5"/>',
    '<svg style="display:contents" x="5"><rect width="10" height="10"/></svg><rect x="20" width="5" height="5"/>',
    '<rect width="10" height="10" display="contents"/><rect x="20" width="5" height="5"/>',
    '<rect id="r" width="10" height="10" x="50"/><use href="#r" style="display:contents" x="100"/>',
    '<circle r="5" style="r:bogus"/>',
    '<circle r="5" style="r:-3px"/>',
    '<circle r="5px 6px"/>',
    '<rect width="10" height="10" x="5" style="x:10px 20px"/>',
    '<rect width="10" height="10" style="x:bogus" x="7"/>',
    '<rect width="10" height="10" x="10,"/>',
    '<rect width="10" height="10" transform="translate(5 5)" style="transform:bogus"/>',
    '<rect width="10" height="10" transform="translate(5 5)" style="transform:translate(100,100)"/>',
    '<rect width="10" height="10" style="transform:rotate(30)"/>',
]

NAMES_IN_ANY_CASE = [
    '<rect width="10" height="10" style="DISPLAY:none"/>',
    '<rect width="10" height="10" style="Display:None"/>',
    EM % 'style="FONT-SIZE:20px"',
    EM % 'style="Font:20px serif"',
    '<circle r="5" style="CX:10px;Cy:20px"/>',
    '<rect width="10" height="10" style="TRANSFORM:translate(10px,20px)"/>',
    '<rect width="10" height="10" style="transform:translateX(10px) TRANSLATEY(20px)"/>',
]

SHORTHAND_TABLE = [
    EM % 'style="font-size:100px;font:20px serif"',
    EM % 'style="font:20px serif;font-size:10px"',
    EM % 'style="font-size:20px !important;font:10px serif"',
    EM % 'style="font:30px serif !important;font-size:10px"',
    EM % 'style="font-size:30px;font-family:a"',
]

GEOMETRY_AND_TRANSFORM_IN_STYLE = [
    '<rect height="10" style="width:200px"/>',
    '<rect height="10" style="width:200"/>',
    '<rect width="5" height="10" style="width:200"/>',
    '<rect width="100" height="50" style="width:50%"/>',
    '<circle style="r:10px"/>',
    '<circle style="r:10"/>',
    '<circle r="5" style="cx:10px;cy:20px"/>',
    '<rect width="100" height="50" style="x:10px;y:20px"/>',
    '<rect width="100" height="50" style="x:10;y:20"/>',
    '<ellipse style="rx:5px;ry:10px"/>',
    '<ellipse rx="5" style="ry:auto"/>',
    '<g font-size="20"><rect width="100" height="50" style="x:1em"/></g>',
    '<rect id="r" width="5" height="5"/><use href="#r" style="x:100px;y:50px"/>',
    '<rect width="10" height="10" style="transform:translate(100px,100px)"/>',
    '<rect width="10" height="10" style="transform:rotate(30deg)"/>',
    '<rect width="10" height="10" style="transform:scale(2) translate(10px)"/>',
    '<rect width="10" height="10" style="transform:scale(2)translate(10px)"/>',
    '<rect width="10" height="10" style="transform:translateX(10px) skewX(10deg)"/>',
    '<rect width="10" height="10" style="transform:matrix(1,0,0,1,10,10)"/>',
    '<rect width="10" height="10" style="transform:rotate(0.25turn)"/>',
    '<rect width="10" height="10" style="transform:rotate(1rad)"/>',
    '<rect width="10" height="10" style="transform:rotate(100grad)"/>',
    '<rect width="10" height="10" style="transform:skew(10deg, 20deg)"/>',
    '<rect width="10" height="10" style="transform:rotateZ(30deg)"/>',
    '<rect width="10" height="10" style="transform:rotateX(60deg)"/>',
    '<rect width="10" height="10" style="transform:rotate3d(1,1,0,45deg)"/>',
    '<rect width="10" height="10" style="transform:translate3d(10px, 10px, 5px)"/>',
    '<rect width="10" height="10" style="transform:matrix3d(1,0,0,0,0,1,0,0,0,0,1,0,10,20,0,1)"/>',
    '<rect width="10" height="10" style="transform:translate(10%, 10%)"/>',
    '<rect width="10" height="10" style="transform:translate(1em, 2em);font-size:10px"/>',
    '<rect width="10" height="10" transform="translate(5 5)" style="transform:none"/>',
    '<rect width="10" height="10" style="transform:translate(10px, 10px)" transform="scale(3)"/>',
    '<g style="transform:translate(50px,50px)"><rect width="10" height="10" transform="scale(2)"/></g>',
    '<svg x="100" y="100" width="40" height="40" viewBox="0 0 10 10">'
    '<rect width="10" height="10" style="transform:translate(10%,10%)"/></svg>',
    '<rect width="10" height="10" transform="rotate(30)" transform-origin="5 5"/>',
    '<rect width="10" height="10" transform="rotate(30)" style="transform-origin:5px 5px"/>',
    '<rect width="10" height="10" transform="rotate(30)" style="transform-origin:50% 50%"/>',
    '<rect width="10" height="10" transform="rotate(30)" style="transform-origin:right bottom"/>',
    '<rect width="10" height="10" transform="rotate(30)" style="transform-origin:bottom right"/>',
    '<rect width="10" height="10" transform="rotate(30)" style="transform-origin:left 10px"/>',
    '<rect width="10" height="10" style="transform:rotate(30deg);transform-origin:5px 5px"/>',
    '<rect width="10" height="10" style="translate:10px 20px"/>',
    '<rect width="10" height="10" style="rotate:30deg"/>',
    '<rect width="10" height="10" style="scale:2 3"/>',
    '<rect width="10" height="10" style="scale:200%"/>',
    '<rect width="10" height="10" style="rotate:x 60deg"/>',
    '<rect width="10" height="10" style="translate:10px;rotate:90deg;scale:2;transform:translate(5px)"/>',
]

IMPORTANCE = [
    EM % 'style="font-size:100px !/**/important;font-size:10px"',
    EM % 'style="font-size:100px ! important;font-size:10px"',
    EM % 'style="font-size:100px !IMPORTANT;font-size:10px"',
    EM % 'style="font-size:100px !important x;font-size:10px"',
    '<rect width="10" height="10" style="display:none !/**/important;display:inline"/>',
    '<rect width="10" height="10" style="display:inline !important;display:none"/>',
    '<rect width="100" height="50" x="5" style="x:10px !important; x:30px"/>',
]

LENGTHS = [
    '<rect width="10" height="10" x="10 px"/>',
    '<rect width="10" height="10" x="10foo"/>',
    '<rect width="10" height="10" x=" +1.5e1PX "/>',
    '<rect width="1in" height="2.54cm"/>',
    '<rect width="10" height="10" style="stroke-width:bogus" stroke-width="6"/>',
    '<svg x="20" width="50" height="50" viewBox="0 0 1 1"><rect width="1" height="1"/></svg>',
    '<svg width="20" height="20" x="-5px 3"><rect x="30" y="30" width="20" height="20"/></svg>',
    '<svg width="20" height="20" x="bogus"><rect x="30" y="30" width="20" height="20"/></svg>',
    '<svg width="auto" height="auto" viewBox="0 0 100 100"><rect x="30" y="30" width="20" height="20"/></svg>',
    '<svg width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="xMinYMin foo">'
    '<rect width="10" height="10"/></svg>',
    '<svg width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="xmaxymax"><rect width="10" height="10"/></svg>',
    '<svg width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="defer xMaxYMax">'
    '<rect width="10" height="10"/></svg>',
    '<svg width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMax meet slice">'
    '<rect width="10" height="10"/></svg>',
    '<svg width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="  xMaxYMax   slice ">'
    '<rect width="10" height="10"/></svg>',
    '<svg width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMax,slice">'
    '<rect width="10" height="10"/></svg>',
    '<svg width="20" height="20" viewBox=" 0, 0 10 , 10 "><rect x="3" y="3" width="2" height="2"/></svg>',
]

NEGATIVE_RADII = [
    '<ellipse rx="-5" ry="5"/>',
    '<ellipse ry="5"/>',
    '<ellipse rx="5"/>',
    '<ellipse cx="20" rx="-1" ry="-1"/><rect width="1" height="1"/>',
    '<rect width="100" height="50" rx="-3" ry="4"/>',
    '<rect width="100" height="50" rx="3" ry="-4"/>',
    '<rect width="100" height="50" rx="auto" ry="auto"/>',
    '<circle r="-5"/><rect width="1" height="1"/>',
]

# What the system does not compute, and does instead (a "Could not resolve
# length" warning leaves the element out), or where Chromium reads otherwise.
KNOWN = {
    EM % 'font-size="calc(10px + 90px)"': "calc() is not computed: warned and left out",
    EM % 'font-size="2rem"': "rem is not computed: warned and left out",
    EM % 'font-size="2ex"': "ex is half the font size here; Chromium takes the font's x-height",
    EM % 'style="font-size:100px;font:caption"': "a system font's size differs between renderers: warned and left out",
    '<rect width="100" height="50" style="width:calc(10px + 10px)"/>': "calc() is not computed: warned and left out",
    '<rect width="10" height="10" style="transform:translate(calc(10px + 5px))"/>':
        "calc() is not computed: warned and left out",
    '<rect width="10" height="10" style="transform:rotate(30deg);transform-box:fill-box;transform-origin:center"/>':
        "a reference box other than the view box is not computed: warned and left out",
    '<rect width="10" height="10" style="transform:perspective(100px) rotateX(60deg)"/>':
        "a perspective draws no affine map: warned and left out (getBBox flattens it)",
    '<ellipse rx="auto" ry="5"/>': "auto is ry's radius, as SVG 2 and rsvg read it; Chromium draws rx 0",
    '<svg width="calc(50px)" x="20" height="50" viewBox="0 0 1 1"><rect width="1" height="1"/></svg>':
        "calc() is not computed: warned and left out",
}

TABLE = (VALUES_NEVER_DECIDE + NAMES_IN_ANY_CASE + SHORTHAND_TABLE + GEOMETRY_AND_TRANSFORM_IN_STYLE + IMPORTANCE
         + LENGTHS + NEGATIVE_RADII)


# ---- generated inputs ------------------------------------------------------------------

def case_variants(rng, name):
    return rng.choice([name, name.upper(), name.capitalize(), name[0].upper() + name[1:]])


def importance(rng):
    return rng.choice([" !important", "!important", " ! important", " !/**/important", " !IMPORTANT"])


def generated_cases(count=240, seed=20240613):
    """Documents that vary one property at a time: its value (valid,
    invalid, keywords), where it is written (style or attribute), the case
    of its name, repeats and importance."""
    rng = random.Random(seed)
    properties = {
        "display": (["none", "inline", "block", "bogus", "", "none bogus", "NONE", "inline block", "contents"],
                    '<rect width="10" height="10" x="20" %s/><rect width="5" height="5"/>'),
        "font-size": (["20px", "20", "bogus", "larger", "smaller", "150%", "0.5em", "x-large", "10px 50px", "-5px",
                       "inherit", "initial", "small", "12pt", "", "1in"],
                      '<g font-size="40"><rect width="1em" height="1" %s/></g>'),
        "width": (["10px", "10", "-5", "bogus", "auto", "50%", "1em", "1in", "10 px", ""],
                  '<rect height="10" %s/><rect x="100" width="5" height="5"/>'),
        "r": (["10px", "10", "-5", "bogus", "5%", "0.5em", ""], '<circle cx="50" cy="50" %s/><rect width="5" height="5"/>'),
        "x": (["10px", "10", "-5", "bogus", "5%", "1em", "10,", "+.5e1"], '<rect width="5" height="5" %s/>'),
        "transform": (["translate(10px,20px)", "translate(10,20)", "rotate(30deg)", "rotate(30)", "scale(2)",
                       "none", "bogus", "skewX(20deg) translateY(5px)", "scale(2,)"],
                      '<rect width="10" height="10" %s/>'),
    }
    cases = []
    names = sorted(properties)
    for _ in range(count):
        name = rng.choice(names)
        values, template = properties[name]
        declarations = []
        for _ in range(rng.randint(1, 3)):
            value = rng.choice(values)
            if rng.random() < 0.25:
                value += importance(rng)
            declarations.append("%s:%s" % (case_variants(rng, name), value))
        attributes = []
        if rng.random() < 0.5 and name != "transform":
            attributes.append('%s="%s"' % (name, rng.choice(values)))
        elif name == "transform" and rng.random() < 0.5:
            attributes.append('transform="%s"' % rng.choice(["translate(5 5)", "scale(3)", "rotate(45)"]))
        if rng.random() < 0.8:
            attributes.append('style="%s"' % ";".join(declarations))
        cases.append(template % " ".join(attributes))
    return cases


# ---- the oracle, once per session ------------------------------------------------------

@pytest.fixture(scope="module")
def chromium_boxes():
    documents = TABLE + list(KNOWN) + generated_cases()
    with ChromiumGeometry() as chromium:
        readings = chromium.measure([document(body) for body in documents])
    return dict(zip(documents, readings))


@pytest.mark.parametrize("body", TABLE)
def test_boxes_agree_with_chromium(chromium_boxes, body):
    reading = chromium_boxes[body]
    assert "error" not in reading, reading
    ours, warnings = measured_box(document(body))
    assert not warnings, warnings
    assert boxes_agree(ours, reading["box"]), (ours, reading["box"])


@pytest.mark.parametrize("body", list(KNOWN))
def test_what_is_not_computed_is_warned(chromium_boxes, body):
    """The values named in KNOWN: an unresolved length is warned and its
    element left out; the others differ from Chromium as KNOWN says."""
    ours, warnings = measured_box(document(body))
    if "warned" in KNOWN[body]:
        assert any(w.startswith("Could not resolve length on <") for w in warnings), warnings
    else:
        assert not boxes_agree(ours, chromium_boxes[body]["box"])


def test_generated_inputs_agree_with_chromium(chromium_boxes):
    cases = generated_cases()
    disagree = []
    for body in cases:
        ours, warnings = measured_box(document(body))
        if warnings or not boxes_agree(ours, chromium_boxes[body]["box"]):
            disagree.append((body, ours, chromium_boxes[body]["box"], warnings))
    assert not disagree, "%d of %d disagree, first: %r" % (len(disagree), len(cases), disagree[:3])


# ---- viewports, by what Chromium paints --------------------------------------------------

# A viewport that draws nothing is still counted by getBBox; these cases are
# held against the ink instead. Shapes stand on whole pixels.
VIEWPORTS = [
    '<svg x="100" y="100" width="20" height="-10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="-20" height="10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="0"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 0 10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 10 -10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 10px 10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0,0,10,10,"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 10 10 5"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 10 10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 1e400 10"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" style="width:-5px"><rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="20" viewBox="0 0 10 10" style="width:40px;x:200px">'
    '<rect x="2" y="2" width="5" height="5"/></svg>',
    '<svg x="100" y="100" width="20" height="auto" viewBox="0 0 1 1"><rect width="1" height="1"/></svg>',
    '<svg x="100" y="100" width="20" height="bogus" viewBox="0 0 1 1"><rect width="1" height="1"/></svg>',
    '<svg x="100" y="100" width="20" height="-1" viewBox="0 0 1 1"><rect width="1" height="1"/></svg>',
    '<symbol id="s" viewBox="0 0 10 10"><rect x="2" y="2" width="5" height="5"/></symbol>'
    '<use href="#s" width="-10" height="20" x="100" y="100"/>',
    '<symbol id="s"><rect x="2" y="2" width="5" height="5"/></symbol><use href="#s" width="-10" height="20" x="100" y="100"/>',
    '<symbol id="s" width="-5" viewBox="0 0 10 10"><rect x="2" y="2" width="5" height="5"/></symbol>'
    '<use href="#s" x="100" y="100"/>',
    '<symbol id="s" viewBox="0 0 0 10"><rect x="2" y="2" width="5" height="5"/></symbol>'
    '<use href="#s" width="10" height="20" x="100" y="100"/>',
    '<symbol id="s" viewBox="0 0 10 10" width="40" height="40"><rect x="2" y="2" width="5" height="5"/></symbol>'
    '<use href="#s" x="100" y="100"/>',
    '<symbol id="s" viewBox="0 0 10 10"><rect x="2" y="2" width="5" height="5"/></symbol>'
    '<use href="#s" x="100" y="100" width="20" height="20" style="width:40px;x:200px"/>',
    '<defs><svg id="s" viewBox="0 0 10 10"><rect x="2" y="2" width="5" height="5"/></svg></defs>'
    '<use href="#s" width="-10" height="20" x="100" y="100"/>',
    '<rect id="r" x="2" y="2" width="5" height="5"/><use href="#r" width="-10" height="20" x="100" y="100"/>',
]


def fitted_box(svg):
    try:
        fitted = _krelo.fit_viewbox_svg(svg)
    except ValueError:
        return None
    x, y, w, h = (float(n) for n in fitted.split('viewBox="', 1)[1].split('"', 1)[0].split())
    return [x, y, x + w, y + h]


def chromium_ink(svgs, size=400):
    """The box of what Chromium paints for each document, in pixels (one per
    user unit), or None when it paints nothing."""
    from headless_chromium import Chromium, Recorder
    recorder = Recorder()
    recorder.pages["/ink.html"] = ("text/html", '<!doctype html><html><body style="margin:0;background:#fff">'
                                                '<img id="i" style="display:block"></body></html>')
    browser = Chromium()
    boxes = []
    try:
        session = browser.new_tab(size, size)
        browser.navigate([(session, recorder.origin() + "/ink.html")])
        for svg in svgs:
            url = "data:image/svg+xml;base64," + base64.b64encode(svg.encode()).decode()
            browser.send("Runtime.evaluate", {
                "expression": "(() => { const i = document.getElementById('i'); i.src = %s; return i.decode(); })()"
                              % json.dumps(url),
                "awaitPromise": True, "returnByValue": True}, session)
            shot = browser.send("Page.captureScreenshot", {"format": "png"}, session)
            image = Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("L")
            box = image.point(lambda v: 255 if v < 128 else 0).getbbox()
            boxes.append(list(box) if box else None)
    finally:
        browser.close()
        recorder.close()
    return boxes


@pytest.fixture(scope="module")
def chromium_viewport_ink():
    return dict(zip(VIEWPORTS, chromium_ink([document(body) for body in VIEWPORTS])))


@pytest.mark.parametrize("body", VIEWPORTS)
def test_viewports_draw_what_chromium_paints(chromium_viewport_ink, body):
    ours = fitted_box(document(body))
    assert boxes_agree(ours, chromium_viewport_ink[body], tolerance=0), (ours, chromium_viewport_ink[body])


# ---- the shorthand table against what Chromium expands -------------------------------

EXPANSIONS = r"""(() => {
  const names = new Set();
  for (const key in document.body.style) {
    if (typeof document.body.style[key] !== 'string') continue;
    const name = key.replace(/[A-Z]/g, m => '-' + m.toLowerCase()).replace(/^webkit-/, '-webkit-');
    if (!name.startsWith('-')) names.add(name);
  }
  const out = {};
  for (const name of [...names].sort()) {
    const probe = document.createElement('div');
    probe.style.cssText = name + ': initial';
    const longhands = [...probe.style];
    if (longhands.length > 1 || (longhands.length == 1 && longhands[0] !== name)) out[name] = longhands;
  }
  return JSON.stringify(out);
})()"""


@pytest.fixture(scope="module")
def chromium_shorthands():
    """Each shorthand Chromium knows (no vendor names), with the longhands
    it expands to."""
    from headless_chromium import Chromium, Recorder
    recorder = Recorder()
    recorder.pages["/blank.html"] = ("text/html", "<!doctype html><html><body></body></html>")
    browser = Chromium()
    try:
        session = browser.new_tab(100, 100)
        browser.navigate([(session, recorder.origin() + "/blank.html")])
        answer = browser.send("Runtime.evaluate", {"expression": EXPANSIONS, "returnByValue": True}, session)
    finally:
        browser.close()
        recorder.close()
    return json.loads(answer["result"]["value"])


def minified_style(style):
    svg = '<svg %s><rect width="1" height="1" style="%s"/></svg>' % (NS, style)
    out = _krelo.optimize_svg(svg, json.dumps({"preset": "none", "plugins": [{"name": "minifyStyles"}]}))
    return out.split('style="', 1)[1].split('"', 1)[0]


def test_the_shorthand_table_against_chromium(chromium_shorthands):
    """For every shorthand S Chromium knows and every longhand L it expands
    to (a vendor longhand read as the standard name), "L:initial;S:initial"
    rewritten by the cascade either drops L (S resets it, and Chromium says
    so) or keeps it before S (their order decides); "S:initial;L:initial"
    keeps both, L after S."""
    assert len(chromium_shorthands) > 50
    wrong = []
    for shorthand, longhands in sorted(chromium_shorthands.items()):
        for longhand in longhands:
            if longhand.startswith("-"):
                longhand = longhand.split("-", 2)[2]
            if longhand == shorthand:
                continue
            before = minified_style("%s:initial;%s:initial" % (longhand, shorthand))
            names = [d.split(":", 1)[0] for d in before.split(";")]
            if longhand in names and names.index(longhand) > names.index(shorthand):
                wrong.append(("order lost", longhand, shorthand, before))
            after = minified_style("%s:initial;%s:initial" % (shorthand, longhand))
            names = [d.split(":", 1)[0] for d in after.split(";")]
            if names.index(longhand) < names.index(shorthand):
                wrong.append(("order lost", shorthand, longhand, after))
    # The other way: what the cascade drops before a shorthand, Chromium
    # resets too.
    every_longhand = sorted({name.split("-", 2)[2] if name.startswith("-") else name
                             for longhands in chromium_shorthands.values() for name in longhands})
    for shorthand, longhands in sorted(chromium_shorthands.items()):
        reset = {name.split("-", 2)[2] if name.startswith("-") else name for name in longhands}
        styles = ["%s:initial" % name for name in every_longhand if name != shorthand]
        kept = {d.split(":", 1)[0] for d in minified_style(";".join(styles + ["%s:initial" % shorthand])).split(";")}
        for name in every_longhand:
            if name != shorthand and name not in kept and name not in reset:
                wrong.append(("dropped", name, shorthand))
    assert not wrong, sorted(set((w[1], w[2]) for w in wrong))
