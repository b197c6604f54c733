"""Style sheets read as CSS reads them: the default preset and the style runs
change no drawing whose sheet nests rules, writes names with escapes or
capitals, or selects by element order, nor one that holds XHTML.

Each case is drawn as given and after the rewrite, and the pixels compared,
by rsvg-convert where rsvg reads what the case needs (escapes, sibling
combinators, order pseudo-classes), else by headless Chromium (CSS nesting,
property names in capitals, at-rules, `all`, XHTML in a foreignObject). The
tables hold a case per mended fault; a generated table mixes sheets of every
nesting depth, escapes and letter case with bodies of removable elements.

scripts/install-deps.sh installs both renderers, Pillow and numpy (see
oracles.py for what a missing one means).
"""

import io
import random
import subprocess

import pytest

import _krelo
import oracles

np = oracles.module("numpy", "python3-numpy")
Image = oracles.module("PIL.Image", "python3-pil")

SIZE = 100
# A pixel differs when one channel moves by more than this.
CHANNEL_TOLERANCE = 40


def document(body):
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (SIZE, SIZE, body)


def default_preset(svg_text):
    return _krelo.optimize_svg(svg_text, None)


def inline_run(svg_text):
    return _krelo.inline_styles_svg(svg_text)


def plugins(*names):
    options = '{"preset":"none","plugins":[%s]}' % ",".join('{"name":"%s"}' % name for name in names)
    return lambda svg_text: _krelo.optimize_svg(svg_text, options)


SQUARE = '<rect x="10" y="10" width="80" height="80" style="fill:red"/>'
XHTML = '<foreignObject width="100" height="100"><div xmlns="http://www.w3.org/1999/xhtml" style="%s">' \
        '<p style="margin:0;width:100px;height:100px;background:blue"/></div></foreignObject>'

# (name, renderer, document, rewrite)
NAME_CASES = [
    # A sheet's property in capitals, escaped, nested or in an at-rule beats a
    # presentation attribute, not a declaration: the declaration stays.
    ("property in capitals", "chromium", document('<style>rect{FILL:blue}</style>' + SQUARE), inline_run),
    ("property escaped", "rsvg", document('<style>rect{f\\69ll:blue}</style>' + SQUARE), inline_run),
    ("property in a nested rule", "chromium", document('<style>svg{rect{fill:blue}}</style>' + SQUARE), inline_run),
    ("property in a media rule", "chromium",
     document('<style>@media screen{rect{Fill:blue}}</style>' + SQUARE), plugins("convertStyleToAttrs")),
    ("all", "chromium", document('<style>rect{all:initial;width:80px;height:80px}</style>' + SQUARE),
     plugins("convertStyleToAttrs")),
    ("a shorthand over its longhand", "chromium",
     document('<style>text{font:10px serif}</style><text x="5" y="60" style="font-size:40px">Ab</text>'),
     plugins("convertStyleToAttrs")),
]

NAMESPACE_CASES = [
    # An XHTML element reads no presentation attribute: its style stays.
    ("display of a div", "chromium", document(XHTML % "display:none"), inline_run),
    ("display of a div, default preset", "chromium", document(XHTML % "display:none"), default_preset),
    ("visibility of a div", "chromium", document(XHTML % "visibility:hidden"), inline_run),
    ("opacity of a div", "chromium", document(XHTML % "opacity:0"), plugins("convertStyleToAttrs")),
    ("display of an XHTML a", "chromium",
     document(XHTML.replace('<div', '<a').replace('</div>', '</a>') % "display:none"), inline_run),
]

