#!/usr/bin/python3
"""Digests of the module's outputs on real drawings, to tell which outputs a
change touches.

  corpus_outputs.py snapshot OUT [--module-dir DIR] [--set NAME ...] [--jobs N]
      runs every function of FUNCTIONS on every input of the chosen sets and
      writes one line per input and function: set, file, function, digest
      (the SHA-256 of the output, or of "error: " and the message).
  corpus_outputs.py compare A B
      names the inputs whose digest differs, per function, and ends with one
      line per function: "FUNCTION: N differ of M".
  corpus_outputs.py show FILE FUNCTION --module-dir DIR
      prints one output, to look at a difference (run it once per module).

Inputs (Debian packages): breeze, Adwaita and Tango icons (breeze-icon-theme,
adwaita-icon-theme, tango-icon-theme), openclipart-svg and inkscape-tutorials
for the SVG functions; the PNG icons of Adwaita and Tango for tracing.
A symbolic link is read once, under its own name, like any file.
"""
import argparse
import hashlib
import json
import multiprocessing as mp
import os
import sys

SVG_SETS = {
    "breeze": "/usr/share/icons/breeze",
    "adwaita": "/usr/share/icons/Adwaita",
    "tango": "/usr/share/icons/Tango",
    "openclipart": "/usr/share/openclipart/svg",
    "tutorials": "/usr/share/inkscape/tutorials",
}
PNG_SETS = {
    "adwaita-png": "/usr/share/icons/Adwaita",
    "tango-png": "/usr/share/icons/Tango",
}

ALL_FLAGS = (True, True, True, True)  # remove_external_refs, allow_data_images, remove_styles, remove_raster_images

# Each function: (name, kind, call). kind "svg" gets the document text,
# "png" the file's path.
FUNCTIONS = [
    ("optimize_svg", "svg", lambda k, t: k.optimize_svg(t, None)),
    ("optimize_svg_multipass", "svg", lambda k, t: k.optimize_svg(t, '{"multipass":true}')),
    ("sanitize_svg", "svg", lambda k, t: k.sanitize_svg(t, None)),
    ("sanitize_svg_all_flags", "svg", lambda k, t: k.sanitize_svg(t, None, *ALL_FLAGS)),
    ("inline_styles_svg", "svg", lambda k, t: k.inline_styles_svg(t, None, True)),
    ("to_plain_svg", "svg", lambda k, t: k.to_plain_svg(t, None)),
    ("convert_shapes_svg", "svg", lambda k, t: k.convert_shapes_svg(t, None)),
    ("flatten_svg", "svg", lambda k, t: k.flatten_svg(t, None, True, True, True, True)),
    ("svg_metrics_json", "svg", lambda k, t: k.svg_metrics_json(t, 6, None)),
    ("fit_viewbox_svg", "svg", lambda k, t: k.fit_viewbox_svg(t, 0.0, 3, False)),
    ("get_svg_info_json", "svg", lambda k, t: k.get_svg_info_json(t)),
    ("validate_svg_json", "svg", lambda k, t: k.validate_svg_json(t, False)),
    ("centerline_svg_text", "svg-small", lambda k, t: k.centerline_svg_text(t, None)),
    ("trace_png", "png", lambda k, p: k.trace_png(p, None)),
    ("trace_png_components_json", "png", lambda k, p: k.trace_png_components_json(p, None)),
]

# Centerline reconstruction rasterizes every drawing; it runs on the icon
# sets, whose drawings are small.
SMALL_SETS = {"breeze", "adwaita", "tango"}

MODULE = None


def load_module(folder):
    global MODULE
    sys.path.insert(0, os.path.abspath(folder))
    import _krelo
    MODULE = _krelo


def list_files(root, suffix):
    found = []
    for folder, _, names in os.walk(root):
        found.extend(os.path.join(folder, n) for n in names if n.endswith(suffix))
    return sorted(found)


def digest(call, argument):
    try:
        out = call(MODULE, argument)
        if not isinstance(out, str):
            out = json.dumps(out)
    except Exception as e:  # an error is an output too
        out = "error: %s: %s" % (type(e).__name__, e)
    return hashlib.sha256(out.encode("utf-8", "surrogatepass")).hexdigest()[:24]


def work(job):
    set_name, path = job
    lines = []
    if set_name in PNG_SETS:
        for name, kind, call in FUNCTIONS:
            if kind == "png":
                lines.append("%s\t%s\t%s\t%s" % (set_name, path, name, digest(call, path)))
        return lines
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        return ["%s\t%s\t%s\t%s" % (set_name, path, "read", type(e).__name__)]
    for name, kind, call in FUNCTIONS:
        if kind == "svg" or (kind == "svg-small" and set_name in SMALL_SETS):
            lines.append("%s\t%s\t%s\t%s" % (set_name, path, name, digest(call, text)))
    return lines


def snapshot(args):
    jobs = []
    for name in args.set or list(SVG_SETS) + list(PNG_SETS):
        if name in SVG_SETS:
            jobs += [(name, p) for p in list_files(SVG_SETS[name], ".svg")]
        elif name in PNG_SETS:
            jobs += [(name, p) for p in list_files(PNG_SETS[name], ".png")]
        else:
            sys.exit("unknown set: %s" % name)
    with mp.Pool(args.jobs, initializer=load_module, initargs=(args.module_dir,)) as pool, \
            open(args.out, "w") as out:
        for lines in pool.imap(work, jobs, chunksize=8):
            for line in lines:
                out.write(line + "\n")
    print("%d inputs, written to %s" % (len(jobs), args.out))


def read(path):
    table = {}
    with open(path) as f:
        for line in f:
            set_name, file, function, value = line.rstrip("\n").split("\t")
            table[(file, function)] = value
    return table


def compare(args):
    a, b = read(args.a), read(args.b)
    counts = {}
    for key in sorted(set(a) | set(b)):
        file, function = key
        total, differ = counts.get(function, (0, 0))
        same = a.get(key) == b.get(key)
        counts[function] = (total + 1, differ + (0 if same else 1))
        if not same:
            print("%s\t%s" % (function, file))
    for function, (total, differ) in counts.items():
        print("%s: %d differ of %d" % (function, differ, total))
    return 1 if any(d for _, d in counts.values()) else 0


def show(args):
    load_module(args.module_dir)
    for name, kind, call in FUNCTIONS:
        if name == args.function:
            argument = args.file if kind == "png" else open(args.file, encoding="utf-8").read()
            try:
                print(call(MODULE, argument))
            except Exception as e:
                print("error: %s: %s" % (type(e).__name__, e))
            return 0
    sys.exit("unknown function: %s" % args.function)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("snapshot")
    p.add_argument("out")
    p.add_argument("--module-dir", default="build")
    p.add_argument("--set", action="append")
    p.add_argument("--jobs", type=int, default=os.cpu_count())
    p = commands.add_parser("compare")
    p.add_argument("a")
    p.add_argument("b")
    p = commands.add_parser("show")
    p.add_argument("file")
    p.add_argument("function")
    p.add_argument("--module-dir", default="build")
    args = parser.parse_args()
    return {"snapshot": snapshot, "compare": compare, "show": show}[args.command](args) or 0


if __name__ == "__main__":
    sys.exit(main())
