"""The thinning of centerline reconstruction checked against an independent
library: scikit-image's `skeletonize` (Zhang's method) on the same masks
(bars, rings, letters), through the skeleton_dump helper of the build
folder, which thins a mask with the engine.

scikit-image's implementation keeps short spurs towards convex corners (at
the ends of slanted bars and of some letter strokes) that the classic
two-sub-iteration rules erode. So:
- on masks without such corners the two skeletons agree within 2 cells
  (symmetric Hausdorff distance) with at least 90% of the cells of each
  within one cell (8-neighbourhood) of the other;
- on every mask, every cell of ours lies within one cell of theirs, and
  their cells farther than 2 cells from ours are only spur tips: small
  groups that end in an endpoint of their skeleton."""

import os
import subprocess

import numpy as np
import pytest
from PIL import Image, ImageDraw, ImageFont
from scipy import ndimage
from scipy.spatial import cKDTree
from skimage.morphology import skeletonize

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def dump_tool():
    build = os.environ.get("KRELO_BUILD_DIR") or os.path.join(
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "build")
    return os.path.join(build, "skeleton_dump")


def our_skeleton(mask):
    data = b"%d %d\n" % mask.shape + mask.astype(np.uint8).tobytes()
    out = subprocess.run([dump_tool()], input=data, capture_output=True, check=True).stdout
    assert out.startswith(b"OK\n"), out[:100]
    return np.frombuffer(out[3:], dtype=np.uint8).reshape(mask.shape).astype(bool)


def bar(length, thickness, degrees):
    size = length + 4 * thickness
    image = Image.new("1", (size, size), 0)
    t = np.radians(degrees)
    d = np.array([np.cos(t), np.sin(t)]) * length / 2
    n = np.array([-np.sin(t), np.cos(t)]) * thickness / 2
    c = np.array([size / 2, size / 2])
    ImageDraw.Draw(image).polygon([tuple(c + d + n), tuple(c + d - n), tuple(c - d - n), tuple(c - d + n)], fill=1)
    return np.array(image, dtype=bool)


def ring(outer, inner):
    size = 2 * outer + 6
    y, x = np.mgrid[0:size, 0:size] - (size - 1) / 2
    r = np.hypot(x, y)
    return (r <= outer) & (r >= inner)


def letter(text, size=90):
    image = Image.new("1", (size * len(text) + 20, size + 40), 0)
    ImageDraw.Draw(image).text((10, 10), text, font=ImageFont.truetype(FONT, size), fill=1)
    return np.array(image, dtype=bool)


MASKS = {
    **{"bar %d x %d at %d" % (l, t, a): (lambda l=l, t=t, a=a: bar(l, t, a))
       for l, t, a in [(80, 3, 0), (80, 6, 0), (90, 12, 45), (100, 9, 30), (120, 15, 70), (60, 5, 17)]},
    **{"ring %d/%d" % (o, i): (lambda o=o, i=i: ring(o, i)) for o, i in [(20, 15), (40, 30), (35, 20), (60, 52)]},
    **{"letter %s" % ch: (lambda ch=ch: letter(ch)) for ch in "ABSRgeK8W&"},
}
# The masks on which scikit-image keeps no corner spurs.
WITHOUT_SPURS = ["bar 80 x 3 at 0", "bar 90 x 12 at 45", "ring 20/15", "ring 40/30",
                 "ring 35/20", "ring 60/52", "letter 8", "letter A", "letter B", "letter K", "letter R"]


def skeletons(name):
    mask = MASKS[name]()
    return our_skeleton(mask), skeletonize(mask)


def distances(a, b, p=2):
    """For each cell of a, the distance to the nearest cell of b."""
    return cKDTree(np.argwhere(b).astype(float)).query(np.argwhere(a).astype(float), p=p)[0]


@pytest.mark.parametrize("name", WITHOUT_SPURS)
def test_skeleton_agrees_with_skimage(name):
    ours, theirs = skeletons(name)
    assert max(distances(ours, theirs).max(), distances(theirs, ours).max()) <= 2
    assert (distances(ours, theirs, np.inf) <= 1).mean() >= 0.9
    assert (distances(theirs, ours, np.inf) <= 1).mean() >= 0.9


@pytest.mark.parametrize("name", sorted(MASKS))
def test_skimage_differs_only_by_corner_spurs(name):
    ours, theirs = skeletons(name)
    assert (distances(ours, theirs, np.inf) <= 1).all()
    far = np.zeros_like(theirs)
    cells = np.argwhere(theirs)
    far[tuple(cells[distances(theirs, ours) > 2].T)] = True
    neighbours = ndimage.convolve(theirs.astype(int), np.ones((3, 3), int), mode="constant") - theirs
    ends = theirs & (neighbours == 1)
    groups, count = ndimage.label(far, structure=np.ones((3, 3)))
    for i in range(1, count + 1):
        assert (groups == i).sum() <= 10
        assert (ends & (groups == i)).any()
