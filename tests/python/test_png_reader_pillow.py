"""The PNG reader against Pillow (Debian python3-pil) as an independent
decoder: every PNG of the adwaita and tango icon themes, and crafted files
of every colour type, bit depth and row filter."""

import io
import itertools
import os
import random
import struct

import pytest
from PIL import Image

from png_support import CHANNELS, SIGNATURE, chunk, engine_decode, png_bytes

THEMES = ["/usr/share/icons/Adwaita", "/usr/share/icons/Tango"]


def theme_pngs():
    files = []
    for top in THEMES:
        for folder, _, names in os.walk(top):
            for name in names:
                path = os.path.join(folder, name)
                if name.endswith(".png") and not os.path.islink(path):
                    files.append(path)
    return sorted(files)


def header_of(data):
    """(bit depth, colour type, interlace) from the IHDR of a file."""
    at = data.index(b"IHDR")
    _, _, depth, color_type, _, _, interlace = struct.unpack(">IIBBBBB", data[at + 4:at + 17])
    return depth, color_type, interlace


def pillow_rgba(data):
    """(size, RGBA bytes) as Pillow decodes the file."""
    with Image.open(io.BytesIO(data)) as im:
        return im.size, im.convert("RGBA").tobytes()


def check_against_pillow(paths):
    """Every file decodes to Pillow's pixels, or is refused for the reason
    its header gives."""
    refused = 0
    for path, result in zip(paths, engine_decode(paths)):
        with open(path, "rb") as f:
            data = f.read()
        depth, color_type, interlace = header_of(data)
        if depth != 8:
            assert result == ("ERR", "Only 8-bit PNG files are supported"), path
            refused += 1
        elif interlace:
            assert result == ("ERR", "Only non-interlaced standard PNG files are supported"), path
            refused += 1
        else:
            assert result[0] == "OK", (path, result)
            assert ((result[1], result[2]), result[3]) == pillow_rgba(data), path
    return refused


def test_icon_themes_hold_thousands_of_pngs():
    assert len(theme_pngs()) > 4000


# In four shards (every file in one of them) to keep each test short.
@pytest.mark.parametrize("shard", range(4))
def test_icon_themes_decode_like_pillow(shard):
    paths = theme_pngs()[shard::4]
    refused = check_against_pillow(paths)
    assert refused < len(paths) // 20


def random_samples(rng, count):
    # Runs and gradients as well as noise, so every filter meets its cases.
    return bytes(rng.choice([rng.randrange(256), (i * 7) % 256, 255, 0]) for i in range(count))


@pytest.mark.parametrize("color_type", sorted(CHANNELS))
def test_crafted_files_of_every_colour_type_and_filter_decode_like_pillow(tmp_path, color_type):
    rng = random.Random(color_type)
    paths = []
    sizes = [(1, 1), (5, 3), (17, 9), (64, 7)]
    filter_plans = [(0,), (1,), (2,), (3,), (4,), (0, 1, 2, 3, 4), (4, 3, 2, 1, 0)]
    for n, ((w, h), filters) in enumerate(itertools.product(sizes, filter_plans)):
        extra = b""
        if color_type == 3:
            entries = rng.randrange(1, 257)
            extra = chunk(b"PLTE", bytes(rng.randrange(256) for _ in range(entries * 3)))
            if n % 2:
                extra += chunk(b"tRNS", bytes(rng.randrange(256) for _ in range(rng.randrange(entries + 1))))
            samples = bytes(rng.randrange(entries) for _ in range(w * h))
        else:
            samples = random_samples(rng, w * h * CHANNELS[color_type])
        path = tmp_path / ("c%d-%d.png" % (color_type, n))
        path.write_bytes(png_bytes(w, h, color_type, samples, filters, extra=extra))
        paths.append(str(path))
    assert check_against_pillow(paths) == 0


def test_files_written_by_pillow_decode_like_pillow(tmp_path):
    rng = random.Random(7)
    paths = []
    for mode in ["L", "LA", "RGB", "RGBA", "P"]:
        for size in [(1, 1), (33, 20), (128, 96)]:
            im = Image.frombytes("RGBA", size, bytes(rng.randrange(256) for _ in range(size[0] * size[1] * 4)))
            im = im.convert(mode) if mode != "P" else im.convert("RGB").quantize(colors=200)
            for optimize in (False, True):
                path = tmp_path / ("%s-%dx%d-%d.png" % (mode, size[0], size[1], optimize))
                im.save(path, optimize=optimize)
                paths.append(str(path))
    assert check_against_pillow(paths) == 0


@pytest.mark.parametrize("bit_depth, color_type", [(1, 0), (2, 0), (4, 0), (16, 0), (16, 2), (16, 4), (16, 6),
                                                   (1, 3), (2, 3), (4, 3)])
def test_other_bit_depths_are_refused(tmp_path, bit_depth, color_type):
    # A valid file of that depth (Pillow reads it) is refused before its data is read.
    path = tmp_path / "deep.png"
    data = png_bytes(2, 2, 0, bytes(4), bit_depth=bit_depth)
    data = data[:8] + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, bit_depth, color_type, 0, 0, 0)) + data[33:]
    path.write_bytes(data)
    assert engine_decode([str(path)]) == [("ERR", "Only 8-bit PNG files are supported")]


def test_interlaced_files_are_refused(tmp_path):
    path = tmp_path / "interlaced.png"
    path.write_bytes(png_bytes(4, 4, 6, bytes(64), interlace=1))
    assert engine_decode([str(path)]) == [("ERR", "Only non-interlaced standard PNG files are supported")]
    assert SIGNATURE == path.read_bytes()[:8]
