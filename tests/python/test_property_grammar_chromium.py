"""The grammar of the properties the optimizer reads, held to Chromium's own
parser in both directions: a value the grammar accepts Chromium accepts, and
a value it rejects Chromium rejects; "unknown" may be either.

The grammar's verdict is read through what a pass does with it:
minifyStyles keeps of `P:S;P:V` (S a value surely valid for P) only `P:V`
when V is valid, only `P:S` when V is invalid, and both, in their order,
when the grammar cannot tell. Chromium's verdict is what it keeps of `P:V`
set as the style attribute of an SVG rect (the style attribute of an SVG
element is where the optimizer writes declarations).

The values are generated from the pieces of every grammar (keywords, numbers
with and without units, math and colour functions, URLs, vendor words, two
and three pieces together), for every property the grammar knows, and all
of them are asked of one page at once.

scripts/install-deps.sh installs Chromium (see oracles.py for what a missing
one means).
"""

import json
import random
import re

import pytest

import _krelo
import oracles

# A value every browser keeps, per property with a grammar.
SURE = {
    "display": "block", "visibility": "visible", "vector-effect": "none", "font-size": "12px",
    "font": "12px serif", "x": "1px", "y": "1px", "cx": "1px", "cy": "1px", "r": "1px", "rx": "1px",
    "ry": "1px", "width": "1px", "height": "1px", "stroke-width": "1px", "transform": "translate(1px)",
    "transform-origin": "center", "transform-box": "view-box", "translate": "1px", "rotate": "10deg",
    "scale": "2", "fill": "red", "stroke": "red", "color": "red", "stop-color": "red", "flood-color": "red",
    "lighting-color": "red", "opacity": "0.5", "fill-opacity": "0.5", "stroke-opacity": "0.5",
    "stop-opacity": "0.5", "flood-opacity": "0.5", "marker": "none", "marker-start": "none",
    "marker-mid": "none", "marker-end": "none",
}

KEYWORDS = [
    "none", "auto", "inherit", "initial", "unset", "revert", "revert-layer", "bogus", "normal", "hidden",
    "visible", "collapse", "block", "inline", "flow", "flow-root", "table", "flex", "grid", "ruby", "math",
    "list-item", "contents", "inline-block", "inline-table", "inline-flex", "inline-grid", "table-row-group",
    "table-cell", "table-caption", "ruby-text", "ruby-base", "ruby-base-container", "ruby-text-container",
    "inline-list-item", "run-in", "grid-lanes", "-webkit-box", "-webkit-inline-box", "-webkit-flex",
    "-webkit-inline-flex", "-webkit-grid", "-moz-box", "-moz-inline-box", "-ms-flexbox", "non-scaling-stroke",
    "non-scaling-size", "non-rotation", "fixed-position", "min-content", "max-content", "fit-content", "stretch",
    "contain", "-webkit-fill-available", "-moz-available", "-webkit-min-content", "-moz-fit-content",
    "larger", "smaller", "medium", "xx-small", "xxx-large", "caption", "icon", "menu", "serif", "center",
    "left", "top", "view-box", "fill-box", "stroke-box", "border-box", "x", "y", "z", "red", "GREEN",
    "transparent", "currentcolor", "currentColor", "aliceblue", "rebeccapurple", "grey", "darkgrey",
    "ActiveBorder", "ButtonText", "Canvas", "AccentColor", "Mark", "-webkit-link", "-webkit-text",
    "-internal-foo", "context-fill", "context-stroke", "important", "url",
]
NUMBERS = ["0", "1", "-1", "1.5", ".5", "1e3", "-0", "+2", "10px", "-10px", "10%", "-10%", "1.5em", "2ex",
           "3rem", "1vw", "1cqw", "1lh", "1rlh", "1cap", "1ic", "1rch", "1in", "2cm", "3mm", "4Q", "5pt", "6pc",
           "10foo", "1deg", "1turn", "1s", "1dppx", "1fr", "1x"]
FUNCTIONS = [
    "calc(10px)", "calc(1s)", "calc(1px + 2%)", "min(1px, 2px)", "clamp(1px, 2px, 3px)", "round(1.5)",
    "var(--x)", "env(x)", "fit-content(10px)", "anchor-size(width)", "calc-size(auto, size)",
    "rgb(1,2,3)", "rgb(1, 2, 3, 0.5)", "rgba(1,2,3)", "rgb(1 2 3)", "rgb(1 2 3 / 50%)", "rgb(1,2)",
    "rgb(1,2,3,4,5)", "rgb(1 2)", "rgb(1,2,3,)", "rgb(1, 2%, 3)", "rgb(10%,20%,30%)", "rgb(1px,2,3)",
    "rgb(none 2 3)", "rgb(calc(1) 2 3)", "rgb(from red r g b)", "rgb()", "RGB(1,2,3)", "rgb(1 2 3 / 1 / 2)",
    "rgb(1deg 2 3)", "hsl(1,2%,3%)", "hsl(1,2,3)", "hsl(1deg 2% 3%)", "hsl(1 2 3)", "hsl(10%,2%,3%)",
    "hsla(1, 2%, 3%, .5)", "hsl(1turn 2% 3% / .5)", "hwb(1 2% 3%)", "lab(50% 20 30)", "oklch(0.5 0.1 10)",
    "color(srgb 1 0 0)", "color-mix(in srgb, red, blue)", "light-dark(red, blue)", "foo(1)",
    "url(#a)", "url('#a')", "url( \"#a\" )", "url(#a b)", "src('#a')", "translate(1px)", "translate(1)",
    "rotate(10deg)", "rotate(10)", "scale(2)", "matrix(1,0,0,1,0,0)", "skewX(10deg)", "translate(1px, 2px)",
    "translate3d(1px,2px,3px)", "perspective(10px)",
]
HEXES = ["#0f0", "#0f0f", "#00ff00", "#00ff0080", "#0", "#00", "#00000", "#0000000", "#000000000", "#ggg",
         "#GGG", "#ABC", "ff0000", "abc", "0f0", "123456", "1234567", "12345", "1e3", "1e3px", "12px"]


