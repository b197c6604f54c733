"""PNG files written byte by byte (any colour type, bit depth and row
filter, filtered here independently of the engine) and the engine's decoded
pixels, read through the png_pixels_dump helper of the build folder."""

import os
import struct
import subprocess
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def ihdr(width, height, bit_depth, color_type, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, prior, bpp):
    """The filtered bytes of `row` (a bytes object) for filter `kind`."""
    out = bytearray()
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prior[i] if prior else 0
        c = prior[i - bpp] if prior and i >= bpp else 0
        predictor = [0, a, b, (a + b) // 2, _paeth(a, b, c)][kind]
        out.append((x - predictor) % 256)
    return bytes(out)


def png_bytes(width, height, color_type, samples, filters=(0,), bit_depth=8, extra=b"", interlace=0):
    """A PNG of 8-bit `samples` (rows of width × channels bytes), each row
    filtered with the next filter of `filters` in turn; `extra` chunks stand
    before the image data."""
    bpp = CHANNELS[color_type]
    stride = width * bpp
    raw = bytearray()
    prior = None
    for r in range(height):
        row = bytes(samples[r * stride:(r + 1) * stride])
        kind = filters[r % len(filters)]
        raw.append(kind)
        raw += filter_row(kind, row, prior, bpp)
        prior = row
    data = zlib.compress(bytes(raw))
    return SIGNATURE + ihdr(width, height, bit_depth, color_type, interlace) + extra + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def dump_tool():
    build = os.environ.get("KRELO_BUILD_DIR") or os.path.join(
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "build")
    return os.path.join(build, "png_pixels_dump")


def engine_decode(paths):
    """For each path: ("OK", width, height, rgba bytes) or ("ERR", message)."""
    listing = "".join(p + "\n" for p in paths).encode()
    out = subprocess.run([dump_tool()], input=listing, capture_output=True, check=True).stdout
    results, at = [], 0
    for _ in paths:
        end = out.index(b"\n", at)
        head = out[at:end].decode()
        at = end + 1
        if head.startswith("ERR "):
            results.append(("ERR", head[4:]))
            continue
        _, w, h = head.split()
        size = int(w) * int(h) * 4
        results.append(("OK", int(w), int(h), out[at:at + size]))
        at += size
    return results
