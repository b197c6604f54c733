#pragma once
// Arithmetic on `AffineMatrix` (declared with the path model): composition,
// application to a point, and the usual constructors. Composition and
// application always go through `multiply` and `apply`, so their order of
// floating-point operations is the same everywhere. Rotations are built in
// more than one way, though: `rotation_about` (the rotate operation and
// PathData.rotate) uses a closed form, while the transform-list reader
// (rotate(a, cx, cy)) and the module's rotate_2d compose a rotation about the
// origin with two translations, so their last bits can differ.

#include <algorithm>
#include <cmath>

#include "pathdata/path_model.h"

namespace krelo::pathdata {

inline constexpr double kDegreesToRadians = 0.017453292519943295;

// left × right: apply `right` first, then `left`.
inline AffineMatrix multiply(const AffineMatrix& l, const AffineMatrix& r) {
    return AffineMatrix{
        l.a * r.a + l.c * r.b,
        l.b * r.a + l.d * r.b,
        l.a * r.c + l.c * r.d,
        l.b * r.c + l.d * r.d,
        (l.a * r.e + l.c * r.f) + l.e,
        (l.b * r.e + l.d * r.f) + l.f,
    };
}

// (x, y) -> ((a·x + c·y) + e, (b·x + d·y) + f).
inline Point apply(const AffineMatrix& m, Point p) {
    return Point{(m.a * p.x + m.c * p.y) + m.e, (m.b * p.x + m.d * p.y) + m.f};
}

// Exactly the identity (1, 0, 0, 1, 0, 0); a NaN anywhere makes it differ.
// Callers skip the arithmetic for it, since even the identity turns an
// infinite coordinate into NaN (0 · inf).
inline bool is_identity_matrix(const AffineMatrix& m) {
    return m.a == 1.0 && m.b == 0.0 && m.c == 0.0 && m.d == 1.0 && m.e == 0.0 && m.f == 0.0;
}

// The largest factor by which the matrix stretches a length: the larger
// singular value of its linear part. NaN when an entry is NaN.
inline double largest_stretch(const AffineMatrix& m) {
    const double sum = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    const double det = m.a * m.d - m.b * m.c;
    const double spread = std::sqrt(std::max(sum * sum - 4.0 * det * det, 0.0));
    return std::sqrt((sum + spread) / 2.0);
}

inline AffineMatrix translation(double tx, double ty) { return AffineMatrix{1, 0, 0, 1, tx, ty}; }
inline AffineMatrix scaling(double sx, double sy) { return AffineMatrix{sx, 0, 0, sy, 0, 0}; }

// Rotation by `degrees` about (ox, oy); a positive angle turns the positive
// x axis towards the positive y axis.
inline AffineMatrix rotation_about(double degrees, double ox, double oy) {
    const double theta = degrees * kDegreesToRadians;
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    return AffineMatrix{cs, sn, -sn, cs, ox + (sn * oy - ox * cs), oy + (-oy * cs - ox * sn)};
}

}  // namespace krelo::pathdata
