#!/usr/bin/env python3
"""Optimizer scaling benchmark: the style, id, path-merging and transform
passes on large synthetic documents, each case also at half size.

Cases (each run through `_krelo.optimize_svg` with preset "none" and the
plugins named, or with the default preset, so the time includes parsing and
writing the document):
  - 50,000 ids, every other one referenced: cleanupIds, prefixIds;
  - 10,000 style rules against 50,000 elements: inlineStyles (keeping and
    removing the style element), also with type rules against elements that
    each have an id and a class of their own;
  - 50,000 mergeable sibling paths: mergePaths, convertPathData;
  - 1,000 nested transformed groups, a path in each: convertTransform (also
    with a text at the bottom, which keeps every group's transform);
  - one style attribute of 16,000, 32,000 and 64,000 distinct declarations:
    the default preset (minifyStyles, inlineStyles, convertStyleToAttrs and
    the other readers of declarations).
A pass that is linear in the document takes about twice as long at full size
as at half size; the ratio is printed next to the times (best of five).

Cases with a target are timed at n and at 4n instead, and the ratio must stay
at or below the target (6: linear, with room for noise and caches):
  - one style attribute of n custom properties, then n pairs
    "marker-end:none;marker:none" (each shorthand resets the longhand before
    it), n = 4,000: the default preset.
  - one style attribute of n values of one property without a grammar
    ("foo:0;foo:1;..."), which the cascade keeps all, n = 4,000: the default
    preset, and convertStyleToAttrs alone.
Run through bench/run.sh, which builds the module first.
"""
import json
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.environ.get("KRELO_BUILD_DIR", os.path.join(ROOT, "build")))
import _krelo  # noqa: E402

ROUNDS = 5


def svg(body):
    return '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">' + body + "</svg>"


def many_ids(n):
    parts = ['<rect id="r%d" width="1" height="1"/>' % i for i in range(n)]
    parts += ['<use href="#r%d"/>' % i for i in range(0, n, 2)]
    return svg("".join(parts))


def many_rules(n_elements, n_rules=None):
    n_rules = n_rules if n_rules is not None else n_elements // 5
    rules = "".join(".c%d{fill:#%06x}" % (i, i) for i in range(n_rules))
    body = "".join('<rect class="c%d" width="1" height="1"/>' % (i % n_rules) for i in range(n_elements))
    return svg("<style>" + rules + "</style>" + body)


def many_type_rules(n_elements):
    """Rules that all select by type, against elements that each have an id
    and a class of their own: no two elements share a cached result."""
    rules = "".join("rect{fill:#%06x}" % i for i in range(n_elements // 5))
    body = "".join('<rect id="r%d" class="k%d" width="1" height="1"/>' % (i, i) for i in range(n_elements))
    return svg("<style>" + rules + "</style>" + body)


def many_paths(n):
    return svg("".join('<path fill="red" d="M%d 0h1v1h-1z"/>' % (2 * i) for i in range(n)))


def nested_groups(n):
    return svg('<g transform="translate(1,1)"><path d="M0 0L1 1"/>' * n + "</g>" * n)


def nested_groups_kept(n):
    """The same nesting with a text at the bottom: no group may hand its transform down."""
    return svg('<g transform="translate(1,1)"><path d="M0 0L1 1"/>' * n + "<text>t</text>" + "</g>" * n)


def long_style(n):
    """One element whose style attribute declares n distinct names."""
    declarations = ";".join("--p%d:%d" % (i, i % 10) for i in range(n))
    return svg('<rect width="1" height="1" style="%s"/>' % declarations)


CASES = [
    ("50,000 ids", many_ids, 50000, ["cleanupIds"]),
    ("50,000 ids", many_ids, 50000, ["prefixIds"]),
    ("10,000 rules x 50,000 elements", many_rules, 50000, ["inlineStyles"]),
    ("10,000 rules x 50,000 elements", many_rules, 50000, [("inlineStyles", {"removeStyleElement": True})]),
    ("10,000 type rules x 50,000 ids", many_type_rules, 50000, ["inlineStyles"]),
    ("50,000 sibling paths", many_paths, 50000, ["mergePaths"]),
    ("50,000 sibling paths", many_paths, 50000, ["convertPathData"]),
    ("1,000 nested groups", nested_groups, 1000, ["convertTransform"]),
    ("1,000 nested groups, text inside", nested_groups_kept, 1000, ["convertTransform"]),
    ("16,000 style declarations", long_style, 16000, "default"),
    ("32,000 style declarations", long_style, 32000, "default"),
    ("64,000 style declarations", long_style, 64000, "default"),
]


def shorthand_style(n):
    """One element whose style declares n custom properties, then n pairs of
    a longhand and the shorthand that resets it."""
    declarations = ["--p%d:%d" % (i, i % 10) for i in range(n)] + ["marker-end:none;marker:none"] * n
    return svg('<rect width="1" height="1" style="%s"/>' % ";".join(declarations))


def repeated_unknown_style(n):
    """One element whose style declares n values of one property without a
    grammar, each kept beside the others (none surely replaces another)."""
    return svg('<rect width="1" height="1" style="%s"/>' % ";".join("foo:%d" % i for i in range(n)))


# (name, document maker, n, plugins, the most time at 4n may take over n).
TARGETS = [
    ("n properties, n marker shorthands", shorthand_style, 4000, "default", 6.0),
    ("n values of one unknown property", repeated_unknown_style, 4000, "default", 6.0),
    ("n values of one unknown property", repeated_unknown_style, 4000, ["convertStyleToAttrs"], 6.0),
]


def options(plugins):
    if plugins == "default":
        return json.dumps({"preset": "default"})
    entries = []
    for p in plugins:
        if isinstance(p, tuple):
            entries.append({"name": p[0], "params": p[1]})
        else:
            entries.append({"name": p})
    return json.dumps({"preset": "none", "plugins": entries})


def options_label(plugins):
    if plugins == "default":
        return "preset default"
    return ",".join(p if isinstance(p, str) else p[0] + "+remove" for p in plugins)


def best_time(text, opts):
    best = None
    out = ""
    for _ in range(ROUNDS):
        start = time.process_time()
        out = _krelo.optimize_svg(text, opts)
        elapsed = time.process_time() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, out


def baseline(text):
    """The same document through no plugin at all: parsing and writing."""
    return best_time(text, json.dumps({"preset": "none"}))[0]


def main():
    print("optimizer scaling (best of %d; CPU seconds; 'pass' is the time beyond parsing and writing)" % ROUNDS)
    for name, make, size, plugins in CASES:
        opts = options(plugins)
        full = make(size)
        half = make(size // 2)
        t_full, out = best_time(full, opts)
        t_half, _ = best_time(half, opts)
        io_full = baseline(full)
        label = options_label(plugins)
        print("  %-32s %-22s %6.3f s (pass %6.3f s), half size %6.3f s, ratio %4.2f, %d -> %d bytes"
              % (name, label, t_full, t_full - io_full, t_half, t_full / t_half, len(full), len(out)))
    print("optimizer scaling targets (time at 4n over time at n)")
    for name, make, n, plugins, target in TARGETS:
        opts = options(plugins)
        t_small, _ = best_time(make(n), opts)
        t_large, _ = best_time(make(4 * n), opts)
        ratio = t_large / t_small
        print("  %-36s %-20s n = %d: %6.3f s, 4n: %6.3f s, ratio %5.2f (target <= %.0f: %s)"
              % (name, options_label(plugins), n, t_small, t_large, ratio, target, "met" if ratio <= target else "MISSED"))


if __name__ == "__main__":
    main()
