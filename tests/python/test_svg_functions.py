"""The SVG-document functions: the info and validation reports (which put
failures into their JSON) and the viewBox and resize edits (which raise)."""

import inspect
import json

import pytest

import _krelo

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="10" height="10"/></svg>'


@pytest.mark.parametrize("name, signature", [
    ("validate_svg_json", "(svg_input, strict)"),
    ("get_svg_info_json", "(svg_input)"),
    ("set_viewbox_svg", "(svg_text, viewbox, precision=None, remove_dimensions=False)"),
    ("resize_svg", "(svg_text, width, height)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


def is_compact(text):
    return text == json.dumps(json.loads(text), separators=(",", ":"), sort_keys=True, ensure_ascii=False)


# --- get_svg_info_json --------------------------------------------------------------

def test_info_of_markup():
    text = _krelo.get_svg_info_json(SVG)
    assert is_compact(text)
    report = json.loads(text)
    assert report["source"] is None
    assert report["width"] == "100" and report["height"] == "50"
    assert report["element_counts"] == {"rect": 1, "svg": 1}
    assert "error" not in report


def test_info_of_a_file(tmp_path):
    path = tmp_path / "drawing.svg"
    path.write_text(SVG, encoding="utf-8")
    report = json.loads(_krelo.get_svg_info_json(str(path)))
    assert report["source"] == str(path)
    assert report["shapes"] == 1


@pytest.mark.parametrize("svg_input, start", [
    ("<svg", "XML parse error: "),
    ("not a file and not markup", "XML parse error: "),
    ("", "XML parse error: "),
])
def test_info_failures_are_reported_not_raised(svg_input, start):
    text = _krelo.get_svg_info_json(svg_input)
    report = json.loads(text)
    assert list(report) == ["error"]
    assert report["error"].startswith(start)


def test_info_of_an_unreadable_file(tmp_path):
    report = json.loads(_krelo.get_svg_info_json(str(tmp_path)))  # a directory exists but cannot be read
    assert list(report) == ["error"]
    assert not report["error"].startswith("XML parse error")


# --- validate_svg_json ---------------------------------------------------------------

def test_validate_a_valid_document():
    text = _krelo.validate_svg_json(SVG, False)
    assert text == '{"error":null,"issues":[],"source":null,"valid":true}'


def test_strict_counts_warnings():
    relaxed = json.loads(_krelo.validate_svg_json("<svg><rect/></svg>", False))
    strict = json.loads(_krelo.validate_svg_json("<svg><rect/></svg>", True))
    assert relaxed["issues"] == strict["issues"]
    assert {issue["level"] for issue in strict["issues"]} == {"warning"}
    assert relaxed["valid"] is True and strict["valid"] is False


def test_validate_failures_are_reported_not_raised():
    text = _krelo.validate_svg_json("<svg", True)
    assert is_compact(text)
    report = json.loads(text)
    assert report["valid"] is False
    assert report["error"].startswith("XML parse error: ")
    assert report["issues"] == [{"level": "error", "reason": report["error"]}]


def test_validate_a_file(tmp_path):
    path = tmp_path / "drawing.svg"
    path.write_text(SVG, encoding="utf-8")
    assert json.loads(_krelo.validate_svg_json(str(path), False))["source"] == str(path)


@pytest.mark.parametrize("call, parameter", [
    (lambda: _krelo.validate_svg_json(SVG, None), "strict"),
    (lambda: _krelo.validate_svg_json(SVG, 1), "strict"),
    (lambda: _krelo.get_svg_info_json(None), "svg_input"),
    (lambda: _krelo.get_svg_info_json(b"<svg/>"), "svg_input"),
])
def test_report_argument_refusals(call, parameter):
    with pytest.raises(TypeError) as caught:
        call()
    assert caught.value.__notes__ == [f"while processing '{parameter}'"]


def test_strict_is_required():
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'strict'"):
        _krelo.validate_svg_json(SVG)


# --- set_viewbox_svg -----------------------------------------------------------------------

@pytest.mark.parametrize("args, kwargs, expected", [
    ((SVG, "0 0 100 50"), {},
     '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">'
     '<rect width="10" height="10"/></svg>'),
    ((SVG, "0,0,100.123456789,50", 2, True), {},
     '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100.12 50"><rect width="10" height="10"/></svg>'),
    ((SVG, "0 0 1.23456789 1"), {"precision": None}, None),
    ((SVG,), {"viewbox": "-1 -2 3 4", "remove_dimensions": True},
     '<svg xmlns="http://www.w3.org/2000/svg" viewBox="-1 -2 3 4"><rect width="10" height="10"/></svg>'),
])
def test_set_viewbox(args, kwargs, expected):
    result = _krelo.set_viewbox_svg(*args, **kwargs)
    if expected is None:
        assert 'viewBox="0 0 1.234568 1"' in result  # six decimals when no precision is given
    else:
        assert result == expected


@pytest.mark.parametrize("svg, viewbox, message", [
    ("<svg", "0 0 1 1", "Could not parse SVG: "),
    ("<g/>", "0 0 1 1", "Root element is not <svg>"),
    (SVG, "0 0 1", "viewBox requires four numbers: min-x min-y width height"),
    (SVG, "0 0 1 1 1", "viewBox requires four numbers: min-x min-y width height"),
    (SVG, "", "viewBox requires four numbers: min-x min-y width height"),
    (SVG, "0 0 -1 1", "viewBox width and height must be non-negative"),
    (SVG, "0 0 1 -1", "viewBox width and height must be non-negative"),
])
def test_set_viewbox_failures(svg, viewbox, message):
    with pytest.raises(ValueError) as caught:
        _krelo.set_viewbox_svg(svg, viewbox)
    assert type(caught.value) is ValueError
    assert caught.value.args[0].startswith(message)
    if not message.endswith(": "):
        assert caught.value.args == (message,)


def test_set_viewbox_precision_bound_and_kinds():
    with pytest.raises(ValueError) as caught:
        _krelo.set_viewbox_svg(SVG, "0 0 1 1", 65536)
    assert caught.value.args == ("precision must be at most 65535",)
    assert "viewBox" in _krelo.set_viewbox_svg(SVG, "0 0 1 1", 65535)
    with pytest.raises(TypeError) as caught:
        _krelo.set_viewbox_svg(SVG, None)
    assert caught.value.__notes__ == ["while processing 'viewbox'"]
    with pytest.raises(TypeError) as caught:
        _krelo.set_viewbox_svg(SVG, "0 0 1 1", 2.0)
    assert caught.value.__notes__ == ["while processing 'precision'"]


def test_set_viewbox_does_not_read_files(tmp_path):
    path = tmp_path / "drawing.svg"
    path.write_text(SVG, encoding="utf-8")
    with pytest.raises(ValueError, match="^Could not parse SVG: "):
        _krelo.set_viewbox_svg(str(path), "0 0 1 1")


# --- resize_svg ------------------------------------------------------------------------------

@pytest.mark.parametrize("width, height, expected_root", [
    ("200", None, '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="50" viewBox="0 0 100 50">'),
    (None, "25", '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="25" viewBox="0 0 100 50">'),
    ("200", "100", '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 100 50">'),
    (None, None, '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">'),
    ("50%", None, '<svg xmlns="http://www.w3.org/2000/svg" width="50%" height="50" viewBox="0 0 100 50">'),
])
def test_resize(width, height, expected_root):
    assert _krelo.resize_svg(SVG, width, height).startswith(expected_root)


@pytest.mark.parametrize("root, width, height, expected", [
    # The old size gives the viewBox only when it is an absolute length: one
    # number and its unit, nothing more.
    ('<svg width="calc(10px + 90px)" height="100"/>', "20", None, '<svg width="20" height="100"/>'),
    ('<svg width="10px 20" height="100"/>', "20", None, '<svg width="20" height="100"/>'),
    ('<svg width="1in" height="10"/>', "20", None, '<svg width="20" height="10" viewBox="0 0 96 10"/>'),
    # A size beyond the double range is kept as given, never written "inf".
    ('<svg width="1" height="2"/>', "10", "1e999", '<svg width="10" height="1e999" viewBox="0 0 1 2"/>'),
    ('<svg width="1" height="2"/>', "INF", "nan", '<svg width="INF" height="nan" viewBox="0 0 1 2"/>'),
])
def test_resize_reads_the_old_size_as_a_length(root, width, height, expected):
    assert _krelo.resize_svg(root, width, height) == expected


def test_resize_keeps_an_existing_viewbox():
    svg = '<svg viewBox="0 0 4 4" width="1" height="1"/>'
    assert _krelo.resize_svg(svg, "8", "8") == '<svg viewBox="0 0 4 4" width="8" height="8"/>'


@pytest.mark.parametrize("svg, message", [
    ("<svg", "Could not parse SVG: "),
    ("<g/>", "Root element is not <svg>"),
])
def test_resize_failures_are_value_errors(svg, message):
    with pytest.raises(ValueError) as caught:
        _krelo.resize_svg(svg, "1", None)
    assert type(caught.value) is ValueError
    assert len(caught.value.args) == 1
    assert caught.value.args[0].startswith(message)


def test_resize_arguments_are_required():
    with pytest.raises(TypeError, match="missing 2 required positional arguments: 'width' and 'height'"):
        _krelo.resize_svg(SVG)
    with pytest.raises(TypeError) as caught:
        _krelo.resize_svg(SVG, 100, None)
    assert caught.value.__notes__ == ["while processing 'width'"]