SELECTOR_CASES = [
    # Nested rules, read as CSS nesting reads them.
    ("sibling nested in svg", "chromium",
     document('<style>svg{g+rect{fill:red}}</style><g/><rect width="100" height="100"/>'), default_preset),
    ("sibling nested with &", "chromium",
     document('<style>g{&amp;+rect{fill:red}}</style><g/><rect width="100" height="100"/>'), default_preset),
    ("a nested rule is no declaration", "chromium",
     document('<style>svg{g+rect{fill:red}}</style><g/><rect width="100" height="100"/>'), inline_run),
    ("a stroke from a nested rule", "chromium",
     document('<style>svg{path{stroke:red;stroke-width:4px}}</style>'
              '<g transform="scale(3)"><path d="M5 5H25V25" fill="none"/></g>'), default_preset),
    ("type nested", "chromium",
     document('<style>svg{rect{fill:blue}}</style><rect width="100" height="100"/>'), default_preset),
    # Escaped names.
    ("escaped type", "rsvg", document('<style>r\\65 ct{fill:blue}</style><rect width="100" height="100"/>'),
     default_preset),
    ("escaped pseudo-class", "rsvg",
     document('<style>rect:l\\61st-child{fill:blue}</style><rect width="100" height="100"/><title>t</title>'),
     default_preset),
    # Order: no element removed, inserted, reordered or renamed.
    ("an empty defs between", "rsvg",
     document('<style>g+rect{fill:red}</style><g><path d="M0 0H9"/></g><defs/><rect width="100" height="100"/>'),
     default_preset),
    ("metadata counts as a child", "rsvg",
     document('<style>rect:nth-child(3){fill:red}</style><metadata/><rect width="100" height="100"/>'),
     default_preset),
    ("a description counts as a child", "rsvg",
     document('<style>rect:nth-child(3){fill:red}</style><desc>d</desc><rect width="100" height="100"/>'),
     default_preset),
    ("merged paths count as children", "rsvg",
     document('<style>path:last-child{fill:red}</style><path d="M0 0H40V100H0Z"/><path d="M60 0H100V100H60Z"/>'),
     default_preset),
    ("a collapsed group's child moves up", "rsvg",
     document('<style>rect:first-child{fill:red}</style><g><rect width="100" height="100"/></g>'),
     default_preset),
    ("an empty group counts as a sibling", "rsvg",
     document('<style>g~rect{fill:red}</style><g/><rect width="100" height="100"/>'), default_preset),
    ("of-type and a renamed shape", "rsvg",
     document('<style>path:first-of-type{fill:red}</style>'
              '<rect width="50" height="100"/><path d="M50 0H100V100H50Z"/>'), default_preset),
    ("empty and hidden", "rsvg",
     document('<style>g:empty+rect{fill:red}</style><g><path d="M0 0" display="none"/></g>'
              '<rect width="100" height="100"/>'), default_preset),
    ("an emptied sheet holds a place", "rsvg",
     document('<style>.a{stroke:lime;stroke-width:20px}</style><style>rect:nth-child(3){fill:red}</style>'
              '<rect class="a" x="10" y="10" width="80" height="80"/>'), inline_run),
]


# ---- generated cases ------------------------------------------------------------

ORDER_SELECTORS = ["g+rect", "g~rect", "defs+rect", "rect:first-child", "rect:last-child", "rect:nth-child(%d)",
                   "rect:nth-last-child(%d)", "rect:first-of-type", "rect:only-child", "path:first-of-type",
                   "g:empty+rect", ":not(:first-child)", "rect:nth-of-type(2)"]
PLAIN_SELECTORS = ["rect", "rect.a", ".a", "rect:hover", "circle"]
PIECES = ['<g/>', '<defs/>', '<title>t</title>', '<desc>d</desc>', '<metadata/>', '<g><g/></g>', '<text/>',
          '<path d="M0 0" display="none"/>', '<g><path d="M0 0H1"/></g>']


def escaped(name, rng):
    """`name` with some letters written as CSS hex escapes."""
    out = []
    for c in name:
        if c.isalpha() and rng.random() < 0.3:
            out.append("\\%x " % ord(c))
        else:
            out.append(c)
    return "".join(out)


def recased(name, rng):
    return "".join(c.upper() if rng.random() < 0.5 else c for c in name)


