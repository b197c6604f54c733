"""Tracing against scipy (Debian python3-scipy): in exact mode the regions of
each colour, with their areas and boxes, are those of scipy.ndimage.label
with 4-connectivity, and every traced path, filled with the even-odd rule,
covers exactly its region (components) or its colour's cells (document)."""

import json
import re

import numpy as np
import pytest
from scipy import ndimage

import _krelo

EXACT = json.dumps({"mode": "exact", "quantize": 1, "alpha_threshold": 1, "min_area": 1})
FOUR = ndimage.generate_binary_structure(2, 1)


def image_json(rgba):
    h, w, _ = rgba.shape
    return json.dumps({"width": w, "height": h, "pixels": rgba.reshape(-1, 4).tolist()})


def fill_even_odd(d, height, width):
    """The cells whose centres the path data covers under the even-odd rule
    (integer vertices, straight lines only)."""
    toggles = np.zeros((height, width + 1), dtype=np.uint8)
    for polygon in re.findall(r"M[^MZ]*Z", d):
        points = [tuple(int(v) for v in p.split()) for p in re.findall(r"[ML](-?\d+ -?\d+)", polygon)]
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            assert x0 == x1 or y0 == y1, polygon
            if x0 == x1:
                toggles[min(y0, y1):max(y0, y1), x0] ^= 1
    return np.bitwise_xor.accumulate(toggles, axis=1)[:, :width].astype(bool)


def colour_text(rgb):
    return "#%02x%02x%02x" % tuple(int(v) for v in rgb)


def random_images():
    rng = np.random.default_rng(5)
    palette = np.array([[255, 0, 0, 255], [0, 128, 0, 255], [0, 0, 255, 200], [0, 0, 0, 0]], dtype=np.uint8)
    images = []
    for h, w, colours in [(1, 1, 2), (7, 1, 3), (1, 9, 3), (23, 31, 2), (40, 40, 3), (64, 48, 4)]:
        images.append(palette[rng.integers(0, colours, size=(h, w))])
    # Smooth blobs: large regions with holes and islands in the holes.
    noise = ndimage.gaussian_filter(rng.random((80, 90)), 3)
    levels = np.digitize(noise, np.quantile(noise, [0.3, 0.5, 0.7]))
    images.append(palette[levels])
    checker = (np.indices((32, 32)).sum(axis=0) % 2)
    images.append(palette[checker])
    rings = np.zeros((21, 21), dtype=int)
    for k in range(0, 10, 2):
        rings[k:21 - k, k:21 - k] = (k // 2) % 2 + 1
    images.append(palette[rings])
    return images


@pytest.mark.parametrize("index", range(9))
def test_components_match_scipy_labels_and_paths_fill_their_regions(index):
    rgba = random_images()[index]
    h, w, _ = rgba.shape
    report = json.loads(_krelo.trace_image_components_json(image_json(rgba), EXACT))
    assert report["viewBox"] == "0 0 %d %d" % (w, h)
    visible = rgba[:, :, 3] >= 1
    by_colour = {}
    for c in report["components"]:
        by_colour.setdefault(c["color"], []).append(c)
    colours = {colour_text(rgb) for rgb in rgba[visible][:, :3]}
    assert set(by_colour) == colours
    for colour, components in by_colour.items():
        mask = visible & np.all(rgba[:, :, :3] == [int(colour[i:i + 2], 16) for i in (1, 3, 5)], axis=2)
        labels, count = ndimage.label(mask, structure=FOUR)
        assert len(components) == count
        boxes = ndimage.find_objects(labels)
        areas = np.bincount(labels.ravel())
        expected = sorted((int(areas[k + 1]), s[0].start, s[1].start, s[0].stop - s[0].start, s[1].stop - s[1].start)
                          for k, s in enumerate(boxes))
        got = [(c["area"], c["pixel_bbox"]["y"], c["pixel_bbox"]["x"], c["pixel_bbox"]["height"],
                c["pixel_bbox"]["width"]) for c in components]
        assert sorted(got) == expected
        # Report order: more cells first, then top, then left.
        assert [(-a, y, x) for a, y, x, _, _ in got] == sorted((-a, y, x) for a, y, x, _, _ in got)
        for c in components:
            filled = fill_even_odd(c["d"], h, w)
            region = labels[filled]
            assert region.size == c["area"] and len(set(region.tolist())) == 1 and region[0] > 0
            assert c["bbox"] == {k: float(v) for k, v in c["pixel_bbox"].items()}


@pytest.mark.parametrize("index", range(9))
def test_each_document_path_fills_its_colour(index):
    rgba = random_images()[index]
    h, w, _ = rgba.shape
    svg = _krelo.trace_image(image_json(rgba), EXACT)
    paths = re.findall(r'<path fill="(#[0-9a-f]{6})" fill-rule="evenodd" d="([^"]*)"/>', svg)
    visible = rgba[:, :, 3] >= 1
    covered = np.zeros((h, w), dtype=int)
    for colour, d in paths:
        mask = visible & np.all(rgba[:, :, :3] == [int(colour[i:i + 2], 16) for i in (1, 3, 5)], axis=2)
        filled = fill_even_odd(d, h, w)
        assert np.array_equal(filled, mask), colour
        covered += filled
    assert np.array_equal(covered, visible.astype(int))
