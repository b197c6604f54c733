// The matrix functions: small 2D affine helpers that build, compose, apply
// and reshape matrices in the six-value SVG form [a, b, c, d, e, f]. They
// call no engine operation; the arithmetic is that of affine_matrix.h, so the
// results agree bit for bit with the transforms applied to paths.

#include <cmath>
#include <cstdint>
#include <string>

#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/matrix_from_values.h"
#include "module/python_errors.h"
#include "module/to_python.h"
#include "pathdata/affine_matrix.h"

namespace krelo::module {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

// identity() refuses sizes whose result would hold more entries than this
// (16384 x 16384, about 2 GiB of list slots) with MemoryError: a larger
// result cannot be built on a usual machine, and trying would exhaust memory
// instead of failing.
constexpr std::uint64_t kMaxIdentityEntries = std::uint64_t{1} << 28;

using namespace params;

constexpr auto kTranslateParams = param_list(number("tx"), number("ty").or_none());

Reply translate_2d(Args<kTranslateParams> args) {
    return py_matrix(pathdata::translation(args.get<"tx">(), args.get<"ty">().value_or(0.0)));
}

constexpr auto kScaleParams = param_list(number("sx"), number("sy").or_none());

Reply scale_2d(Args<kScaleParams> args) {
    const double sx = args.get<"sx">();
    return py_matrix(pathdata::scaling(sx, args.get<"sy">().value_or(sx)));
}

constexpr auto kRotateParams =
    param_list(number("angle"), number("cx", 0.0), number("cy", 0.0), flag("degrees", false));

// T(cx, cy) x (R x T(-cx, -cy)), computed as that product (not a closed
// form) so that signed zeros and non-finite inputs come out as the product
// gives them. A radian angle goes through degrees and back.
Reply rotate_2d(Args<kRotateParams> args) {
    const double angle = args.get<"angle">();
    const double cx = args.get<"cx">();
    const double cy = args.get<"cy">();
    const double degrees = args.get<"degrees">() ? angle : angle * kRadiansToDegrees;
    const double radians = degrees * pathdata::kDegreesToRadians;
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    const pathdata::AffineMatrix turn{cs, sn, -sn, cs, 0.0, 0.0};
    return py_matrix(
        pathdata::multiply(pathdata::translation(cx, cy), pathdata::multiply(turn, pathdata::translation(-cx, -cy))));
}

constexpr auto kMultiplyParams = param_list(numbers("left"), numbers("right"));

Reply multiply_matrices(Args<kMultiplyParams> args) {
    const Result<pathdata::AffineMatrix> left = matrix_from_values(args.get<"left">());
    if (!left) return forward(left.error());
    const Result<pathdata::AffineMatrix> right = matrix_from_values(args.get<"right">());
    if (!right) return forward(right.error());
    return py_matrix(pathdata::multiply(*left, *right));
}

constexpr auto kTransformParams = param_list(numbers("matrix"), number("x"), number("y"));

Reply transform_2d(Args<kTransformParams> args) {
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(args.get<"matrix">());
    if (!matrix) return forward(matrix.error());
    const pathdata::Point point = apply(*matrix, pathdata::Point{args.get<"x">(), args.get<"y">()});
    PyRef items[2] = {py_float(point.x), py_float(point.y)};
    return py_tuple(items);
}

constexpr auto kTo3x3Params = param_list(numbers("matrix"));

Reply matrix_to_3x3(Args<kTo3x3Params> args) {
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(args.get<"matrix">());
    if (!matrix) return forward(matrix.error());
    const pathdata::AffineMatrix& m = *matrix;
    const double rows[3][3] = {{m.a, m.c, m.e}, {m.b, m.d, m.f}, {0.0, 0.0, 1.0}};
    PyRef list = PyRef::steal(PyList_New(3));
    if (!list) return list;
    for (Py_ssize_t i = 0; i < 3; ++i) {
        PyRef row = py_float_list(rows[i]);
        if (!row || PyList_SetItem(list.get(), i, row.release()) < 0) return PyRef{};
    }
    return list;
}

// One row of the identity: `size` references to the shared 0.0 and 1.0.
PyRef identity_row(std::uint64_t size, std::uint64_t row, PyObject* zero, PyObject* one) {
    PyRef list = PyRef::steal(PyList_New(static_cast<Py_ssize_t>(size)));
    if (!list) return list;
    for (std::uint64_t column = 0; column < size; ++column) {
        PyObject* value = column == row ? one : zero;
        Py_INCREF(value);
        if (PyList_SetItem(list.get(), static_cast<Py_ssize_t>(column), value) < 0) return PyRef{};
    }
    return list;
}

constexpr auto kIdentityParams = param_list(count("size"));

Reply identity(Args<kIdentityParams> args) {
    const std::uint64_t size = args.get<"size">();
    if (size == 0) return fail("identity size must be positive");
    // size * size > kMaxIdentityEntries, without forming the product.
    if (size > kMaxIdentityEntries / size) {
        raise_error(PyExc_MemoryError, "identity size " + std::to_string(size) + " is too large: at most " +
                                           std::to_string(kMaxIdentityEntries) + " entries can be built");
        return PyRef{};
    }
    PyRef zero = py_float(0.0);
    PyRef one = py_float(1.0);
    if (!zero || !one) return PyRef{};
    PyRef rows = PyRef::steal(PyList_New(static_cast<Py_ssize_t>(size)));
    if (!rows) return rows;
    for (std::uint64_t i = 0; i < size; ++i) {
        PyRef row = identity_row(size, i, zero.get(), one.get());
        if (!row || PyList_SetItem(rows.get(), static_cast<Py_ssize_t>(i), row.release()) < 0) return PyRef{};
    }
    return rows;
}

constexpr FunctionRecord kTranslate2d =
    function_record<kTranslateParams, translate_2d>("translate_2d", "translate_2d(tx, ty)\n--\n\n");

constexpr FunctionRecord kScale2d = function_record<kScaleParams, scale_2d>("scale_2d", "scale_2d(sx, sy)\n--\n\n");

constexpr FunctionRecord kRotate2d = function_record<kRotateParams, rotate_2d>(
    "rotate_2d", "rotate_2d(angle, cx=0.0, cy=0.0, degrees=False)\n--\n\n");

constexpr FunctionRecord kMultiplyMatrices = function_record<kMultiplyParams, multiply_matrices>(
    "multiply_matrices", "multiply_matrices(left, right)\n--\n\n");

constexpr FunctionRecord kTransform2d =
    function_record<kTransformParams, transform_2d>("transform_2d", "transform_2d(matrix, x, y)\n--\n\n");

constexpr FunctionRecord kMatrixTo3x3 =
    function_record<kTo3x3Params, matrix_to_3x3>("matrix_to_3x3", "matrix_to_3x3(matrix)\n--\n\n");

constexpr FunctionRecord kIdentity = function_record<kIdentityParams, identity>("identity", "identity(size)\n--\n\n");

const PyMethodDef kMatrixFunctions[] = {
    function_def<kTranslate2d>(),      function_def<kScale2d>(),    function_def<kRotate2d>(),
    function_def<kMultiplyMatrices>(), function_def<kTransform2d>(), function_def<kMatrixTo3x3>(),
    function_def<kIdentity>(),
};

}  // namespace

std::span<const PyMethodDef> matrix_functions() { return kMatrixFunctions; }

}  // namespace krelo::module
