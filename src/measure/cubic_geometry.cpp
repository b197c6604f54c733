#include "measure/cubic_geometry.h"

#include <cmath>

namespace krelo::measure {

namespace {

// Control values above this are brought down by kDownScale first, so the
// derivative's coefficients (up to 24 times the largest value) and their
// products stay finite. Scaling by a power of two changes no root.
constexpr double kLargeValue = 0x1p1000;
constexpr double kDownScale = 0x1p-64;

// A numerator smaller than this share of |B| + s has lost more than 20 of
// its bits to cancellation.
constexpr double kCancellation = 0x1p-20;

}  // namespace

DerivativeRoots cubic_derivative_roots(double a, double b, double c, double d) {
    constexpr double kFlat = 1e-12;
    // An infinite value stays infinite however it is scaled.
    if (const double largest = std::fmax(std::fmax(std::fabs(a), std::fabs(b)), std::fmax(std::fabs(c), std::fabs(d)));
        largest > kLargeValue && std::isfinite(largest)) {
        return cubic_derivative_roots(a * kDownScale, b * kDownScale, c * kDownScale, d * kDownScale);
    }
    double qa = (((b * 3.0 - a) + c * -3.0) + d) * 3.0;
    double qb = ((a * 3.0 + b * -6.0) + c * 3.0) * 2.0;
    double qc = b * 3.0 - a * 3.0;
    DerivativeRoots roots;
    const double size = std::fmax(std::fabs(qa), std::fmax(std::fabs(qb), std::fabs(qc)));
    if (!(size > 0.0) || !std::isfinite(size)) return roots;
    // The coefficients brought near 1 by a power of two (exactly), so the
    // discriminant neither overflows nor underflows.
    const int exponent = std::ilogb(size);
    qa = std::scalbn(qa, -exponent);
    qb = std::scalbn(qb, -exponent);
    qc = std::scalbn(qc, -exponent);
    const double flat = std::scalbn(size, -exponent) * kFlat;
    if (std::fabs(qa) < flat) {
        if (std::fabs(qb) < flat) return roots;
        roots.values[roots.count++] = -qc / qb;
        return roots;
    }
    const double disc = qb * qb - qc * (4.0 * qa);
    if (disc < 0.0) return roots;
    const double s = std::sqrt(disc);
    const double near = -qb - s;
    const double far = s - qb;
    roots.values[roots.count++] = near / (qa + qa);
    roots.values[roots.count++] = far / (qa + qa);
    // When A is tiny beside B, -B and ±s nearly cancel in one numerator and
    // that root loses its digits: it is taken from the product of the
    // roots, C/A, over the other numerator instead.
    if (qb >= 0.0 && std::fabs(far) < kCancellation * (qb + s) && near != 0.0) {
        roots.values[1] = (qc + qc) / near;
    } else if (qb < 0.0 && std::fabs(near) < kCancellation * (s - qb)) {
        roots.values[0] = (qc + qc) / far;
    }
    return roots;
}

}  // namespace krelo::measure
