"""The tracing functions: signatures, which reader runs first, defaults for
absent or blank options, and errors raised as ValueError with the engine's
message."""

import inspect
import json

import pytest

import _krelo
from png_support import SIGNATURE, ihdr, png_bytes

SVG_NS = 'xmlns="http://www.w3.org/2000/svg"'

# 3 x 2: a red block of four cells and two transparent cells.
IMAGE = json.dumps({"width": 3, "height": 2,
                    "pixels": [[255, 0, 0, 255]] * 2 + [[0, 0, 0, 0]] + [[255, 0, 0, 255]] * 2 + [[0, 0, 0, 0]]})
RED_SVG = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3 2">\n'
           '  <path fill="#ff0000" fill-rule="evenodd" d="M0 0 L2 0 L2 2 L0 2 Z"/>\n</svg>')


@pytest.fixture
def red_png(tmp_path):
    path = tmp_path / "red.png"
    path.write_bytes(png_bytes(3, 2, 6, bytes([255, 0, 0, 255] * 2 + [0] * 4 + [255, 0, 0, 255] * 2 + [0] * 4)))
    return str(path)


@pytest.mark.parametrize("name, signature", [
    ("trace_image", "(image_json, options_json)"),
    ("trace_png", "(path, options_json)"),
    ("trace_image_components_json", "(image_json, options_json)"),
    ("trace_png_components_json", "(path, options_json)"),
    ("trace_image_vtracer", "(path, options_json)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(_krelo, name))) == signature


@pytest.mark.parametrize("options", [None, "", "  \n\t", "\u3000", "{}", "[]"])
def test_absent_or_blank_options_are_the_defaults(options, red_png):
    assert _krelo.trace_image(IMAGE, options) == RED_SVG
    assert _krelo.trace_png(red_png, options) == RED_SVG


def test_components_report_is_compact_json(red_png):
    text = _krelo.trace_image_components_json(IMAGE, '{"scale": 0.5}')
    assert text == _krelo.trace_png_components_json(red_png, '{"scale": 0.5}')
    assert text == json.dumps(json.loads(text), separators=(",", ":"), sort_keys=True)
    assert json.loads(text) == {
        "components": [{"area": 4, "bbox": {"height": 1.0, "width": 1.0, "x": 0.0, "y": 0.0}, "color": "#ff0000",
                        "d": "M0 0 L1 0 L1 1 L0 1 Z", "pixel_bbox": {"height": 2, "width": 2, "x": 0, "y": 0}}],
        "height": 1.0, "viewBox": "0 0 1.5 1", "width": 1.5}


def test_keywords_and_missing_arguments(red_png):
    assert _krelo.trace_png(options_json=None, path=red_png) == RED_SVG
    with pytest.raises(TypeError):
        _krelo.trace_png(red_png)
    with pytest.raises(TypeError):
        _krelo.trace_image(IMAGE, 5)
    with pytest.raises(TypeError):
        _krelo.trace_image(None, None)


@pytest.mark.parametrize("function, first, options, message", [
    # The PNG functions read the file first, the VTracer entry its options.
    (_krelo.trace_png, "/nonexistent.png", "not json", "No such file or directory"),
    (_krelo.trace_png_components_json, "/nonexistent.png", "not json", "No such file or directory"),
    (_krelo.trace_image_vtracer, "/nonexistent.png", "xyz",
     "Invalid VTracer options JSON: expected value at line 1 column 1"),
    (_krelo.trace_image_vtracer, "/nonexistent.png", '{"color_precision": 9}',
     "--color-precision must be between 1 and 8"),
    (_krelo.trace_image_vtracer, "/nonexistent.png", None, "No such file or directory"),
    # The image functions read the image first.
    (_krelo.trace_image, "", "not json", "Invalid image JSON: EOF while parsing a value at line 1 column 0"),
    (_krelo.trace_image_components_json, '{"width": 1, "height": 1}', "x",
     "Invalid image JSON: missing field `pixels` at line 1 column 25"),
    (_krelo.trace_image, IMAGE, "null",
     "Invalid trace options JSON: invalid type: null, expected struct TraceOptionsCore at line 1 column 4"),
    (_krelo.trace_image, IMAGE, '{"mode": "Palette"}', "--mode must be palette, alpha, or exact"),
    (_krelo.trace_image, IMAGE, '{"curve_mode": "spline"}',
     "--curve-mode must be pixel or exact for krelo trace; use krelo trace2 for fitted tracing"),
    (_krelo.trace_image_components_json, IMAGE, '{"curve_mode": "spline"}',
     "--curve-mode must be pixel or exact for krelo trace components"),
    (_krelo.trace_image, IMAGE, '{"min_area": 5}', "No traceable components survived --min-area"),
    (_krelo.trace_image, IMAGE, '{"decimals": 65536}', "--decimals must be at most 65535"),
    (_krelo.trace_image, IMAGE, '{"scale": 1e308}', "--scale is too large for a 3 x 2 image: coordinates overflow"),
    (_krelo.trace_image_components_json, IMAGE, '{"scale": 1e308}',
     "--scale is too large for a 3 x 2 image: coordinates overflow"),
    (_krelo.trace_image, IMAGE, '{"scale": 1e-308}', "--scale is too small for a 3 x 2 image: coordinates vanish"),
    (_krelo.trace_image_components_json, IMAGE, '{"scale": 1e-308}',
     "--scale is too small for a 3 x 2 image: coordinates vanish"),
    (_krelo.trace_image, '{"width": 3, "height": 3, "pixels": []}', None,
     "Image has 0 pixels but width x height is 3 x 3"),
    (_krelo.trace_image, '{"width": 18446744073709551615, "height": 2, "pixels": []}', None,
     "Image of 18446744073709551615 x 2 pixels is too large to trace (at most 268435456 pixels)"),
])
def test_errors_are_value_errors_with_the_engines_message(function, first, options, message):
    with pytest.raises(ValueError) as raised:
        function(first, options)
    assert raised.value.args == (message,)


def test_png_errors_reach_python(tmp_path):
    text = tmp_path / "text.png"
    text.write_text("hello")
    deep = tmp_path / "deep.png"
    deep.write_bytes(SIGNATURE + ihdr(1, 1, 16, 0))
    # The VTracer entry fails like the others on a file the reader refuses,
    # also when the file carries the PNG signature.
    for function in (_krelo.trace_png, _krelo.trace_png_components_json, _krelo.trace_image_vtracer):
        with pytest.raises(ValueError, match="^Input is not a PNG file$"):
            function(str(text), None)
        with pytest.raises(ValueError, match="^Only 8-bit PNG files are supported$"):
            function(str(deep), None)


def test_vtracer_entry_maps_its_options(red_png):
    # Default: palette of 16 colours, quantize 4, min area 4, 8 decimals.
    assert _krelo.trace_image_vtracer(red_png, None) == RED_SVG
    with pytest.raises(ValueError, match="^No traceable components survived --min-area$"):
        _krelo.trace_image_vtracer(red_png, '{"filter_speckle": 5}')
    scaled = _krelo.trace_image_vtracer(red_png, '{"color_mode": "binary", "curve_mode": "polygon", "path_precision": 0}')
    assert scaled == RED_SVG


def test_short_pixel_list_never_reads_past_its_end():
    short = json.dumps({"width": 2, "height": 2, "pixels": [[0, 0, 0, 255]] * 3})
    with pytest.raises(ValueError, match="^Image has 3 pixels but width x height is 2 x 2$"):
        _krelo.trace_image_components_json(short, None)
    # A longer list traces as if the surplus were absent.
    longer = json.loads(IMAGE)
    longer["pixels"] += [[0, 0, 255, 255]] * 10
    assert _krelo.trace_image(json.dumps(longer), None) == RED_SVG


def test_long_traces_agree_on_every_road(tmp_path):
    # A 220 x 220 one-pixel checkerboard: 48,400 regions, a document of about
    # two megabytes and a report of about eight, handed over in pieces to the
    # Python str and to the output file, and whole to standard output.
    png = tmp_path / "checker.png"
    png.write_bytes(png_bytes(220, 220, 0, bytes(255 * ((r + c) % 2) for r in range(220) for c in range(220))))
    options = '{"min_area": 1}'
    svg = _krelo.trace_png(str(png), options)
    report = _krelo.trace_png_components_json(str(png), options)
    assert len(svg) > 1 << 20 and len(report) > 1 << 20
    assert svg.count("<path ") == 2 and report.count('{"area":1,') == 48400
    out = tmp_path / "out"
    for words, text in [(["--min-area", "1"], svg), (["--min-area", "1", "--components-json"], report)]:
        assert _krelo.cli_run(["trace", "-i", str(png)] + words) == (0, text, "")
        assert _krelo.cli_run(["trace", "-i", str(png), "-o", str(out)] + words) == (0, "", "")
        assert out.read_text() == text + "\n"
    vtraced = _krelo.trace_image_vtracer(str(png), '{"filter_speckle": 1}')
    assert len(vtraced) > 1 << 20
    assert _krelo.cli_run(["trace2", "-i", str(png), "--filter-speckle", "1", "-o", str(out)]) == (0, "", "")
    assert out.read_text() == vtraced + "\n"


def test_components_report_is_bounded(tmp_path):
    # 513 x 512 one-pixel squares: 512 more components than the report lists.
    width, height = 513, 512
    samples = bytes(255 * ((x + y) % 2) for y in range(height) for x in range(width))
    path = tmp_path / "checkerboard.png"
    path.write_bytes(png_bytes(width, height, 0, samples))
    message = "Too many components to report: 262656 (at most 262144); raise --min-area"
    with pytest.raises(ValueError) as raised:
        _krelo.trace_png_components_json(str(path), '{"min_area": 1}')
    assert raised.value.args == (message,)
    assert _krelo.cli_run(["trace", "-i", str(path), "--components-json", "--min-area", "1"]) == (1, "", message)
    # The document of the same image is written.
    assert _krelo.trace_png(str(path), '{"min_area": 1}').startswith("<svg")
