"""Option and parameter texts that go into written documents: every entry
point refuses what XML cannot hold, naming the option, and escapes the rest,
so that every document written reads back."""

import json
import xml.etree.ElementTree as ElementTree

import pytest

import _krelo

IMAGE = json.dumps({"width": 2, "height": 2, "pixels": [[255, 0, 0, 255]] * 4})
BAR = "M0 0 L100 0 L100 10 L0 10 Z"
BAR_SVG = '<svg xmlns="http://www.w3.org/2000/svg"><path d="%s"/></svg>' % BAR


def plugin_options(name, params):
    return json.dumps({"preset": "none", "plugins": [{"name": name, "params": params}]})


@pytest.mark.parametrize("call, message", [
    (lambda: _krelo.optimize_svg("<svg/>", plugin_options("addAttributesToSVGElement", {"x y": "1"})),
     'addAttributesToSVGElement: "x y" is not an attribute name'),
    (lambda: _krelo.optimize_svg("<svg/>", plugin_options("addAttributesToSVGElement", {"xmlns": "urn:x"})),
     'addAttributesToSVGElement: "xmlns" is a namespace declaration, not an attribute'),
    (lambda: _krelo.optimize_svg("<svg/>", plugin_options("addAttributesToSVGElement", {"a:b": "1"})),
     'addAttributesToSVGElement: the prefix of "a:b" is not declared'),
    (lambda: _krelo.optimize_svg("<svg/>", plugin_options("addAttributesToSVGElement", {"a": "\x01"})),
     'addAttributesToSVGElement: the value of "a" holds a character that XML cannot hold'),
    (lambda: _krelo.optimize_svg("<svg/>", plugin_options("prefixIds", {"prefix": "\x01"})),
     "prefixIds: the prefix holds a character that XML cannot hold"),
    (lambda: _krelo.optimize_svg("<svg/>", plugin_options("prefixIds", {"prefix": "a:b"})),
     'prefixIds: the prefix cannot begin an id: it must be an XML name without ":" (a letter or "_" first, '
     'then letters, digits, "-", "." or "_")'),
    (lambda: _krelo.trace_image(IMAGE, json.dumps({"title": "\x01"})),
     "--title holds a character that XML cannot hold"),
    (lambda: _krelo.centerline_svg_text(BAR_SVG, json.dumps({"linejoin": "\x01"})),
     "--linejoin holds a character that XML cannot hold"),
    (lambda: _krelo.resize_svg("<svg/>", "\x01", None), "--width holds a character that XML cannot hold"),
])
def test_python_functions_refuse_texts_xml_cannot_hold(call, message):
    with pytest.raises(ValueError) as caught:
        call()
    assert str(caught.value) == message


@pytest.mark.parametrize("args, message", [
    (["opt", "--krelo-plugin", 'addAttributesToSVGElement:{"a\\u0001":"1"}'],
     'addAttributesToSVGElement: "a\x01" is not an attribute name'),
    (["opt", "--krelo-plugin", 'addClassesToSVGElement:{"classNames":"\\u0001"}'],
     "addClassesToSVGElement: a class name holds a character that XML cannot hold"),
    (["viewbox", "--height", "1\x0b"], "ValueError: --height holds a character that XML cannot hold"),
])
def test_commands_refuse_texts_xml_cannot_hold(tmp_path, args, message):
    source = tmp_path / "in.svg"
    source.write_text("<svg/>", encoding="utf-8")
    assert _krelo.cli_run(args[:1] + ["-i", str(source)] + args[1:]) == (1, "", message)
    assert _krelo.cli_run(["center", "--path", BAR, "--linecap", "\x01"]) == (
        1, "", "--linecap holds a character that XML cannot hold")


def test_markup_characters_are_escaped_and_read_back():
    code, out, err = _krelo.cli_run(["center", "--path", BAR, "--linecap", '"><x', "--emit", "svg"])
    assert (code, err) == (0, "")
    path = ElementTree.fromstring(out)[0]
    assert 'stroke-linecap: "><x;' in path.get("style")
    traced = _krelo.trace_image(IMAGE, json.dumps({"title": '</title><x a="'}))
    assert ElementTree.fromstring(traced)[0].text == '</title><x a="'
    added = _krelo.optimize_svg("<svg/>", plugin_options("addAttributesToSVGElement", {"data-a": '"<&', "xml:lang": "en"}))
    assert ElementTree.fromstring(added).get("data-a") == '"<&'
