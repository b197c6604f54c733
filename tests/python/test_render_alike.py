"""Rewrites that must not change what a drawing shows.

Each fixture is rendered with rsvg-convert as given and after the rewrite,
and the pixels are compared. The fixtures are small drawings of what a
rewrite can get wrong on real drawings: spaces between words of a text, sizes in
absolute and relative units, a path with a hole, and dots drawn by a
zero-length segment with a round cap (rsvg-convert draws no square cap on
a segment without direction).

scripts/install-deps.sh installs rsvg-convert (librsvg2-bin), Pillow, numpy
and a font, so these tests run wherever the suite runs (see oracles.py for
what a missing one means).
"""

import io
import subprocess

import pytest

import _krelo
import oracles

np = oracles.module("numpy", "python3-numpy")
Image = oracles.module("PIL.Image", "python3-pil")

RSVG = oracles.program("rsvg-convert", "librsvg2-bin")

# A pixel differs when one premultiplied channel moves by more than this.
CHANNEL_TOLERANCE = 40


def render(svg_text):
    """The drawing as an RGBA array at its own size."""
    png = subprocess.run([RSVG, "-f", "png"], input=svg_text.encode("utf-8"),
                         capture_output=True, check=True, timeout=60).stdout
    rgba = np.asarray(Image.open(io.BytesIO(png)).convert("RGBA")).astype(np.int32)
    alpha = rgba[..., 3:4]
    return np.concatenate([rgba[..., :3] * alpha // 255, alpha], axis=2)


def differing_pixels(before, after):
    return int((np.abs(before - after).max(axis=2) > CHANNEL_TOLERANCE).sum())


def document(body, size='width="100" height="100"'):
    return '<svg xmlns="http://www.w3.org/2000/svg" %s>%s</svg>' % (size, body)


def rewritten(svg_text):
    """A document rewrite that keeps the size: read, then write compact."""
    return _krelo.resize_svg(svg_text, None, None)


def path_optimized(profile):
    """Replaces the d attribute of the fixture's only path by its optimized text."""
    def rewrite(svg_text):
        start = svg_text.index(' d="') + 4
        end = svg_text.index('"', start)
        path = _krelo.PathData.parse(svg_text[start:end])
        path.optimize(profile)
        return svg_text[:start] + path.to_string() + svg_text[end:]
    return rewrite


TEXT = ('viewBox="0 0 240 40" width="240" height="40"',
        '<text x="4" y="30" font-family="DejaVu Sans" font-size="20">%s</text>')
HOLE = ('<path d="M10 10 L90 10 L90 90 L10 90 Z M70.5 30.25 L30 30 L30 70 L70 70" fill-rule="%s"/>')
DOT = '<path d="%s" stroke="#000" stroke-width="6" stroke-linecap="%s"/>'
UNIT_BODY = '<rect x="2" y="2" width="30" height="20" fill="#c00"/><circle cx="40" cy="30" r="8"/>'


def unit_case(width, height):
    return document(UNIT_BODY, 'width="%s" height="%s"' % (width, height))


def default_preset(svg_text):
    return _krelo.optimize_svg(svg_text, None)


SQUARE = '<rect class="a" x="10" y="10" width="80" height="80" style="%s"/>'
STYLED = '<style>%s</style>' + SQUARE
# Declarations as CSS reads them: an escaped name is the name it decodes to;
# a stray "}" or ";" makes the rule after it invalid; a shorthand and its
# longhands decide in the order written.
STYLE_CASES = [
    ("escaped name beats a sheet rule", document(STYLED % (".a{fill:red}", "f\\69ll:blue"))),
    ("escaped name in a sheet rule", document(STYLED % (".a{f\\69ll:blue}", ""))),
    ("escaped name, important", document(STYLED % (".a{fill:red}", "fill:green;f\\69ll:blue !important"))),
    ("stray brace drops the next rule", document(STYLED % ("} .a{fill:red}", ""))),
    ("stray semicolon drops the next rule", document(STYLED % ("; .a{fill:red} rect{stroke:blue}", "stroke-width:6"))),
    ("stray brace in a selector list", document(STYLED % ("}.b, .a{fill:red}", ""))),
    ("longhand after its shorthand", document(
        '<text x="10" y="60" style="font-size:40px;font:10px DejaVu Sans;font-size:30px">Ab</text>')),
    ("shorthand after its longhand", document(
        '<text x="10" y="60" style="font-size:30px;font:10px DejaVu Sans">Ab</text>')),
    ("shorthand from a sheet, longhand own", document(
        '<style>text{font:10px DejaVu Sans}</style><text x="10" y="60" style="font-size:30px">Ab</text>')),
    ("marker shorthand after its longhand", document(
        '<marker id="m" markerWidth="9" markerHeight="9" refX="4" refY="4"><circle cx="4" cy="4" r="4"/></marker>'
        '<path d="M10 50H90" stroke="#000" style="marker-end:url(#m);marker:none"/>')),
    # A value that does not parse never decides.
    ("display that does not parse", document(
        '<rect x="10" y="10" width="30" height="30" style="display:none;display:bogus"/>'
        '<rect x="50" y="50" width="30" height="30"/>')),
    ("font shorthand without a family", document(
        '<text x="10" y="60" style="font-size:30px;font:10px;font-family:DejaVu Sans">Ab</text>')),
    # Importance as the tokenizer reads it.
    ("comment inside the importance marker", document(SQUARE % "fill:red !/**/important;fill:blue")),
    # Geometry set in style beats the attribute: the shape keeps it.
    ("width in style", document('<rect x="10" y="10" width="20" height="80" style="width:80px"/>')),
    ("radius in style", document('<circle cx="50" cy="50" r="10" style="r:40px"/>')),
    # Radii that are absent, auto or negative are auto.
    ("negative corner radius", document(
        '<rect x="10" y="10" width="80" height="80" rx="-3" ry="30" fill="none" stroke="#000" stroke-width="4"/>')),
    ("ellipse without rx", document('<ellipse cx="50" cy="50" ry="30"/>')),
]

CASES = [
    # Whitespace-only text inside text elements is kept.
    ("space between tspans", document(TEXT[1] % "<tspan>Hello</tspan> <tspan>World</tspan>", TEXT[0]),
     rewritten),
    ("line break between tspans",
     document(TEXT[1] % "\n  <tspan>Hello</tspan>\n  <tspan>World</tspan>\n", TEXT[0]), rewritten),
    ("space deeper inside the text",
     document(TEXT[1] % "<a><tspan>Hello</tspan> <tspan>World</tspan></a>", TEXT[0]), rewritten),
    # A viewBox derived from an absolute size is in user units.
    ("size in inches", unit_case("1in", "0.5in"), rewritten),
    ("size in centimetres", unit_case("2cm", "1.5cm"), rewritten),
    ("size in millimetres", unit_case("20mm", "15mm"), rewritten),
    ("size in points", unit_case("72pt", "36pt"), rewritten),
    ("size in picas", unit_case("6pc", "3pc"), rewritten),
    ("size in pixels", unit_case("100px", "60"), rewritten),
    # No viewBox can be derived from a relative size.
    ("size in percent", unit_case("50%", "50%"), rewritten),
    ("size in em", unit_case("5em", "4em"), rewritten),
    # Reversing subpaths keeps the filled area under both fill rules.
    ("hole, nonzero rule", document(HOLE % "nonzero"), path_optimized("size")),
    ("hole, even-odd rule", document(HOLE % "evenodd"), path_optimized("size")),
    ("hole, every pass", document(HOLE % "nonzero"), path_optimized("all")),
    # A zero-length segment that is the only one of its subpath draws a dot.
    ("dot by a line", document(DOT % ("M50 50 L50 50", "round")), path_optimized("safe")),
    ("dot by h0", document(DOT % ("M50 50 h0", "round")), path_optimized("safe")),
    ("dot by Z", document(DOT % ("M50 50 Z", "round")), path_optimized("safe")),
    ("dot by Z, every pass", document(DOT % ("M50 50 Z", "round")), path_optimized("all")),
    ("dots after a stroke", document(DOT % ("M10 10 L40 10 M50 50 L50 50 M70 70 Z", "round")),
     path_optimized("all")),
    ("dot by a curve", document(DOT % ("M50 50 C50 50 50 50 50 50", "round")), path_optimized("closed")),
]


CASES += [(name, fixture, default_preset) for name, fixture in STYLE_CASES]
# The one shorthand table: mask never resets mask-type.
CASES.append(("mask-type beside a later mask shorthand, inlined", document(
    '<style>.m{mask-type:alpha} .m{mask:none}</style>'
    '<mask id="k" class="m"><rect width="100" height="100" fill="blue"/></mask>'
    '<rect x="10" y="10" width="80" height="80" fill="#0a0" mask="url(#k)"/>'), _krelo.inline_styles_svg))


@pytest.mark.parametrize("fixture, rewrite", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_rewrite_renders_alike(fixture, rewrite):
    result = rewrite(fixture)
    before = render(fixture)
    after = render(result)
    assert before[..., 3].any(), "the fixture draws nothing (is a font installed?)"
    assert before.shape == after.shape, result
    assert differing_pixels(before, after) == 0, result
