#!/usr/bin/python3
"""Counts closing slivers in SVG files: in given files (optimizer outputs, say),
or in the optimizer's outputs of given inputs where the input closes exactly.

A closing sliver is a subpath whose last point lands one step of the written
precision beside its start instead of on it: the `Z` after it (or, without a
`Z`, the join a viewer expects there) then draws a reversed segment one step
long, which shows as a notch or a spur in a stroked corner. The points are
read the way a reader of the text reaches them, in exact decimal arithmetic,
so a relative number that drifts from its absolute form shows up here.

The written precision is the count of decimals the files were written with
(--precision, 4 by default: the optimizer's default); "beside" means no
coordinate is more than one step away and the points differ.

With --optimize the files are inputs: each is optimized with the default
preset (the module of --module-dir, else $KRELO_BUILD_DIR, else build/), and
an output subpath that ends beside its start (a sliver, or a wider gap of up
to 64 steps, which rounding before a baked transform that enlarges the
drawing opens) counts when its input closes exactly: a subpath of the input
whose last point is its start, read in exact decimal arithmetic, reaches the
points the output subpath reaches, in turn from the same start (within a
step and a half, directly or through the transforms of the element and its
ancestors, which the optimizer may bake into the path, that reach enlarged
as they enlarge), and no such subpath that does not close does. Shapes are
read through the module's shape conversion at 12 decimals; rectangles,
circles, ellipses and polygons close. Subpaths whose input does not close
exactly (the drawing's own gap, which any rounding may split or join) are
counted apart.

Usage:
  closing_slivers.py [--precision N] [--list] DIR_OR_FILE...
  closing_slivers.py --optimize [--module-dir DIR] [--jobs N] [--list] DIR_OR_FILE...
Prints "closing slivers: N files of M (K subpaths)"; with --optimize, that
for slivers and for wider gaps, where the input closes exactly and where it
does not. --list names the files. Exit status 0 when there are none (with
--optimize: none, sliver or gap, whose input closes exactly).
"""
import argparse
import math
import multiprocessing
import os
import re
import sys
import xml.etree.ElementTree as ElementTree
from decimal import Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "python"))
from exact_path_reading import NUMBER, subpath_ends, subpaths  # noqa: E402

D_ATTRIBUTE = re.compile(r"""\sd\s*=\s*(?:"([^"]*)"|'([^']*)')""")


def slivers_in_path(d, step):
    count = 0
    for (sx, sy), (ex, ey), _ in subpath_ends(d):
        dx, dy = abs(ex - sx), abs(ey - sy)
        if (dx or dy) and dx <= step and dy <= step:
            count += 1
    return count


def slivers_in_file(path, step):
    with open(path, encoding="utf-8", errors="replace") as f:
        content = f.read()
    return sum(slivers_in_path(m.group(1) if m.group(1) is not None else m.group(2), step)
               for m in D_ATTRIBUTE.finditer(content))


# ---- --optimize: subpaths that closed in the input ------------------------

TRANSFORM = re.compile(r"(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\)")
IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
# Output subpaths whose end is at most this many steps from their start are
# looked at: rounding before a baked transform that enlarges the drawing
# opens a gap of several steps.
WIDEST_GAP = 64
_module = None


def multiply(m, n):
    a, b, c, d, e, f = m
    p, q, r, s, t, u = n
    return (a * p + c * q, b * p + d * q, a * r + c * s, b * r + d * s, a * t + c * u + e, b * t + d * u + f)


def stretch(m):
    """How far the matrix moves two points apart at most, per coordinate."""
    a, b, c, d, _, _ = m
    return max(abs(a) + abs(c), abs(b) + abs(d))


def parse_transform(text):
    """The matrix of a transform list; the identity where it does not read."""
    m = IDENTITY
    for name, args in TRANSFORM.findall(text or ""):
        try:
            v = [float(x) for x in NUMBER.findall(args)]
            if name == "matrix" and len(v) == 6:
                n = tuple(v)
            elif name == "translate" and v:
                n = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
            elif name == "scale" and v:
                n = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
            elif name == "rotate" and v:
                a = math.radians(v[0])
                n = (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0)
                if len(v) == 3:
                    n = multiply(multiply((1, 0, 0, 1, v[1], v[2]), n), (1, 0, 0, 1, -v[1], -v[2]))
            elif name == "skewX" and v:
                n = (1, 0, math.tan(math.radians(v[0])), 1, 0, 0)
            elif name == "skewY" and v:
                n = (1, math.tan(math.radians(v[0])), 0, 1, 0, 0)
            else:
                continue
        except (ValueError, OverflowError):
            continue
        m = multiply(m, n)
    return m


def floats(point):
    return (float(point[0]), float(point[1]))


def apply(m, point):
    a, b, c, d, e, f = m
    x, y = point
    return (a * x + c * y + e, b * x + d * y + f)


def local(name):
    return name.rsplit("}", 1)[-1]


