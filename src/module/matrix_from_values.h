#pragma once
// matrix_from_values: the matrix argument of transform_path, PathData.transform,
// multiply_matrices, transform_2d and matrix_to_3x3.
//
// Six values are (a, b, c, d, e, f) in SVG order; nine values are a 3x3
// matrix in row-major order, rows [a c e], [b d f], [.. .. ..], whose third
// row is ignored. Any other count fails with kMatrixCountMessage. Bodies call
// it where they first need the matrix, after all arguments are converted.

#include <span>

#include "base/result.h"
#include "pathdata/path_model.h"

namespace krelo::module {

inline constexpr const char* kMatrixCountMessage =
    "matrix must contain 6 SVG affine values or 9 row-major 3x3 values";

Result<pathdata::AffineMatrix> matrix_from_values(std::span<const double> values);

}  // namespace krelo::module
