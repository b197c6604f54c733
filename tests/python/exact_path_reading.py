"""Path data read as a reader of its text reaches its points, in exact
decimal arithmetic: what the writer's rounding leaves where, without the
float sums of a renderer. Used by the tests of closing subpaths and by
bench/closing_slivers.py."""
import re
from decimal import Decimal

# Parameter counts per command; arcs are handled apart for their flags.
COUNTS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
NUMBER = re.compile(r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?")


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


def subpaths(d):
    """(start, the points it reaches in turn, last point, closed) of every
    subpath of `d` that drew a segment, a point equal to the one before left
    out; stops quietly at the first fault, as renderers do."""
    text = PathText(d)
    zero = Decimal(0)
    x = y = start_x = start_y = zero
    found = []
    drawn = False
    reached = []

    def finish(closed):
        if drawn:
            found.append(((start_x, start_y), reached, (x, y), closed))

    try:
        letter = text.command()
        while letter is not None:
            upper = letter.upper()
            relative = letter != upper
            if upper == "Z":
                finish(True)
                drawn = False
                reached = []
                x, y = start_x, start_y
                letter = text.command()
                continue
            first = True
            while first or text.more_numbers():
                base_x, base_y = (x, y) if relative else (zero, zero)
                if upper == "M" and first:
                    finish(False)
                    drawn = False
                    reached = []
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
                    if (x, y) != (reached[-1] if reached else (start_x, start_y)):
                        reached.append((x, y))
                first = False
            letter = text.command()
    except ValueError:
        pass
    finish(False)
    return found


def subpath_ends(d):
    """(start, last point, closed) of every subpath of `d` that drew a segment."""
    return [(start, last, closed) for start, _, last, closed in subpaths(d)]
