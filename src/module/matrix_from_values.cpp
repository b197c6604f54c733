#include "module/matrix_from_values.h"

namespace krelo::module {

Result<pathdata::AffineMatrix> matrix_from_values(std::span<const double> v) {
    if (v.size() == 6) return pathdata::AffineMatrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    // Row-major 3x3: rows [a c e], [b d f]; the third row is never read.
    if (v.size() == 9) return pathdata::AffineMatrix{v[0], v[3], v[1], v[4], v[2], v[5]};
    return fail(kMatrixCountMessage);
}

}  // namespace krelo::module
