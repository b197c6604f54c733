#!/usr/bin/env python3
"""Checks the include graph of src/: every folder includes only itself and
the folders below it, the four engine siblings (optimizer, measure, trace,
centerline) never include each other, and only src/module includes Python.

Usage: check_layering.py SRC_DIR. Prints one line per offending include and
exits 1 when there is any, else prints a summary and exits 0.
"""
import os
import re
import sys

# Each folder and the folders it may include (besides itself).
ALLOWED = {
    "base": set(),
    "json": {"base"},
    "pathdata": {"base", "json"},
    "svg": {"base", "json", "pathdata"},
    "optimizer": {"base", "json", "pathdata", "svg"},
    "measure": {"base", "json", "pathdata", "svg"},
    "trace": {"base", "json", "pathdata", "svg"},
    "centerline": {"base", "json", "pathdata", "svg"},
    "cli": {"base", "json", "pathdata", "svg", "optimizer", "measure", "trace", "centerline"},
    "module": {"base", "json", "pathdata", "svg", "optimizer", "measure", "trace", "centerline", "cli"},
}
PYTHON_HEADERS = {"Python.h", "module/python_api.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def offences(src):
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in ALLOWED:
            yield f"src/{folder}: a folder the layering does not know; add it to {os.path.basename(__file__)}"
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(path, name), encoding="utf-8") as f:
                text = f.read()
            for _, header in INCLUDE.findall(text):
                where = f"src/{folder}/{name}: includes {header}"
                if header in PYTHON_HEADERS and folder != "module":
                    yield where + " (only src/module includes Python)"
                    continue
                top = header.split("/", 1)[0] if "/" in header else None
                if top in ALLOWED and top != folder and top not in ALLOWED[folder]:
                    yield where + f" (src/{folder} may not include src/{top})"


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    found = list(offences(src))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layering")
        return 1
    print("include graph: every folder includes only the folders below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
