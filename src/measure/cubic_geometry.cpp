#include "measure/cubic_geometry.h"

#include <cmath>

namespace krelo::measure {

DerivativeRoots cubic_derivative_roots(double a, double b, double c, double d) {
    constexpr double kFlat = 1e-12;
    const double qa = (((b * 3.0 - a) + c * -3.0) + d) * 3.0;
    const double qb = ((a * 3.0 + b * -6.0) + c * 3.0) * 2.0;
    const double qc = b * 3.0 - a * 3.0;
    DerivativeRoots roots;
    if (std::fabs(qa) < kFlat) {
        if (std::fabs(qb) < kFlat) return roots;
        roots.values[roots.count++] = -qc / qb;
        return roots;
    }
    const double disc = qb * qb - qc * (4.0 * qa);
    if (disc < 0.0) return roots;
    const double s = std::sqrt(disc);
    roots.values[roots.count++] = (-qb - s) / (qa + qa);
    roots.values[roots.count++] = (s - qb) / (qa + qa);
    return roots;
}

}  // namespace krelo::measure
