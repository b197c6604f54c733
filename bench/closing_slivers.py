#!/usr/bin/python3
"""Counts closing slivers in a folder of SVG files (optimizer outputs, say).

A closing sliver is a subpath whose last point lands one step of the written
precision beside its start instead of on it: the `Z` after it (or, without a
`Z`, the join a viewer expects there) then draws a reversed segment one step
long, which shows as a notch or a spur in a stroked corner. The points are
read the way a reader of the text reaches them, in exact decimal arithmetic,
so a relative number that drifts from its absolute form shows up here.

The written precision is the count of decimals the files were written with
(--precision, 4 by default: the optimizer's default); "beside" means no
coordinate is more than one step away and the points differ.

Usage:
  closing_slivers.py [--precision N] [--list] DIR_OR_FILE...
Prints "closing slivers: N files of M (K subpaths)"; --list names the files.
Exit status 0 when there are none.
"""
import argparse
import os
import re
import sys
from decimal import Decimal

# Parameter counts per command; arcs are handled apart for their flags.
COUNTS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
NUMBER = re.compile(r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?")
D_ATTRIBUTE = re.compile(r"""\sd\s*=\s*(?:"([^"]*)"|'([^']*)')""")


class PathText:
    """A cursor over one path-data text."""

    def __init__(self, text):
        self.text = text
        self.at = 0

    def skip_separators(self):
        while self.at < len(self.text) and self.text[self.at] in " \t\r\n\f,":
            self.at += 1

    def command(self):
        self.skip_separators()
        if self.at < len(self.text) and self.text[self.at].upper() in COUNTS:
            self.at += 1
            return self.text[self.at - 1]
        return None

    def number(self):
        self.skip_separators()
        match = NUMBER.match(self.text, self.at)
        if match is None:
            raise ValueError("number expected at %d" % self.at)
        self.at = match.end()
        return Decimal(match.group())

    def flag(self):
        self.skip_separators()
        if self.at < len(self.text) and self.text[self.at] in "01":
            self.at += 1
            return self.text[self.at - 1] == "1"
        raise ValueError("arc flag expected at %d" % self.at)

    def more_numbers(self):
        self.skip_separators()
        return self.at < len(self.text) and self.text[self.at] not in "MmLlHhVvCcSsQqTtAaZz"


def subpath_ends(d):
    """(start, last point, closed) of every subpath of `d` that drew a segment;
    stops quietly at the first fault, as renderers do."""
    text = PathText(d)
    zero = Decimal(0)
    x = y = start_x = start_y = zero
    ends = []
    drawn = False
    closed = False

    def finish():
        if drawn:
            ends.append(((start_x, start_y), (x, y), closed))

    try:
        letter = text.command()
        while letter is not None:
            upper = letter.upper()
            relative = letter != upper
            if upper == "Z":
                if drawn:
                    ends.append(((start_x, start_y), (x, y), True))
                drawn = False
                x, y = start_x, start_y
                letter = text.command()
                continue
            first = True
            while first or text.more_numbers():
                base_x, base_y = (x, y) if relative else (zero, zero)
                if upper == "M" and first:
                    finish()
                    drawn = False
                    x, y = base_x + text.number(), base_y + text.number()
                    start_x, start_y = x, y
                elif upper == "H":
                    x = base_x + text.number()
                elif upper == "V":
                    y = base_y + text.number()
                elif upper == "A":
                    for _ in range(3):
                        text.number()
                    text.flag()
                    text.flag()
                    x, y = base_x + text.number(), base_y + text.number()
                else:
                    for _ in range(COUNTS[upper] // 2 - 1):
                        text.number()
                        text.number()
                    x, y = base_x + text.number(), base_y + text.number()
                if not (upper == "M" and first):
                    drawn = True
                first = False
            letter = text.command()
    except ValueError:
        pass
    if drawn:
        ends.append(((start_x, start_y), (x, y), False))
    return ends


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
    args = parser.parse_args()
    step = Decimal(1).scaleb(-args.precision)
    files = list_files(args.paths)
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
