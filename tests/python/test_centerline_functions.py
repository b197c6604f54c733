"""The centerline functions: signatures, the report's form, defaults for
absent or blank options, and errors raised as ValueError with the engine's
message."""

import inspect
import json

import pytest

import _krelo

BAR = "M0 0 L100 0 L100 10 L0 10 Z"
BOX = "M0 0 L100 0 L100 40 L0 40 Z"
BAR_STYLE = "fill: none; stroke: {}; stroke-linecap: round; stroke-width: 10px; stroke-linejoin: round;"


@pytest.mark.parametrize("name, signature", [
    ("centerline_path_data_json", "(path_data, options_json)"),
    ("centerline_svg_text", "(svg_text, options_json)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


def test_report_of_a_bar():
    text = _krelo.centerline_path_data_json(BAR, None)
    assert text == ('{"ctx":{"height":54,"min_x":0.0,"min_y":0.0,"pad":16,"scale":2.0,"width":234},'
                    '"d":"M94.75 4.75 L5.25 4.75","stroke_width":10.0}')
    assert list(json.loads(text)) == ["ctx", "d", "stroke_width"]
    assert json.loads(_krelo.centerline_path_data_json(BOX, "{}"))["ctx"] == {
        "height": 114, "min_x": 0.0, "min_y": 0.0, "pad": 16, "scale": 2.0, "width": 234}


@pytest.mark.parametrize("options", [None, "", " \n\t", "\u3000", "{}", "[]"])
def test_absent_or_blank_options_are_the_defaults(options):
    assert _krelo.centerline_path_data_json(BAR, options) == _krelo.centerline_path_data_json(BAR, None)


def test_options_reach_the_engine():
    report = json.loads(_krelo.centerline_path_data_json(
        BAR, '{"scale": 1, "decimals": 0, "stroke_width": "inf", "polyline": true, "simplify": 0}'))
    assert report["stroke_width"] is None  # not finite
    assert report["d"].startswith("M95 5 L94 5 L93 5")  # cell centres x.5, rounded


def test_document_variant():
    svg = '<svg viewBox="0 0 100 10"><g stroke="red"><path d="%s"/></g></svg>' % BAR
    assert _krelo.centerline_svg_text(svg, None) == (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 10">\n'
        '  <path style="%s" d="M94.75 4.75 L5.25 4.75"/>\n</svg>' % BAR_STYLE.format("red"))
    assert _krelo.centerline_svg_text(svg_text=svg, options_json='{"decimals": 1}') == (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 10">\n'
        '  <path style="%s" d="M94.8 4.8 L5.3 4.8"/>\n</svg>' % BAR_STYLE.format("red"))


@pytest.mark.parametrize("call, message", [
    (lambda: _krelo.centerline_path_data_json(BAR, "[1]"),
     "Invalid centerline options JSON: invalid type: integer `1`, expected a string at line 1 column 2"),
    (lambda: _krelo.centerline_path_data_json(BAR, '{"mode": "ALL"}'), "--mode must be longest or all"),
    (lambda: _krelo.centerline_path_data_json("", '{"fill_rule": "nonzero"}'), "Only evenodd fill rule is supported"),
    (lambda: _krelo.centerline_path_data_json("M0 0 L5 5", None), "Rasterization produced an empty mask"),
    (lambda: _krelo.centerline_path_data_json(BAR, '{"scale": 0}'), "--scale must be greater than zero"),
    (lambda: _krelo.centerline_svg_text("<svg/>", None), "No path elements found in SVG input"),
    (lambda: _krelo.centerline_svg_text("<svg", '{"mode": "x"}'),
     "Could not parse SVG input: Could not parse SVG: Malformed XML. 1:1 unclosed token"),
    (lambda: _krelo.centerline_svg_text("<svg/>", "{"),
     "Invalid centerline options JSON: EOF while parsing an object at line 1 column 1"),
])
def test_errors_are_value_errors(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == message


def test_argument_conversion():
    assert _krelo.centerline_path_data_json(options_json=None, path_data=BAR) == \
        _krelo.centerline_path_data_json(BAR, None)
    with pytest.raises(TypeError):
        _krelo.centerline_path_data_json(BAR)
    with pytest.raises(TypeError):
        _krelo.centerline_path_data_json(BAR, {})
    with pytest.raises(TypeError):
        _krelo.centerline_svg_text(b"<svg/>", None)


def test_center_command_through_cli_run():
    assert _krelo.cli_run(["c", "--path", BAR, "--emit", "d"]) == (0, "M94.75 4.75 L5.25 4.75", "")
    assert _krelo.cli_run(("center",)) == (1, "", "Provide exactly one of --path or --input")


def test_a_document_shares_one_raster_budget(tmp_path):
    # Each path: a bar and a lone far point, 4000 x 4000 cells at scale 2
    # without a cap; four fit in a document's 2^26 cells, the fifth does not.
    far = '<path d="M0 0 H40 V4 H0 Z M2000 2000"/>'
    message = ("Raster budget spent: the paths of the document span more than 67108864 cells in all; "
               "lower --scale or --max-size")
    assert _krelo.centerline_svg_text("<svg>" + far * 4 + "</svg>", '{"max_size": 0}').count("<path") == 4
    with pytest.raises(ValueError) as raised:
        _krelo.centerline_svg_text("<svg>" + far * 100 + "</svg>", '{"max_size": 0}')
    assert raised.value.args == (message,)
    source = tmp_path / "far.svg"
    source.write_text("<svg>" + far * 100 + "</svg>", encoding="utf-8")
    assert _krelo.cli_run(["center", "-i", str(source), "--svg-paths", "all", "--max-size", "0"]) == (1, "", message)
