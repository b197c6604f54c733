"""Every reader of what an element declares agrees: an important style
declaration beats a later normal one, among equals the last wins, then the
presentation attribute counts (measurement, centerline colours, the
optimizer's render facts and its passes that rewrite `style`)."""

import json

import pytest

import _krelo

BAR = "M0 0 L100 0 L100 10 L0 10 Z"


def fitted_viewbox(style):
    fitted = _krelo.fit_viewbox_svg('<svg><rect width="10" height="10" style="%s"/></svg>' % style)
    return fitted.split('viewBox="', 1)[1].split('"', 1)[0]


def fitted_path_viewbox(style):
    """A second square, drawn or not by its declarations, widens the fit when drawn."""
    fitted = _krelo.fit_viewbox_svg('<svg><rect width="10" height="10"/>'
                                    '<rect x="20" width="10" height="10" style="%s"/></svg>' % style)
    return fitted.split('viewBox="', 1)[1].split('"', 1)[0]


def em_wide_viewbox(style):
    """A rect 1em wide, measured in the font size its declarations give."""
    fitted = _krelo.fit_viewbox_svg('<svg><rect width="1em" height="1" style="%s"/></svg>' % style)
    return fitted.split('viewBox="', 1)[1].split('"', 1)[0]


def centerline_colour(style):
    svg = '<svg viewBox="0 0 100 10"><path style="%s" d="%s"/></svg>' % (style, BAR)
    return _krelo.centerline_svg_text(svg, None).split("stroke: ", 1)[1].split(";", 1)[0]


def optimized(svg, plugin):
    return _krelo.optimize_svg(svg, json.dumps({"preset": "none", "plugins": [{"name": plugin}]}))


def element_after(plugin, style):
    return optimized('<svg><rect width="10" height="10" style="%s"/></svg>' % style, plugin).split("<rect ", 1)[1]


def default_style(style):
    """The style the default preset writes for a rect that declares `style`."""
    written = _krelo.optimize_svg('<svg><rect width="10" height="10" style="%s"/></svg>' % style, None)
    return written.split('style="', 1)[1].split('"', 1)[0] if 'style="' in written else None


def moved_beside_sheet(sheet, style):
    """What convertStyleToAttrs leaves of a rect's style beside a style sheet."""
    svg = '<svg><style>%s</style><rect width="10" height="10" style="%s"/></svg>' % (sheet, style)
    return optimized(svg, "convertStyleToAttrs").split("<rect ", 1)[1]


def keeps_transform(style):
    """convertTransform keeps a non-uniform scale above a path that may be stroked."""
    svg = '<svg><g transform="scale(2 1)"><path style="%s" d="M0 0L1 1"/></g></svg>' % style
    return 'transform="scale(2 1)"' in optimized(svg, "convertTransform")


@pytest.mark.parametrize("read, style, expected", [
    (fitted_viewbox, "stroke:black;stroke-width:10 !important;stroke-width:2", "-5 -5 20 20"),
    (fitted_viewbox, "stroke:black;stroke-width:2;stroke-width:10", "-5 -5 20 20"),
    (fitted_viewbox, "stroke:none !important;stroke:red;stroke-width:4", "0 0 10 10"),
    (fitted_viewbox, "stroke:red;stroke-width:4 !important;stroke:none", "0 0 10 10"),
    (fitted_viewbox, "stroke:black;stroke-w\\69 dth:10", "-5 -5 20 20"),
    (fitted_path_viewbox, "display:none !important;display:inline", "0 0 10 10"),
    (fitted_path_viewbox, "display:none;display:inline", "0 0 30 10"),
    (fitted_path_viewbox, "displ\\61y:none", "0 0 10 10"),
    (em_wide_viewbox, "font:20px serif", "0 0 20 1"),
    (em_wide_viewbox, "font-size:20px !important;font-size:10px", "0 0 20 1"),
    (em_wide_viewbox, "font-size:10px;font:bold 20px/2 serif", "0 0 20 1"),
    (em_wide_viewbox, "font:20px serif;font-size:10px", "0 0 10 1"),
    (em_wide_viewbox, "", "0 0 16 1"),
    (centerline_colour, "stroke:none !important;stroke:red;fill:green", "green"),
    (centerline_colour, "stroke:red !important;stroke:blue", "red"),
    (centerline_colour, "stroke:red;stroke:blue", "blue"),
    (keeps_transform, "stroke:none !important;stroke:red", False),
    (keeps_transform, "stroke:red !important;stroke:none", True),
    (keeps_transform, "stroke:red;stroke:none", False),
    (lambda style: element_after("convertStyleToAttrs", style), "fill:red !important;fill:blue",
     'width="10" height="10" style="fill:red !important;fill:blue"/></svg>'),
    (lambda style: element_after("convertStyleToAttrs", style), "fill:red;fill:blue",
     'width="10" height="10" fill="blue"/></svg>'),
    (lambda style: element_after("convertStyleToAttrs", style), "font:20px serif;font-size:10px",
     'width="10" height="10" style="font:20px serif;font-size:10px"/></svg>'),
    # The shorthand resets the size declared before it: nothing of it is left to move.
    (lambda style: element_after("convertStyleToAttrs", style), "font-size:10px;font:20px serif",
     'width="10" height="10" style="font-size:10px;font:20px serif"/></svg>'),
    (lambda style: moved_beside_sheet("rect{f\\69ll:blue}", style), "fill:red",
     'width="10" height="10" style="fill:red"/></svg>'),
    # Without a grammar of the shorthand here, what it would reset stays before it: it may not parse.
    (default_style, "animation-duration:2s;animation:spin 1s", "animation-duration:2s;animation:spin 1s"),
    (default_style, "font-size:10px;font:20px serif", "font:20px serif"),
    (default_style, "animation:spin 1s;animation-duration:2s", "animation:spin 1s;animation-duration:2s"),
    (default_style, "transition-delay:1s;transition:x 2s;fill:red", "fill:red;transition-delay:1s;transition:x 2s"),
    (default_style, "mask-type:alpha;mask:none", "mask:none;mask-type:alpha"),
    (default_style, "f\\69ll:red", "fill:red"),
    (lambda style: element_after("convertColors", style), "fill:#ff0000 !important;fill:blue",
     'width="10" height="10" style="fill:#ff0000 !important"/></svg>'),
])
def test_readers_take_the_deciding_declaration(read, style, expected):
    assert read(style) == expected
