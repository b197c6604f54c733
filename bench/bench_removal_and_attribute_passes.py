#!/usr/bin/env python3
"""Speed of the element-removing and attribute passes on documents that punish
a pass that rescans: 1,000 nested empty groups repeated 100 times, 100,000
sibling elements, and one element with 50,000 attributes.

Each plugin of the two families runs alone (preset "none") on each document,
ten times over in one call, so that the passes weigh more than parsing and
writing, whose time on a busy machine varies by more than a pass costs. The
figure is the best of a few calls in CPU seconds of this process (so that
other work on a shared machine counts less), less parsing and writing (the
same document through an empty plugin list), shown apart, divided by ten: a
mean per run. (The first of the ten runs does the removing and costs at most
the ten together.) Every pass is linear, so a run must finish well under a
second: a mean of half a second or more is reported as too slow. Run through bench/run.sh, which
builds the module; "-v" prints the figure of every pass, not only the slowest.
"""
import json
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build")))
import _krelo  # noqa: E402

REPEATS = 5
RUNS_PER_CALL = 10
LIMIT_SECONDS = 0.5

PLUGINS = [
    ("removeTitle", None), ("removeDesc", None), ("removeMetadata", None), ("removeScripts", None),
    ("removeScriptElement", None), ("removeStyleElement", None), ("removeRasterImages", None),
    ("removeHiddenElems", None), ("removeEmptyText", None), ("removeElementsByAttr", {"fill": "red"}),
    ("removeUnsafeLinks", {"removeExternal": True}), ("removeEditorsNSData", None),
    ("removeEmptyContainers", None), ("removeUselessDefs", None), ("collapseGroups", None),
    ("cleanupAttrs", None), ("convertColors", None), ("removeEmptyAttrs", None), ("removeXlink", None),
    ("convertStyleToAttrs", None), ("removeEventAttributes", None), ("cleanupEnableBackground", None),
    ("removeUnknownsAndDefaults", None), ("removeNonInheritableGroupAttrs", None),
    ("removeUselessStrokeAndFill", None), ("removeAttrs", {"attrs": ["stroke*", "/opacity/", "x"]}),
    ("removeAttributesBySelector", {"attrs": "data-*"}), ("sortAttrs", None),
]


def nested_groups():
    chain = "<g>" * 1000 + "</g>" * 1000
    return '<svg xmlns="http://www.w3.org/2000/svg">' + chain * 100 + "</svg>"


def siblings():
    kinds = [
        '<rect x=" {i} " fill="white" stroke="none" stroke-width="2" id="r{i}"/>',
        '<g display="none"><rect/></g>',
        '<text> </text>',
        '<path d="M0 0L{i} 1" style="fill: #FFCC00; stroke: rgb(1,2,3)" onclick="x"/>',
        '<g><defs><linearGradient/></defs></g>',
        '<use href="#r{j}" data-x="1"/>',
        '<a href="javascript:x"><title>t</title></a>',
    ]
    parts = [kinds[i % len(kinds)].format(i=i, j=i - 5) for i in range(100_000)]
    return '<svg xmlns="http://www.w3.org/2000/svg"><style>.a{}</style>' + "".join(parts) + "</svg>"


def many_attributes():
    names = ["fillk", "strokek", "data-k", "onk", "x-k", "ak-opacity", "xlinkk", "enable-background-k"]
    attrs = " ".join(f'{names[i % len(names)].replace("k", str(i))}=" v{i} "' for i in range(50_000))
    style = ";".join(f"p{i}:white" for i in range(200))
    return f'<svg xmlns="http://www.w3.org/2000/svg"><rect {attrs} style="{style}"/></svg>'


def best_time(svg, plugins):
    options = json.dumps({"preset": "none", "plugins": plugins})
    best = None
    for _ in range(REPEATS):
        start = time.process_time()
        _krelo.optimize_svg(svg, options)
        elapsed = time.process_time() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    documents = [
        ("1,000 nested empty groups x 100", nested_groups()),
        ("100,000 sibling elements", siblings()),
        ("one element with 50,000 attributes", many_attributes()),
    ]
    verbose = "-v" in sys.argv[1:]
    slow = []
    for title, svg in documents:
        base = best_time(svg, [])
        print(f"{title} ({len(svg) / 1e6:.1f} MB): parse and write {base * 1000:.0f} ms")
        worst_name, worst = None, 0.0
        for name, params in PLUGINS:
            entry = {"name": name} if params is None else {"name": name, "params": params}
            pass_time = max(best_time(svg, [entry] * RUNS_PER_CALL) - base, 0.0) / RUNS_PER_CALL
            if verbose:
                print(f"  {name}: {pass_time * 1000:.1f} ms per run")
            if pass_time >= worst:
                worst_name, worst = name, pass_time
            if pass_time >= LIMIT_SECONDS:
                slow.append((title, name, pass_time))
        print(f"  slowest pass: {worst_name} {worst * 1000:.1f} ms per run (beyond parse and write)")
    for title, name, seconds in slow:
        print(f"TOO SLOW: {name} on {title}: {seconds:.2f} s")
    return 1 if slow else 0


if __name__ == "__main__":
    sys.exit(main())