def pieces():
    return KEYWORDS + NUMBERS + FUNCTIONS + HEXES


def generated_values(rng):
    values = set(pieces())
    every = pieces()
    for _ in range(500):
        count = rng.choice([2, 2, 2, 3])
        values.add(" ".join(rng.choice(every) for _ in range(count)))
    for a in ["block", "inline", "list-item", "flow", "flow-root", "table", "flex", "grid", "ruby", "math"]:
        for b in ["block", "inline", "list-item", "flow", "flow-root", "table", "flex", "grid", "ruby", "math"]:
            values.add(a + " " + b)
    for url in ["url(#a)", "url('#a')"]:
        for fallback in ["red", "none", "bogus", "#0f0", "rgb(1,2,3)", "-webkit-link", "url(#b)", "currentcolor"]:
            values.add(url + " " + fallback)
    values.add("")
    return sorted(values)


def verdicts_of(prop, values):
    """The grammar's verdict on each value, read through minifyStyles."""
    sure = SURE[prop]
    rects = []
    for value in values:
        style = "%s:%s;%s:%s" % (prop, sure, prop, value)
        escaped = style.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
        rects.append('<rect style="%s"/>' % escaped)
    svg = '<svg xmlns="http://www.w3.org/2000/svg">%s</svg>' % "".join(rects)
    out = _krelo.optimize_svg(svg, '{"preset":"none","plugins":[{"name":"minifyStyles"}]}')
    styles = re.findall(r'<rect(?: style="([^"]*)")?/>', out)
    assert len(styles) == len(values), out[:500]
    verdicts = []
    for style, value in zip(styles, values):
        names = [d.split(":", 1)[0] for d in style.replace("&quot;", '"').split(";") if d]
        count = names.count(prop)
        if count == 2:
            verdicts.append("unknown")
        elif count == 1 and (prop + ":" + sure) in style.replace("&quot;", '"').split(";"):
            verdicts.append("invalid")
        else:
            verdicts.append("valid")
    return verdicts


PAGE_SCRIPT = r"""
(() => {
  const ns = "http://www.w3.org/2000/svg";
  const svg = document.createElementNS(ns, "svg");
  document.body.appendChild(svg);
  const rect = document.createElementNS(ns, "rect");
  svg.appendChild(rect);
  const out = [];
  for (const [prop, value] of CASES) {
    rect.setAttribute("style", prop + ":" + value);
    out.push(rect.style.length > 0);
  }
  return JSON.stringify(out);
})()
"""


@pytest.fixture(scope="module")
def chromium_session():
    oracles.program("chromium", "chromium")
    from headless_chromium import Chromium, Recorder
    recorder = Recorder()
    recorder.pages["/p.html"] = ("text/html", "<!doctype html><html><body></body></html>")
    browser = Chromium()
    try:
        session = browser.new_tab(200, 200)
        browser.navigate([(session, recorder.origin() + "/p.html")])
        yield browser, session
    finally:
        browser.close()
        recorder.close()


def chromium_keeps(browser_session, cases):
    browser, session = browser_session
    expression = PAGE_SCRIPT.replace("CASES", json.dumps(cases))
    answer = browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session)
    return json.loads(answer["result"]["value"])


def test_grammar_agrees_with_chromium_both_ways(chromium_session):
    values = generated_values(random.Random(7))
    cases = []
    ours = []
    for prop in sorted(SURE):
        asked = [v for v in values if v != SURE[prop]]
        cases += [(prop, v) for v in asked]
        ours += verdicts_of(prop, asked)
    theirs = chromium_keeps(chromium_session, cases)
    wrong = [(prop, value, verdict) for (prop, value), verdict, kept in zip(cases, ours, theirs)
             if (verdict == "valid" and not kept) or (verdict == "invalid" and kept)]
    assert wrong == []
    # The comparison means something: most values get a sure verdict, both ways.
    assert ours.count("valid") > 1000 and ours.count("invalid") > 10000
    assert ours.count("unknown") < len(ours) // 10


# The issue's values, asked one by one so that a failure names them.
ISSUE_VALUES = [
    ("display", "inline-list-item"), ("display", "ruby-base"), ("display", "ruby-base-container"),
    ("display", "ruby-text-container"), ("display", "-moz-box"), ("display", "block math"),
    ("display", "inline math"), ("vector-effect", "non-scaling-size"), ("vector-effect", "non-rotation"),
    ("vector-effect", "fixed-position"), ("width", "contain"), ("width", "-moz-available"),
    ("rx", "fit-content"), ("height", "fit-content(10px)"),
]


@pytest.mark.parametrize("prop,value", ISSUE_VALUES)
def test_issue_values(prop, value, chromium_session):
    verdict = verdicts_of(prop, [value])[0]
    kept = chromium_keeps(chromium_session, [(prop, value)])[0]
    assert verdict == "unknown" or (verdict == "valid") == kept, (verdict, kept)
