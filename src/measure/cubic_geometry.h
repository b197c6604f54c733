#pragma once
// Points on a cubic Bézier curve and the parameters of its turning points.

#include <cstddef>

#include "measure/measure_segment.h"

namespace krelo::measure {

// The point of `cubic` at parameter t, in Bernstein form with a fixed order
// of operations (so every caller gets the same last bits): u = 1 - t,
// w0 = u·(u·u), w1 = ((u·u)·3)·t, w2 = (u·3)·(t·t), w3 = (t·t)·t, point =
// ((w0·start + w1·control1) + w2·control2) + w3·end per coordinate.
pathdata::Point cubic_point_at(const MeasureCubic& cubic, double t);

// Up to two parameter values; `count` says how many of `values` are used.
struct DerivativeRoots {
    double values[2] = {0.0, 0.0};
    std::size_t count = 0;
};

// The roots of the derivative of the one-dimensional cubic with control
// values a, b, c, d (A·t² + B·t + C): none when A and B are both below
// 1e-12 in size, -C/B when only A is, else none for a negative discriminant
// and otherwise (-B - s)/(2A) then (s - B)/(2A), both kept even when equal.
// Not limited to [0, 1].
DerivativeRoots cubic_derivative_roots(double a, double b, double c, double d);

}  // namespace krelo::measure