def generated_selector(rng):
    selector = rng.choice(ORDER_SELECTORS + PLAIN_SELECTORS)
    if "%d" in selector:
        selector = selector % rng.randint(1, 5)
    if ":" in selector:
        # Pseudo-class names in any case, escaped or not; type names are
        # case-sensitive in SVG, so only escaped.
        head, _, pseudo = selector.partition(":")
        selector = escaped(head, rng) + ":" + escaped(recased(pseudo.split("(")[0], rng), rng) + \
            (("(" + pseudo.split("(", 1)[1]) if "(" in pseudo else "")
    else:
        selector = escaped(selector, rng)
    return selector


def generated_sheet(rng):
    property_name = escaped(recased("fill", rng), rng)
    depth = rng.randint(0, 3)
    # Nested, the selector is relative to the rule around it, with or
    # without "&".
    selector = ("&amp; " if depth and rng.random() < 0.5 else "") + generated_selector(rng)
    rule = "%s{%s:%s}" % (selector, property_name, rng.choice(["red", "blue", "lime"]))
    # Wrapped in rules that select the root or in a grouping rule: the same
    # elements, read through nesting.
    for _ in range(depth):
        rule = rng.choice(["svg{%s}", ":root{%s}", "@media screen{%s}", "svg{fill:none;%s}"]) % rule
    return rule


def generated_document(rng):
    body = [rng.choice(PIECES) for _ in range(rng.randint(0, 3))]
    shapes = ['<rect class="a" x="%d" y="0" width="20" height="100"/>' % (20 * i) for i in range(rng.randint(1, 3))]
    shapes.append('<path d="M80 0H100V100H80Z"/>')
    nodes = body + shapes
    rng.shuffle(nodes)
    return document("<style>%s</style>%s" % (generated_sheet(rng), "".join(nodes)))


GENERATED = [generated_document(random.Random(seed)) for seed in range(150)]


# ---- rendering --------------------------------------------------------------------

def rsvg_render(svg_text):
    png = subprocess.run([oracles.program("rsvg-convert", "librsvg2-bin"), "-f", "png"],
                         input=svg_text.encode("utf-8"), capture_output=True, check=True, timeout=60).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


@pytest.fixture(scope="module")
def chromium():
    oracles.program("chromium", "chromium")
    from chromium_render import ChromiumRender
    with ChromiumRender((SIZE, SIZE)) as renderer:
        yield renderer


def differing_pixels(before, after):
    a = np.asarray(before).astype(np.int32)
    b = np.asarray(after).astype(np.int32)
    assert a.shape == b.shape
    return int((np.abs(a - b).max(axis=2) > CHANNEL_TOLERANCE).sum())


def check_alike(cases, chromium_renderer):
    """Every case draws the same before and after its rewrite; the list of
    those that do not."""
    rewritten = [(name, renderer, fixture, rewrite(fixture)) for name, renderer, fixture, rewrite in cases]
    on_chromium = [c for c in rewritten if c[1] == "chromium"]
    drawn = chromium_renderer.render([t for c in on_chromium for t in c[2:]]) if on_chromium else []
    pictures = {}
    for i, case in enumerate(on_chromium):
        pictures[case[0]] = (drawn[2 * i], drawn[2 * i + 1])
    for name, renderer, fixture, result in rewritten:
        if renderer == "rsvg":
            pictures[name] = (rsvg_render(fixture), rsvg_render(result))
    failures = []
    for name, _, fixture, result in rewritten:
        before, after = pictures[name]
        assert before is not None and after is not None, (name, result)
        if differing_pixels(before, after):
            failures.append((name, fixture, result))
    return failures


@pytest.mark.parametrize("table", [NAME_CASES, NAMESPACE_CASES, SELECTOR_CASES], ids=["names", "namespaces",
                                                                                       "selectors"])
def test_cases_draw_alike(table, chromium):
    assert check_alike(table, chromium) == []


@pytest.mark.parametrize("rewrite", [default_preset, inline_run], ids=["default preset", "inline styles"])
def test_generated_sheets_draw_alike(rewrite, chromium):
    cases = [("generated %d" % i, "chromium", fixture, rewrite) for i, fixture in enumerate(GENERATED)]
    assert check_alike(cases, chromium) == []