def input_subpaths(text):
    """(placings, closes exactly) of every subpath of the input. A placing is
    (the start and the points it reaches, the stretch of the matrix applied):
    untransformed, and under every chain of the transforms above it."""
    try:
        text = _module.convert_shapes_svg(text, 12)
    except Exception:  # noqa: BLE001 - a drawing the module refuses keeps its text
        pass
    found = []

    def add(d, matrices):
        for start, reached, last, _ in subpaths(d):
            points = [floats(p) for p in [start] + reached]
            placings = [(points, 1.0)] + [([apply(m, p) for p in points], stretch(m)) for m in matrices]
            found.append((placings, start == last))

    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError:
        for m in D_ATTRIBUTE.finditer(text):
            add(m.group(1) if m.group(1) is not None else m.group(2), [])
        return found

    def walk(element, chain):
        own = element.get("transform")
        chain = chain + [parse_transform(own)] if own else chain
        d = element.get("d")
        if d is not None and local(element.tag) == "path":
            matrices = []
            m = IDENTITY
            for t in reversed(chain):
                m = multiply(t, m)
                matrices.append(m)
            add(d, matrices)
        for child in element:
            walk(child, chain)

    walk(root, [])
    return found


def follows(out_points, in_points, reach):
    """Whether the output reaches the input's points in turn, from the same
    start, within `reach`: it may reach more (an arc baked into curves is
    split), and points of the input a step apart may be one point of the
    output."""

    def near(p, q):
        return abs(p[0] - q[0]) <= reach and abs(p[1] - q[1]) <= reach

    if not near(out_points[0], in_points[0]):
        return False
    at = 0
    for p in in_points[1:]:
        while at < len(out_points) and not near(out_points[at], p):
            at += 1
        if at == len(out_points):
            return False
    return True


def open_where_input_closes(path, step):
    """Counts of the optimized file's subpaths that end beside their start:
    {(input closes exactly, a sliver of one step at most): count}."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    try:
        out = _module.optimize_svg(text, None)
    except Exception:  # noqa: BLE001 - the optimizer refuses the drawing
        return {}
    inputs = None
    counts = {}
    widest = step * WIDEST_GAP
    for m in D_ATTRIBUTE.finditer(out):
        for start, reached, last, _ in subpaths(m.group(1) if m.group(1) is not None else m.group(2)):
            dx, dy = abs(last[0] - start[0]), abs(last[1] - start[1])
            if not ((dx or dy) and dx <= widest and dy <= widest):
                continue
            if inputs is None:
                inputs = input_subpaths(text)
            points = [floats(p) for p in [start] + reached]
            # Rounding moves each point by up to half a step, and a baked
            # transform enlarges that.
            matches = {closes for placings, closes in inputs
                       if any(follows(points, at, float(step) * (1 + 2 * size)) for at, size in placings)}
            # Where input subpaths that close and that do not both match (a
            # drawing's copies, one moved by a rounding step), the output is
            # taken to come from the one that does not.
            key = (matches == {True}, dx <= step and dy <= step)
            counts[key] = counts.get(key, 0) + 1
    return counts


def init_module(module_dir):
    global _module
    sys.path.insert(0, module_dir)
    import _krelo  # noqa: PLC0415 - the module of the run's choosing
    _module = _krelo


def paired_one(args):
    path, step = args
    return path, open_where_input_closes(path, step)


def run_paired(files, step, module_dir, jobs, listing):
    files_with = {}
    subpath_counts = {}
    with multiprocessing.Pool(jobs, initializer=init_module, initargs=(module_dir,)) as pool:
        for path, counts in pool.imap(paired_one, [(p, step) for p in files], chunksize=16):
            for key, n in counts.items():
                files_with[key] = files_with.get(key, 0) + 1
                subpath_counts[key] = subpath_counts.get(key, 0) + n
            if listing and counts:
                print("%s: %s" % (path, ", ".join(
                    "%d %s%s" % (n, "closing" if closes else "open", "" if sliver else " (wider)")
                    for (closes, sliver), n in sorted(counts.items()))))
    for closes in (True, False):
        for sliver in (True, False):
            key = (closes, sliver)
            print("%s where the input %s: %d files of %d (%d subpaths)" % (
                "closing slivers" if sliver else "wider gaps (up to %d steps)" % WIDEST_GAP,
                "closes exactly" if closes else "does not close exactly",
                files_with.get(key, 0), len(files), subpath_counts.get(key, 0)))
    return 1 if files_with.get((True, True)) or files_with.get((True, False)) else 0


def list_files(paths):
    files = []
    for p in paths:
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                files.extend(os.path.join(root, n) for n in names if n.endswith(".svg"))
        else:
            files.append(p)
    return sorted(set(files))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="+")
    parser.add_argument("--precision", type=int, default=4, help="decimals the files were written with")
    parser.add_argument("--list", action="store_true", help="name every file that has a sliver")
    parser.add_argument("--optimize", action="store_true",
                        help="the files are inputs: count their default-preset outputs' slivers where they close")
    parser.add_argument("--module-dir", default=os.environ.get(
        "KRELO_BUILD_DIR", os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "build")))
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    step = Decimal(1).scaleb(-args.precision)
    files = list_files(args.paths)
    if args.optimize:
        return run_paired(files, step, args.module_dir, args.jobs, args.list)
    with_slivers = 0
    subpaths = 0
    for path in files:
        count = slivers_in_file(path, step)
        if count:
            with_slivers += 1
            subpaths += count
            if args.list:
                print("%s: %d" % (path, count))
    print("closing slivers: %d files of %d (%d subpaths)" % (with_slivers, len(files), subpaths))
    return 1 if with_slivers else 0


if __name__ == "__main__":
    sys.exit(main())
