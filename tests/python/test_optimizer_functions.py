"""The optimizer functions: optimize_svg with JSON options and the plugin list."""

import inspect
import json
import re

import pytest

import _krelo

SVG_NS = 'xmlns="http://www.w3.org/2000/svg"'


@pytest.mark.parametrize("name, signature", [
    ("optimize_svg", "(svg_text, options_json)"),
    ("builtin_plugins_json", "()"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


def test_builtin_plugins_json():
    text = _krelo.builtin_plugins_json()
    names = json.loads(text)
    assert text == json.dumps(names, separators=(",", ":"))
    assert len(names) == 57 and len(set(names)) == 57
    assert names[0] == "removeDoctype" and names[-1] == "reusePaths"
    assert "cleanupIds" in names and "cleanupIDs" in names


NONE = json.dumps({"preset": "none", "plugins": [{"name": "removeComments"}]})


@pytest.mark.parametrize("options", [None, "", "  \n\t", "{}", "[]"])
def test_absent_or_blank_options_are_the_defaults(options):
    # The default preset: a row without a body fails the same way for all.
    first = None
    try:
        first = ("ok", _krelo.optimize_svg("<svg/>", "{}"))
    except ValueError as error:
        first = ("error", str(error))
    try:
        got = ("ok", _krelo.optimize_svg("<svg/>", options))
    except ValueError as error:
        got = ("error", str(error))
    assert got == first


def test_options_reach_the_optimizer():
    assert _krelo.optimize_svg("<!-- a --><svg><!-- b --><g/></svg>", NONE) == f"<svg {SVG_NS}><g/></svg>"
    options = json.dumps({"preset": "none", "pretty": True, "indent": 1, "final_newline": True,
                          "eol": "crlf", "datauri": "unenc"})
    assert _krelo.optimize_svg("<svg><g/></svg>", options) == f"data:image/svg+xml,<svg {SVG_NS}>\r\n <g />\r\n</svg>\n"
    assert _krelo.optimize_svg("<svg/>", '["none",[],[],null,false,false,2,null,false,"base64"]').startswith(
        "data:image/svg+xml;base64,")


@pytest.mark.parametrize("options, message", [
    ("null", "Invalid optimizer options JSON: invalid type: null, expected struct OptimizeOptionsCore at line 1 column 4"),
    ('{"indent":-1}', "Invalid optimizer options JSON: invalid value: integer `-1`, expected usize at line 1 column 12"),
    ('{"plugins":["a"]}',
     'Invalid optimizer options JSON: invalid type: string "a", expected struct PluginSpecCore at line 1 column 15'),
    (' {"preset":1} ', "Invalid optimizer options JSON: invalid type: integer `1`, expected a string at line 1 column 12"),
    ('{"preset":"fast"}', "--krelo-preset must be default or none"),
    ('{"preset":"none","plugins":[["Nope"]]}', "Unknown KRELO plugin: Nope"),
    ('{"preset":"none","datauri":"hex"}', "--krelo-datauri must be base64, enc, or unenc"),
    ('{"preset":"none","indent":65}', "indent must be at most 64"),
])
def test_refusals(options, message):
    with pytest.raises(ValueError) as error:
        _krelo.optimize_svg("<svg/>", options)
    assert str(error.value) == message


def test_parse_failure_is_raised():
    with pytest.raises(ValueError, match="^Could not parse SVG: Malformed XML. "):
        _krelo.optimize_svg("<svg>", '{"preset":"none"}')


def test_precision_above_20_is_20():
    # No built plugin writes numbers yet: a precision far above the writer's
    # bound is accepted because it is clamped before the optimizer sees it.
    options = json.dumps({"preset": "none", "float_precision": 10**9})
    assert _krelo.optimize_svg("<svg/>", options) == f"<svg {SVG_NS}/>"


def test_arguments_are_required():
    with pytest.raises(TypeError):
        _krelo.optimize_svg("<svg/>")
    assert _krelo.optimize_svg(svg_text="<svg/>", options_json='{"preset":"none"}') == f"<svg {SVG_NS}/>"


def test_command_line_lists_and_optimizes(tmp_path):
    code, out, err = _krelo.cli_run(["l"])
    assert (code, err) == (0, "")
    assert out.splitlines() == [name + "\tplugin" for name in json.loads(_krelo.builtin_plugins_json())]
    source = tmp_path / "in.svg"
    source.write_text("<!-- x --><svg><g/></svg>", encoding="utf-8")
    target = tmp_path / "out.svg"
    code, out, err = _krelo.cli_run(["opt", "-i", str(source), "-o", str(target), "--krelo-preset", "none",
                                     "--krelo-plugin", "removeXMLNS"])
    assert (code, out, err) == (0, "", "")
    assert target.read_text(encoding="utf-8") == "<svg><g/></svg>\n"


# Fault: geometry that overflowed reached the path data as "inf" and "NaN"
# (the circle's diameter passes the double range), and a large number was
# rounded one step off (1e21 + 1 is 1e21 in doubles, so the line is h0).
@pytest.mark.parametrize("svg, expected", [
    (f'<svg {SVG_NS}><path d="M1e21 0h1"/></svg>', f'<svg {SVG_NS}><path d="M1000000000000000000000 0h0"/></svg>'),
    (f'<svg {SVG_NS}><path d="M-1e308 0L1e308 0"/></svg>', None),
])
def test_large_numbers_are_written_as_they_read(svg, expected):
    out = _krelo.optimize_svg(svg, "{}")
    assert "inf" not in out and "NaN" not in out
    if expected is not None:
        assert out == expected


def test_shapes_whose_geometry_overflows_are_left_as_they_are():
    svg = f'<svg {SVG_NS}><circle r="1.7976931348623157e308"/></svg>'
    assert _krelo.convert_shapes_svg(svg, 3) == svg
    out = _krelo.optimize_svg(svg, "{}")
    assert "<circle" in out and "<path" not in out and "inf" not in out


# Fault: a relative number was its difference from the reader's point rounded
# on its own, which parts from the rounded target at a tie: the last v of the
# first drawing landed on 26.5312, one step beside the start 26.5313, and the
# Z after it drew a reversed sliver that notched the stroke's mitred corner.
@pytest.mark.parametrize("d, expected", [
    ("M9.53125 26.53125L2.5 30.5H9.53125V27.40625V26.53125Z", "M9.5313 26.5313L2.5 30.5H9.5313V27.4063v-.875Z"),
    # Negative coordinates; a smooth curve (its control point relative too).
    ("M-0.10905 -0.11395L-0.27175 0.03115L-0.15825 -0.27595L-0.10905 -0.11395Z", None),
    ("M-0.22265 0.12265C0.19675 0.12345 -0.21775 -0.15685 -0.13655 -0.18025S-0.10125 -0.18705 -0.22265 0.12265Z",
     None),
])
def test_subpaths_close_on_their_start(d, expected):
    svg = f'<svg {SVG_NS}><path d="{d}" stroke="#000" fill="none"/></svg>'
    written = re.search(r' d="([^"]*)"', _krelo.optimize_svg(svg, None)).group(1)
    if expected is not None:
        assert written == expected
    items = json.loads(_krelo.parse_path_json(written))
    assert items[-1]["command"] == "Z"
    # The point before Z, read as a reader reads it, is the start itself.
    assert items[-2]["args"][-2:] == pytest.approx(items[0]["args"], abs=1e-9), written
