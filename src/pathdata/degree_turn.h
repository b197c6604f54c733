#pragma once
// The cosine and sine of an angle given in degrees (arc rotations, CSS
// rotate() and skew()).
//
// cos(90 * 0.017453292519943295) is 6e-17, not 0: next to a tiny radius or
// a huge coordinate that residue swells into visible error. The angle is
// reduced modulo 360 first (fmod is exact), and multiples of 90 degrees give
// exactly 0 and ±1.

#include <cmath>

#include "pathdata/affine_matrix.h"

namespace krelo::pathdata {

struct DegreeTurn {
    double cos = 1.0;
    double sin = 0.0;
    bool exact = true;  // a multiple of 90 degrees: cos and sin are 0 or ±1
};

// The turn of `degrees`; NaN components for a non-finite angle.
inline DegreeTurn turn_of_degrees(double degrees) {
    const double reduced = std::fmod(degrees, 360.0);
    if (reduced == 0.0) return DegreeTurn{1.0, 0.0, true};
    if (reduced == 90.0 || reduced == -270.0) return DegreeTurn{0.0, 1.0, true};
    if (reduced == 180.0 || reduced == -180.0) return DegreeTurn{-1.0, 0.0, true};
    if (reduced == 270.0 || reduced == -90.0) return DegreeTurn{0.0, -1.0, true};
    const double radians = reduced * kDegreesToRadians;
    return DegreeTurn{std::cos(radians), std::sin(radians), false};
}

}  // namespace krelo::pathdata
