"""The optimizer's CSS and text as the browser reads them: headless Chromium
draws every case the same before and after the rewrite.

One table per mended class: a later declaration replaces an earlier one only
when CSS keeps it; the grammar of display, vector-effect and the sizes; the
attributes that a sheet's attribute selectors test; ":empty"; text made of
white space outside XML's; the transform attribute's own grammar. A
generated table mixes sheets with attribute selectors on the attributes the
passes touch, declarations repeated with values that do not parse, and
":empty" beside blank text, under the default preset.

Each document is drawn as an image (chromium_render.py); a pixel differs when
a channel moves by more than a little (anti-aliasing aside). scripts/install-deps.sh
installs Chromium, Pillow and numpy (see oracles.py for what a missing one means).
"""

import json
import random

import pytest

import _krelo
import oracles

np = oracles.module("numpy", "python3-numpy")
oracles.module("PIL.Image", "python3-pil")

SIZE = 100
CHANNEL_TOLERANCE = 40
# Chromium's rasterizer may shade a pixel or two of touching edges otherwise
# from one image to the next; every mended fault moves hundreds.
PIXEL_TOLERANCE = 3


def document(body, extra=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d"%s>%s</svg>' % (SIZE, SIZE, extra, body))


def default_preset(svg_text):
    return _krelo.optimize_svg(svg_text, None)


def plugins(*names):
    options = json.dumps({"preset": "none", "plugins": [{"name": name} for name in names]})
    return lambda svg_text: _krelo.optimize_svg(svg_text, options)


def inline_run(svg_text):
    return _krelo.inline_styles_svg(svg_text)


def none_preset(svg_text):
    return _krelo.optimize_svg(svg_text, '{"preset":"none"}')


def sanitized(svg_text):
    return _krelo.sanitize_svg(svg_text)


STYLE_PASSES = [("mergeStyles", plugins("mergeStyles")), ("inlineStyles", plugins("inlineStyles")),
                ("minifyStyles", plugins("minifyStyles")), ("convertColors", plugins("convertColors")),
                ("default preset", default_preset)]

SQUARE = '<rect x="10" y="10" width="80" height="80" style="%s"/>'


def square(style):
    return document(SQUARE % style)


# ---- 1: a later declaration replaces an earlier one only when CSS keeps it ----

LATER_DECLARATIONS = [
    "fill:green;fill:bogus", "fill:green;fill:10px", "fill:green;fill:#ggg", "fill:green;fill:green blue",
    "fill:green;fill:rgb(1,2)", "fill:green;FILL:bogus", "fill:green;fill:-webkit-link",
    "stroke:green;stroke-width:10;stroke:bogus", "stroke:green;stroke-width:10;stroke:rgb(1,2)",
    "color:green;fill:currentColor;color:bogus", "color:green;fill:currentColor;color:#ggg",
    "opacity:.2;opacity:bogus", "fill-opacity:.2;fill-opacity:1px", "fill:green;fill:url(#a) bogus",
]
GRADIENT = ('<defs><linearGradient id="g"><stop offset="0" style="stop-color:green;stop-color:%s"/>'
            '<stop offset="1" stop-color="blue"/></linearGradient></defs>'
            '<rect x="10" y="10" width="80" height="80" fill="url(#g)"/>')

LATER_CASES = [("%s: %s" % (name, style), square(style), rewrite)
               for style in LATER_DECLARATIONS for name, rewrite in STYLE_PASSES]
LATER_CASES += [("%s: stop-color %s" % (name, value), document(GRADIENT % value), rewrite)
                for value in ["bogus", "#ggg", "rgb(1,2)"] for name, rewrite in STYLE_PASSES]
LATER_CASES += [
    ("a sheet's repeat, inlined", document('<style>.a{fill:green;fill:bogus}</style>'
                                           '<rect class="a" x="10" y="10" width="80" height="80"/>'), inline_run),
    ("a sheet's repeat, default preset",
     document('<style>.a{fill:green;fill:bogus}</style><rect class="a" x="10" y="10" width="80" height="80"/>'),
     default_preset),
    ("a sheet's unitless size stays in the sheet",
     document('<style>.a{width:40px;width:10}</style><rect class="a" x="10" y="10" width="80" height="80"/>'),
     inline_run),
]


# ---- 2: the grammar of display, vector-effect and the sizes ---------------------

GRAMMAR_CASES = [
    ("display none, then a keyword no browser reads", square("display:none;display:inline-list-item")),
    ("display none, then a ruby keyword", square("display:none;display:ruby-base")),
    ("display none, then -moz-box", square("display:none;display:-moz-box")),
    ("display, then block math", square("fill:green;display:none;display:block math")),
    ("display, then inline math", square("fill:green;display:none;display:inline math")),
    ("width, then contain", document('<rect x="10" y="10" height="80" style="width:20px;width:contain"/>')),
    ("width, then -moz-available", document('<rect x="10" y="10" height="80" style="width:20px;width:-moz-available"/>')),
    ("rx, then fit-content",
     document('<rect x="10" y="10" width="80" height="80" style="rx:30px;rx:fit-content"/>')),
    ("height, then fit-content()",
     document('<rect x="10" y="10" width="80" style="height:20px;height:fit-content(10px)"/>')),
    ("vector-effect, then non-rotation",
     document('<g transform="scale(4)"><path d="M3 3H20" stroke="blue" stroke-width="2" '
              'style="vector-effect:non-scaling-stroke;vector-effect:non-rotation"/></g>')),
    ("vector-effect, then non-scaling-size",
     document('<g transform="scale(4)"><path d="M3 3H20" stroke="blue" stroke-width="2" '
              'style="vector-effect:non-scaling-stroke;vector-effect:non-scaling-size"/></g>')),
]
GRAMMAR_CASES = [(name, svg, default_preset) for name, svg in GRAMMAR_CASES]


# ---- 3: attribute selectors still match --------------------------------------------

def sheet_square(sheet, rect_attributes, extra=""):
    return document('<style>%s</style><rect x="10" y="10" width="80" height="80" %s/>' % (sheet, rect_attributes),
                    extra)


ATTRIBUTE_CASES = [
    ("convertColors: [fill]", sheet_square('[fill="#ff0000"]{fill:green}', 'fill="#ff0000"'), plugins("convertColors")),
    ("cleanupIds: :not([id])", sheet_square('rect:not([id]){fill:red}', 'id="a"'), plugins("cleanupIds")),
    ("cleanupIds: [id^=ab]", sheet_square('[id^=ab]{fill:green}', 'id="abc" fill="red"'), plugins("cleanupIds")),
    ("convertShapeToPath: [x]", sheet_square('[x="10"]{fill:green}', 'fill="red"'),
     plugins("convertShapeToPath")),
    ("cleanupNumericValues: [width]", sheet_square('[width="80.000"]{fill:green}', 'fill="red"'),
     plugins("cleanupNumericValues")),
    ("cleanupNumericValues: [cx]",
     document('<style>[cx="50.0"]{fill:green}</style><circle cx="50.0" cy="50" r="40" fill="red"/>'),
     plugins("cleanupNumericValues")),
    ("convertShapeToPath: [cx]",
     document('<style>circle[cx="50.0"]{fill:green}</style><circle cx="50.0" cy="50" r="40" fill="red"/>'),
     plugins("convertShapeToPath")),
    ("inlineStyles: [style=...]",
     sheet_square('.a{stroke:blue;stroke-width:9} [style="fill: green"]{opacity:.3}', 'class="a" style="fill: green"'),
     inline_run),
    ("convertPathData: [d]",
     document('<style>[d="M 10 10 L 90 10 L 90 90 L 10 90 Z"]{fill:green}</style>'
              '<path d="M 10 10 L 90 10 L 90 90 L 10 90 Z" fill="red"/>'), plugins("convertPathData")),
    ("convertTransform: [transform]", sheet_square('[transform]{fill:green}', 'transform="translate(0)" fill="red"'),
     plugins("convertTransform")),
    ("removeUnknownsAndDefaults: [version] rect",
     sheet_square('[version] rect{fill:green}', 'fill="red"', ' version="1.1"'), plugins("removeUnknownsAndDefaults")),
    ("cleanupAttrs: [class]", sheet_square('[class=" a"]{fill:green}', 'class=" a" fill="red"'), plugins("cleanupAttrs")),
    ("mergeStyles: [style] on an empty style", sheet_square('rect[style]{fill:green}', 'style="" fill="red"'),
     plugins("mergeStyles")),
    ("minifyStyles: [style=...]", sheet_square('[style="fill: red"]{fill:green !important}', 'style="fill: red"'),
     plugins("minifyStyles")),
    ("inlineStyles: :not([style])",
     sheet_square('.a{stroke:blue} rect:not([style]){fill:green}', 'class="a" fill="red"'), inline_run),
    ("in capitals, escaped and nested", sheet_square('svg{:is(g,[CL\\41SS=" a"]){fill:green}}', 'class=" a" fill="red"'),
     default_preset),
    ("the default preset: [x] on a converted shape", sheet_square('[x="10"]{fill:green}', 'fill="red"'),
     default_preset),
]
ATTRIBUTE_CASES = [(name, svg, rewrite) for name, svg, rewrite in ATTRIBUTE_CASES]


# ---- 4: :empty ------------------------------------------------------------------

EMPTY_CASES = [
    ("a blank group is not empty, preset none",
     document('<style>g:empty+rect{fill:red}</style><g> </g><rect x="10" y="10" width="80" height="80"/>'), none_preset),
    ("a blank group is not empty, default preset",
     document('<style>g:empty+rect{fill:red}</style><g> </g><rect x="10" y="10" width="80" height="80"/>'),
     default_preset),
    ("a blank text is not empty",
     document('<style>text:empty+rect{fill:red}</style><text>\n</text><rect x="10" y="10" width="80" height="80"/>'),
     default_preset),
    ("in capitals and nested", document('<style>svg{g:EMPTY ~ rect{fill:red}}</style><g>\t</g><desc/>'
                                        '<rect x="10" y="10" width="80" height="80"/>'), default_preset),
]


# ---- 5: text made of white space outside XML's ------------------------------------

TEXT = '<text x="5" y="60" font-size="40" font-family="sans-serif">%s</text>'
XHTML = ('<foreignObject width="100" height="100"><div xmlns="http://www.w3.org/1999/xhtml" '
         'style="font:40px sans-serif;margin:0">a<p style="display:inline;margin:0">%s</p>b</div></foreignObject>')
WHITE_SPACE_CASES = []
for name, char in [("no-break space", "&#xa0;"), ("em space", "&#x2003;"), ("ideographic space", "&#x3000;")]:
    WHITE_SPACE_CASES += [
        ("a tspan of a %s" % name, document(TEXT % ("a<tspan>%s</tspan>b" % char)), default_preset),
        ("a tspan of a %s, preset none" % name, document(TEXT % ("a<tspan>%s</tspan>b" % char)), none_preset),
        ("an XHTML paragraph of a %s" % name, document(XHTML % char), none_preset),
        ("an XHTML paragraph of a %s, sanitized" % name, document(XHTML % char), sanitized),
    ]
WHITE_SPACE_CASES += [
    ("a tspan of an ASCII space", document(TEXT % "a<tspan> </tspan>b"), default_preset),
    ("a class with a no-break space is one class",
     sheet_square('.a{fill:red}', 'class="a&#xa0;b"'), plugins("cleanupAttrs")),
    ("a class with a no-break space, default preset",
     sheet_square('.a{fill:red}', 'class="a&#xa0;b"'), default_preset),
    ("a declaration name after a no-break space", square("fill:green;&#xa0;fill:red"), default_preset),
    ("a declaration value after a no-break space", square("fill:green;fill:&#xa0;red"), default_preset),
    ("a colour attribute after a no-break space",
     document('<rect x="10" y="10" width="80" height="80" fill="&#xa0;#FF0000"/>'), default_preset),
    ("a display attribute after a no-break space",
     document('<rect x="10" y="10" width="80" height="80" display="&#xa0;none"/>'), default_preset),
    ("a length attribute after a no-break space",
     document('<rect x="&#xa0;50" y="10" width="40" height="80" fill="blue"/>'), default_preset),
]


# ---- 6: the transform attribute's own grammar ------------------------------------------

TRANSFORM_CASES = []
for value in ["rotate(90deg)", "translate(5px 5px)", "rotate(0.25turn)", "scale(200%)", "scale(2", "scale(1e39)"]:
    shape = '<rect x="10" y="10" width="10" height="10" fill="green" transform="%s"/>' % value
    TRANSFORM_CASES += [
        ("%s on a shape" % value, document(shape), default_preset),
        ("%s on a group" % value, document('<g transform="%s">%s</g>' % (value, shape.replace(
            ' transform="%s"' % value, ' transform="translate(10)"'))), default_preset),
        ("%s, flattened" % value, document(shape), lambda svg: _krelo.flatten_svg(svg, None, True, True, True, True)),
    ]

# Each pass that reads, moves, joins or bakes a transform attribute, alone
# and in the default preset, on a list that does not parse.
SQUARE = '<path d="M10 10h20v20h-20z" fill="green"%s/>'
TRANSFORM_PASS_CASES = [
    ("collapseGroups", '<g transform="%s">' + SQUARE % ' transform="translate(10)"' + '</g>'),
    ("collapseGroups", '<g transform="translate(5)"><g transform="%s"><g transform="translate(5)">' + SQUARE % ""
     + '</g></g></g>'),
    ("moveGroupAttrsToElems", '<g transform="%s">' + SQUARE % "" + SQUARE.replace("M10", "M50") % "" + '</g>'),
    ("moveGroupAttrsToElems", '<g transform="translate(10)">' + SQUARE % ' transform="%s"' + '</g>'),
    ("moveElemsAttrsToGroup", '<g>' + SQUARE % ' transform="%s"' + SQUARE.replace("M10", "M50") % ' transform="%s"'
     + '</g>'),
    ("mergePaths", SQUARE % ' transform="%s"' + SQUARE.replace("M10", "M50") % ""),
    ("mergePaths", SQUARE % ' transform="%s"' + SQUARE.replace("M10", "M50") % ' transform="%s"'),
    ("removeUselessStrokeAndFill", '<path d="M10 10h20v20h-20z" fill="none" stroke="green" stroke-width="4" '
     'vector-effect="non-scaling-stroke" transform="%s"/>'),
    ("convertShapeToPath", '<rect x="10" y="10" width="20" height="20" fill="green" transform="%s"/>'),
    ("convertTransform", '<g transform="%s"><text x="10" y="40" font-size="20">Ab</text></g>'),
]
for value in ["rotate(90deg)", "translate(5px 5px)", "rotate(0.25turn)", "scale(200%)"]:
    for name, body in TRANSFORM_PASS_CASES:
        svg = document(body.replace("%s", value))
        TRANSFORM_CASES += [("%s: %s, %s" % (name, value, body[:40]), svg, plugins(name)),
                            ("default: %s, %s" % (value, body[:40]), svg, default_preset)]


# ---- generated documents ------------------------------------------------------------------

# (attribute, value as written) the passes rewrite, rename or remove, on a
# piece of drawing that carries it.
TOUCHED = [
    ("fill", "#ff0000", '<rect x="%d" y="10" width="15" height="80" fill="#ff0000"/>'),
    ("class", " a", '<rect x="%d" y="10" width="15" height="80" class=" a"/>'),
    ("id", "abc", '<rect x="%d" y="10" width="15" height="80" id="abc"/>'),
    ("x", "%d", '<rect x="%d" y="10" width="15" height="80"/>'),
    ("width", "15.000", '<rect x="%d" y="10" width="15.000" height="80"/>'),
    ("d", "M %d 10 h 15 v 80 h -15 z", '<path d="M %d 10 h 15 v 80 h -15 z"/>'),
    ("transform", "translate(0)", '<rect x="%d" y="10" width="15" height="80" transform="translate(0)"/>'),
    ("style", "fill: blue", '<rect x="%d" y="10" width="15" height="80" style="fill: blue"/>'),
    ("stroke-width", "2", '<rect x="%d" y="10" width="15" height="80" stroke="none" stroke-width="2"/>'),
    ("cx", "20.0", '<circle cx="%d.0" cy="50" r="8"/>'),
]
INVALID_LATER = ["bogus", "10px", "#ggg", "green blue", "rgb(1,2)", "url(#x) bogus"]
SELECTOR_FORMS = ['[%s]', '[%s="%s"]', '[%s^="%s"]', ':not([%s])', ':is(g, [%s])', 'g [%s]', '[%s] + *']


def generated_selector(rng, attribute, value):
    form = rng.choice(SELECTOR_FORMS)
    count = form.count("%s")
    selector = form % ((attribute, value[:1] if "^=" in form else value)[:count])
    if rng.random() < 0.3:
        selector = selector.replace(attribute, attribute.upper(), 1)
    return selector


def generated_document(rng):
    pieces = []
    sheet = []
    for i in range(rng.randint(1, 4)):
        attribute, value, piece = rng.choice(TOUCHED)
        x = 5 + 22 * i
        pieces.append(piece % x if "%d" in piece else piece)
        value = value % x if "%d" in value else value
        colour = rng.choice(["green", "blue", "lime", "orange"])
        rule = "%s{fill:%s}" % (generated_selector(rng, attribute, value), colour)
        if rng.random() < 0.3:
            rule = rng.choice(["svg{%s}", "@media screen{%s}"]) % rule
        sheet.append(rule)
    # Repeated declarations whose later value does not parse, in a rule and
    # in a style attribute.
    if rng.random() < 0.5:
        sheet.append("circle,path{fill:purple;fill:%s}" % rng.choice(INVALID_LATER))
    if rng.random() < 0.5:
        pieces.append('<rect x="80" y="80" width="15" height="15" style="fill:green;fill:%s;opacity:.5;opacity:%s"/>'
                      % (rng.choice(INVALID_LATER), rng.choice(["bogus", "1px"])))
    # ":empty" beside blank text.
    if rng.random() < 0.4:
        sheet.append(rng.choice(["g:empty+*{stroke:red;stroke-width:4}", "text:EMPTY ~ rect{fill:red}"]))
        pieces.insert(rng.randrange(len(pieces) + 1), rng.choice(["<g> </g>", "<g>\n</g>", "<text> </text>"]))
    rng.shuffle(sheet)
    return document("<style>%s</style>%s" % ("".join(sheet), "".join(pieces)))


GENERATED = [generated_document(random.Random(seed)) for seed in range(150)]


# ---- rendering ------------------------------------------------------------------------------

@pytest.fixture(scope="module")
def chromium():
    oracles.program("chromium", "chromium")
    from chromium_render import ChromiumRender
    with ChromiumRender((SIZE, SIZE)) as renderer:
        yield renderer


def differing_pixels(before, after):
    a = np.asarray(before).astype(np.int32)
    b = np.asarray(after).astype(np.int32)
    return int((np.abs(a - b).max(axis=2) > CHANNEL_TOLERANCE).sum())


def failures(cases, renderer):
    """The cases Chromium draws otherwise after their rewrite."""
    rewritten = [(name, svg, rewrite(svg)) for name, svg, rewrite in cases]
    drawn = renderer.render([text for _, svg, out in rewritten for text in (svg, out)])
    wrong = []
    for i, (name, svg, out) in enumerate(rewritten):
        before, after = drawn[2 * i], drawn[2 * i + 1]
        assert before is not None and after is not None, (name, out)
        if differing_pixels(before, after) > PIXEL_TOLERANCE:
            wrong.append((name, svg, out))
    return wrong


@pytest.mark.parametrize("table", [LATER_CASES, GRAMMAR_CASES, ATTRIBUTE_CASES, EMPTY_CASES, WHITE_SPACE_CASES,
                                   TRANSFORM_CASES],
                         ids=["later declarations", "grammar", "attribute selectors", "empty", "white space",
                              "transform attribute"])
def test_cases_draw_alike(table, chromium):
    assert failures(table, chromium) == []


def test_generated_documents_draw_alike(chromium):
    assert failures([("generated %d" % i, svg, default_preset) for i, svg in enumerate(GENERATED)], chromium) == []


# The comparisons mean something: nearly every case draws ink (the few that
# do not hide their shape on purpose).
def test_cases_draw_something(chromium):
    cases = [case for table in [LATER_CASES, GRAMMAR_CASES, ATTRIBUTE_CASES, EMPTY_CASES, WHITE_SPACE_CASES,
                                TRANSFORM_CASES] for case in table] + \
            [("generated", svg, None) for svg in GENERATED]
    drawn = chromium.render([svg for _, svg, _ in cases])
    blank = [name for (name, _, _), image in zip(cases, drawn)
             if image is None or int((np.asarray(image).min(axis=2) < 245).sum()) == 0]
    assert len(blank) <= 10, blank


def test_sanitizing_twice_gives_what_once_does():
    for svg in [document("<rect>&#xa0;</rect>"), document("<rect>&#x3000;</rect>"), document(XHTML % "&#xa0;"),
                document("<style>[class=' a']{fill:red} .x{fill:url(javascript:x)}</style><rect class=' a'/>")]:
        once = _krelo.sanitize_svg(svg)
        assert _krelo.sanitize_svg(once) == once, svg
        assert _krelo.sanitize_svg(svg, None, True, True, True, True) == \
            _krelo.sanitize_svg(_krelo.sanitize_svg(svg, None, True, True, True, True), None, True, True, True, True)
