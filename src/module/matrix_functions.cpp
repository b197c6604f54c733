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

Reply translate_2d(CallArgs& args) {
    return py_matrix(pathdata::translation(args.number(0), args.optional_number(1).value_or(0.0)));
}

Reply scale_2d(CallArgs& args) {
    const double sx = args.number(0);
    return py_matrix(pathdata::scaling(sx, args.optional_number(1).value_or(sx)));
}

// T(cx, cy) x (R x T(-cx, -cy)), computed as that product (not a closed
// form) so that signed zeros and non-finite inputs come out as the product
// gives them. A radian angle goes through degrees and back.
Reply rotate_2d(CallArgs& args) {
    const double angle = args.number(0);
    const double cx = args.number(1);
    const double cy = args.number(2);
    const double degrees = args.flag(3) ? angle : angle * kRadiansToDegrees;
    const double radians = degrees * pathdata::kDegreesToRadians;
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    const pathdata::AffineMatrix turn{cs, sn, -sn, cs, 0.0, 0.0};
    return py_matrix(
        pathdata::multiply(pathdata::translation(cx, cy), pathdata::multiply(turn, pathdata::translation(-cx, -cy))));
}

Reply multiply_matrices(CallArgs& args) {
    const Result<pathdata::AffineMatrix> left = matrix_from_values(args.numbers(0));
    if (!left) return forward(left.error());
    const Result<pathdata::AffineMatrix> right = matrix_from_values(args.numbers(1));
    if (!right) return forward(right.error());
    return py_matrix(pathdata::multiply(*left, *right));
}

Reply transform_2d(CallArgs& args) {
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(args.numbers(0));
    if (!matrix) return forward(matrix.error());
    const pathdata::Point point = apply(*matrix, pathdata::Point{args.number(1), args.number(2)});
    PyRef items[2] = {py_float(point.x), py_float(point.y)};
    return py_tuple(items);
}

Reply matrix_to_3x3(CallArgs& args) {
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(args.numbers(0));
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

Reply identity(CallArgs& args) {
    const std::uint64_t size = args.count(0);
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

using namespace params;

constexpr FunctionRecord kTranslate2d = function_record(
    "translate_2d", "translate_2d(tx, ty)\n--\n\n", translate_2d, {number("tx"), number("ty").or_none()});

constexpr FunctionRecord kScale2d = function_record(
    "scale_2d", "scale_2d(sx, sy)\n--\n\n", scale_2d, {number("sx"), number("sy").or_none()});

constexpr FunctionRecord kRotate2d = function_record(
    "rotate_2d", "rotate_2d(angle, cx=0.0, cy=0.0, degrees=False)\n--\n\n", rotate_2d,
    {number("angle"), number("cx", 0.0), number("cy", 0.0), flag("degrees", false)});

constexpr FunctionRecord kMultiplyMatrices = function_record(
    "multiply_matrices", "multiply_matrices(left, right)\n--\n\n", multiply_matrices,
    {numbers("left"), numbers("right")});

constexpr FunctionRecord kTransform2d = function_record(
    "transform_2d", "transform_2d(matrix, x, y)\n--\n\n", transform_2d,
    {numbers("matrix"), number("x"), number("y")});

constexpr FunctionRecord kMatrixTo3x3 = function_record(
    "matrix_to_3x3", "matrix_to_3x3(matrix)\n--\n\n", matrix_to_3x3, {numbers("matrix")});

constexpr FunctionRecord kIdentity = function_record(
    "identity", "identity(size)\n--\n\n", identity, {count("size")});

const PyMethodDef kMatrixFunctions[] = {
    function_def<kTranslate2d>(),      function_def<kScale2d>(),    function_def<kRotate2d>(),
    function_def<kMultiplyMatrices>(), function_def<kTransform2d>(), function_def<kMatrixTo3x3>(),
    function_def<kIdentity>(),
};

}  // namespace

std::span<const PyMethodDef> matrix_functions() { return kMatrixFunctions; }

}  // namespace krelo::module
