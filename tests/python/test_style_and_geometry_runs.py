"""The fixed runs of the style and geometry plugins (inline_styles_svg,
convert_shapes_svg, flatten_svg) and the default preset's geometry passes.

Besides the texts, a small set of drawings goes through rsvg-convert before
and after: flattening and the default preset must not change how they look.
"""

import inspect
import io
import subprocess

import pytest

import _krelo
import oracles

SVG = 'xmlns="http://www.w3.org/2000/svg"'


def doc(body, attrs='height="32" viewBox="0 0 32 32" width="32"'):
    return f'<svg {SVG} {attrs}>{body}</svg>'


# ---- signatures and defaults ----------------------------------------------------------

@pytest.mark.parametrize("name, signature", [
    ("inline_styles_svg", "(svg_text, precision=None, remove_style_elements=True)"),
    ("convert_shapes_svg", "(svg_text, precision)"),
    ("flatten_svg", "(svg_text, precision=None, flatten_transforms=True, flatten_groups=True, "
                    "shapes_to_paths=True, plain=False)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


def test_defaults_are_the_documented_values():
    svg = doc('<style>.a{fill:red}</style><g transform="translate(1,2)"><rect class="a" width="3" height="4"/>'
              '<!-- c --></g>')
    assert _krelo.inline_styles_svg(svg) == _krelo.inline_styles_svg(svg, None, True)
    assert _krelo.flatten_svg(svg) == _krelo.flatten_svg(svg, None, True, True, True, False)
    with pytest.raises(TypeError):
        _krelo.convert_shapes_svg(svg)


def test_failures_raise_value_error():
    for call in (lambda t: _krelo.inline_styles_svg(t), lambda t: _krelo.convert_shapes_svg(t, None),
                 lambda t: _krelo.flatten_svg(t)):
        with pytest.raises(ValueError, match="^Could not parse SVG: "):
            call("<svg><g></svg>")


def test_precision_reaches_the_run_unchanged():
    svg = doc('<circle cx="1.123456789" cy="1" r="1"/>')
    assert ".1234568 1A" in _krelo.convert_shapes_svg(svg, 7)
    assert ".1235 1A" in _krelo.convert_shapes_svg(svg, None)
    # No bound of 20 as optimize_svg has: 30 decimals write more digits.
    assert len(_krelo.convert_shapes_svg(svg, 30)) > len(_krelo.convert_shapes_svg(svg, 20))
    with pytest.raises((ValueError, OverflowError)):
        _krelo.convert_shapes_svg(svg, 65536)


# ---- what the runs do ------------------------------------------------------------------

def test_inline_styles_svg():
    svg = doc('<style>.a{fill:red} #b{stroke:blue} @media print{.a{opacity:.5}}</style>'
              '<rect class="a" width="1" height="1"/><rect id="b" class="a" width="1" height="1"/>')
    out = _krelo.inline_styles_svg(svg)
    # Inlined, turned into attributes, sorted; the media query stays in its sheet.
    assert '<rect class="a" fill="red" height="1" width="1"/>' in out
    assert '<rect class="a" fill="red" height="1" id="b" stroke="blue" width="1"/>' in out
    assert "<style>@media print{.a{opacity:.5}}</style>" in out
    kept = _krelo.inline_styles_svg(svg, None, False)
    assert "<style>.a{fill:red} #b{stroke:blue}" in kept


def test_convert_shapes_svg():
    out = _krelo.convert_shapes_svg(doc('<rect x="1" y="1" width="2" height="2" fill="red"/><line x2="3"/>'), None)
    assert out == doc('<path d="M1 1H3V3H1Z" fill="red"/><path d="M0 0L3 0"/>')


def test_flatten_svg():
    svg = doc('<g><g transform="translate(10,0)"><rect width="5" height="5"/></g><text>t</text></g>')
    assert _krelo.flatten_svg(svg) == doc('<path d="M10 0h5V5H10Z"/><text>t</text>')
    # Transforms only: the groups stay, the rect is baked into a path.
    assert _krelo.flatten_svg(svg, None, True, False, False, False) == (
        doc('<g><g><path d="M10 0h5V5H10Z"/></g><text>t</text></g>'))
    # Nothing asked: only empty containers go and attributes are sorted.
    assert _krelo.flatten_svg(svg, None, False, False, False, False) == (
        doc('<g><g transform="translate(10,0)"><rect height="5" width="5"/></g><text>t</text></g>'))


# ---- rendering stays the same ----------------------------------------------------------

RENDER_CASES = {
    "transforms": doc(
        '<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" x2="32"><stop offset="0" '
        'stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient>'
        '<clipPath id="c"><rect width="6" height="6"/></clipPath></defs>'
        '<g transform="rotate(30 8 8)"><rect x="2" y="4" width="12" height="6" stroke="#000" stroke-width="2" '
        'fill="#f80"/></g><g transform="scale(2,1)"><circle cx="12" cy="6" r="3" stroke="#00f" fill="none"/></g>'
        '<g transform="translate(2,18)"><rect width="10" height="10" fill="url(#g)"/></g>'
        '<g transform="translate(18,18)" clip-path="url(#c)"><rect width="12" height="12" fill="#0a0"/></g>'
        '<g transform="translate(14,10)"><path id="p" d="M0 0h4v4h-4z"/></g><use href="#p" x="14" y="-6"/>'),
    "paths": doc(
        '<path d="M2 2h8v8h-8z"/><path d="m5 5h8v8h-8z"/><path d="m18 2 8 0 0 8z"/>'
        '<path fill-rule="evenodd" d="M2 20h6v6h-6z"/><path fill-rule="evenodd" d="M4 22h6v6h-6z"/>'
        '<circle cx="22" cy="22" r="7" fill="none" stroke="#000" stroke-width="3" stroke-dasharray="6 4"/>'),
    "style sheets": doc(
        '<style>#x{fill:#f00} rect{fill:#00f} .k{stroke:#0f0 !important} rect[y="18"]{opacity:.5}</style>'
        '<rect id="x" class="k" x="2" y="2" width="12" height="12" style="stroke:#000"/>'
        '<rect x="16" y="16" width="12" height="12"/><rect x="2" y="18" width="8" height="8"/>'),
}


def render(svg_text):
    from PIL import Image
    png = subprocess.run(["rsvg-convert", "-w", "48"], input=svg_text.encode(), capture_output=True,
                         check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def differing_pixels(a, b):
    """Pixels where some channel, alpha included, differs by more than 40."""
    if a.size != b.size:
        return a.size[0] * a.size[1]
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if max(abs(x - y) for x, y in zip(p, q)) > 40)


@pytest.mark.parametrize("name", sorted(RENDER_CASES))
def test_default_preset_and_flatten_keep_the_drawing(name):
    oracles.program("rsvg-convert", "librsvg2-bin")
    svg = RENDER_CASES[name]
    before = render(svg)
    for out in (_krelo.optimize_svg(svg, None), _krelo.flatten_svg(svg)):
        assert differing_pixels(before, render(out)) <= 4, out
