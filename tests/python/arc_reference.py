"""Elliptical arcs computed by mpmath: the reference of the arc measurement
tests.

An SVG arc (start, radii, x-axis rotation in degrees, flags, end) is turned
into its centre form by the endpoint-to-centre conversion of the SVG
implementation notes, in 60-digit arithmetic with the rotation turned
exactly (a multiple of 90 degrees gives cosines and sines of exactly 0 and
±1). Under an affine map (a, b, c, d, e, f) the arc's image is part of an
ellipse; its length is an incomplete elliptic integral of the second kind
(mpmath.ellipe) and its box comes from its two end points and the angles
where the image's x or y turns inside the sweep.
"""

import mpmath

DIGITS = 60


def _turn(degrees):
    reduced = mpmath.fmod(mpmath.mpf(degrees), 360)
    exact = {0: (1, 0), 90: (0, 1), -270: (0, 1), 180: (-1, 0), -180: (-1, 0), 270: (0, -1), -90: (0, -1)}
    for quarter, (c, s) in exact.items():
        if reduced == quarter:
            return mpmath.mpf(c), mpmath.mpf(s)
    radians = reduced * mpmath.pi / 180
    return mpmath.cos(radians), mpmath.sin(radians)


class Arc:
    """One arc in centre form: the image under `matrix` of the ellipse
    centre + cos t·U + sin t·V, for t from t1 over the sweep; or, for an arc
    with a zero radius, the straight line between its ends."""

    def __init__(self, start, rx, ry, rotation, large_arc, sweep, end, matrix=(1, 0, 0, 1, 0, 0)):
        with mpmath.workdps(DIGITS):
            a, b, c, d, e, f = (mpmath.mpf(v) for v in matrix)
            self.map = lambda p: (a * p[0] + c * p[1], b * p[0] + d * p[1])
            place = lambda p: (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)
            x1, y1 = (mpmath.mpf(v) for v in start)
            x2, y2 = (mpmath.mpf(v) for v in end)
            self.start, self.end = place((x1, y1)), place((x2, y2))
            rx, ry = abs(mpmath.mpf(rx)), abs(mpmath.mpf(ry))
            self.line = rx == 0 or ry == 0 or (x1, y1) == (x2, y2)
            if self.line:
                return
            cos_phi, sin_phi = _turn(rotation)
            hx, hy = (x1 - x2) / 2, (y1 - y2) / 2
            x1p = cos_phi * hx + sin_phi * hy
            y1p = cos_phi * hy - sin_phi * hx
            scale = x1p ** 2 / rx ** 2 + y1p ** 2 / ry ** 2
            k = mpmath.mpf(0)
            if scale > 1:
                rx, ry = rx * mpmath.sqrt(scale), ry * mpmath.sqrt(scale)
            else:
                num = rx ** 2 * ry ** 2 - rx ** 2 * y1p ** 2 - ry ** 2 * x1p ** 2
                den = rx ** 2 * y1p ** 2 + ry ** 2 * x1p ** 2
                k = mpmath.sqrt(max(num / den, 0))
                if large_arc == sweep:
                    k = -k
            cxp, cyp = k * rx * y1p / ry, -k * ry * x1p / rx
            centre = (cos_phi * cxp - sin_phi * cyp + (x1 + x2) / 2, sin_phi * cxp + cos_phi * cyp + (y1 + y2) / 2)
            ux, uy = (x1p - cxp) / rx, (y1p - cyp) / ry
            vx, vy = (-x1p - cxp) / rx, (-y1p - cyp) / ry
            self.t1 = mpmath.atan2(uy, ux)
            delta = mpmath.atan2(ux * vy - uy * vx, ux * vx + uy * vy)
            if sweep == 0 and delta > 0:
                delta -= 2 * mpmath.pi
            elif sweep != 0 and delta < 0:
                delta += 2 * mpmath.pi
            self.delta = delta
            self.centre = place(centre)
            self.u = self.map((rx * cos_phi, rx * sin_phi))
            self.v = self.map((-ry * sin_phi, ry * cos_phi))

    def point(self, t):
        return tuple(self.centre[i] + mpmath.cos(t) * self.u[i] + mpmath.sin(t) * self.v[i] for i in (0, 1))

    def length(self):
        with mpmath.workdps(DIGITS):
            if self.line:
                return float(mpmath.hypot(self.end[0] - self.start[0], self.end[1] - self.start[1]))
            u, v = self.u, self.v
            uu, vv, uv = u[0] ** 2 + u[1] ** 2, v[0] ** 2 + v[1] ** 2, u[0] * v[0] + u[1] * v[1]
            # speed² = p + A cos 2t + B sin 2t = (p + M) − 2M sin²(t − α/2)
            p, a, b = (uu + vv) / 2, (vv - uu) / 2, -uv
            m_amp = mpmath.hypot(a, b)
            half_alpha = mpmath.atan2(b, a) / 2
            lo, hi = sorted((self.t1, self.t1 + self.delta))
            if m_amp == 0:
                return float(mpmath.sqrt(p) * (hi - lo))
            m = 2 * m_amp / (p + m_amp)
            top = mpmath.sqrt(p + m_amp)
            return float(top * (mpmath.ellipe(hi - half_alpha, m) - mpmath.ellipe(lo - half_alpha, m)))

    def box(self):
        """[x, y, x2, y2]"""
        with mpmath.workdps(DIGITS):
            points = [self.start, self.end]
            if not self.line:
                lo, hi = sorted((self.t1, self.t1 + self.delta))
                for axis in (0, 1):
                    turn = mpmath.atan2(self.v[axis], self.u[axis])
                    for k in range(-4, 5):
                        t = turn + k * mpmath.pi
                        if lo < t < hi:
                            points.append(self.point(t))
            xs = [p[0] for p in points]
            ys = [p[1] for p in points]
            return [float(min(xs)), float(min(ys)), float(max(xs)), float(max(ys))]


def parse_arc_path(d):
    """`M x y A rx ry rotation large sweep x y` (absolute, spaces) as Arc arguments."""
    words = d.replace("M", " ").replace("A", " ").split()
    x1, y1, rx, ry, rotation, large, sweep, x2, y2 = (float(w) for w in words)
    return (x1, y1), rx, ry, rotation, int(large), int(sweep), (x2, y2)
