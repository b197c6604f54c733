#pragma once
// Points on a cubic Bézier curve and the parameters of its turning points.

#include <cstddef>

#include "measure/measure_segment.h"
#include "pathdata/point_geometry.h"

namespace krelo::measure {

// The point of `cubic` at parameter t (pathdata::cubic_point_at).
inline pathdata::Point cubic_point_at(const MeasureCubic& cubic, double t) {
    return pathdata::cubic_point_at(cubic.start, cubic.control1, cubic.control2, cubic.end, t);
}

// Up to two parameter values; `count` says how many of `values` are used.
struct DerivativeRoots {
    double values[2] = {0.0, 0.0};
    std::size_t count = 0;
};

// The roots of the derivative of the one-dimensional cubic with control
// values a, b, c, d (A·t² + B·t + C), whatever the scale of the values:
// none when A and B are both below 1e-12 of the largest coefficient in size
// (or all are 0), -C/B when only A is, else none for a negative
// discriminant and otherwise (-B - s)/(2A) then (s - B)/(2A), both kept even
// when equal; a root whose numerator has lost more than 20 bits to
// cancellation (A tiny beside B) is taken as 2C over the other numerator
// instead, so it stays accurate. Not limited to [0, 1].
DerivativeRoots cubic_derivative_roots(double a, double b, double c, double d);

}  // namespace krelo::measure
