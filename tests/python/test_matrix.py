"""The matrix functions: building, composing, applying and reshaping 2D affine
matrices in the six-value SVG form [a, b, c, d, e, f]."""

import math

import pytest

import _krelo
from _krelo import (identity, matrix_to_3x3, multiply_matrices, rotate_2d, scale_2d, transform_2d,
                    translate_2d)

MATRIX_MESSAGE = "matrix must contain 6 SVG affine values or 9 row-major 3x3 values"
IDENTITY_6 = [1, 0, 0, 1, 0, 0]
INF = math.inf


def same_floats(left, right):
    """Equal element by element, NaN equal to NaN and 0.0 told from -0.0."""
    return len(left) == len(right) and all(
        (math.isnan(a) and math.isnan(b)) or (a == b and math.copysign(1, a) == math.copysign(1, b))
        for a, b in zip(left, right))


# --- Building -----------------------------------------------------------------

@pytest.mark.parametrize("call, expected", [
    (lambda: translate_2d(3, None), [1.0, 0.0, 0.0, 1.0, 3.0, 0.0]),
    (lambda: translate_2d(3, 4), [1.0, 0.0, 0.0, 1.0, 3.0, 4.0]),
    (lambda: translate_2d(-2.5, 0.25), [1.0, 0.0, 0.0, 1.0, -2.5, 0.25]),
    (lambda: scale_2d(2, None), [2.0, 0.0, 0.0, 2.0, 0.0, 0.0]),
    (lambda: scale_2d(2, 3), [2.0, 0.0, 0.0, 3.0, 0.0, 0.0]),
    (lambda: scale_2d(-1, 0), [-1.0, 0.0, 0.0, 0.0, 0.0, 0.0]),
])
def test_translate_and_scale(call, expected):
    result = call()
    assert type(result) is list
    assert same_floats(result, expected)


def test_rotate_by_ninety_degrees_keeps_the_inexact_cosine():
    c = math.cos(math.pi / 2)
    assert c == 6.123233995736766e-17
    assert rotate_2d(90, degrees=True) == [c, 1.0, -1.0, c, 0.0, 0.0]


def test_rotate_takes_radians_through_degrees_and_back():
    used = 0.1 * 57.29577951308232 * 0.017453292519943295
    assert used == 0.10000000000000002
    c, s = math.cos(used), math.sin(used)
    assert rotate_2d(0.1) == [c, s, -s, c, 0.0, 0.0]
    assert rotate_2d(0.1)[0] != math.cos(0.1)


def test_rotate_about_a_point_is_the_product_of_translate_rotate_translate():
    expected = multiply_matrices(translate_2d(1, 1),
                                 multiply_matrices(rotate_2d(math.pi / 2), translate_2d(-1, -1)))
    assert rotate_2d(math.pi / 2, 1, 1) == expected


def test_rotate_about_a_point_moves_points_as_expected():
    matrix = rotate_2d(90, 10, 20, degrees=True)
    x, y = transform_2d(matrix, 11, 20)
    assert x == pytest.approx(10.0) and y == pytest.approx(21.0)
    assert transform_2d(matrix, 10, 20) == pytest.approx((10.0, 20.0))


def test_rotate_by_negative_zero_follows_the_product():
    # The product turns the -0.0 of sin(-0.0) into 0.0 in b and c.
    assert same_floats(rotate_2d(-0.0, degrees=True), [1.0, 0.0, 0.0, 1.0, 0.0, 0.0])


def test_non_finite_inputs_go_through_the_arithmetic():
    assert same_floats(translate_2d(INF, math.nan), [1.0, 0.0, 0.0, 1.0, INF, math.nan])
    assert all(math.isnan(v) for v in rotate_2d(INF))
    x, y = transform_2d([INF, 0, 0, 1, 0, 0], 0, 1)
    assert math.isnan(x) and y == 1.0


# --- Composing and applying ------------------------------------------------------

@pytest.mark.parametrize("left", [
    [2, 0.5, -1, 3, 10, 20],
    [1e300, -1e-300, 7, 0.1, -0.0, 5],
])
def test_multiply_by_identity_returns_left(left):
    assert multiply_matrices(left, [1, 0, 0, 1, 0, 0]) == left


def test_multiply_applies_right_first():
    product = multiply_matrices(scale_2d(2, None), translate_2d(3, 4))
    assert product == [2.0, 0.0, 0.0, 2.0, 6.0, 8.0]
    assert transform_2d(product, 1, 1) == transform_2d(scale_2d(2, None), *transform_2d(translate_2d(3, 4), 1, 1))


def test_multiply_uses_the_affine_product_formula():
    l = [1.5, -2.0, 0.25, 3.0, 7.0, -1.0]
    r = [0.1, 0.2, 0.3, 0.4, 0.5, 0.6]
    la, lb, lc, ld, le, lf = l
    ra, rb, rc, rd, re, rf = r
    assert multiply_matrices(l, r) == [
        la * ra + lc * rb, lb * ra + ld * rb, la * rc + lc * rd, lb * rc + ld * rd,
        (la * re + lc * rf) + le, (lb * re + ld * rf) + lf]


def test_nine_value_matrices_read_row_major_and_ignore_the_third_row():
    left = [2, 0.5, -1, 3, 10, 20]
    assert multiply_matrices(left, [1, 0, 5, 0, 1, 7, 0, 0, 1]) == multiply_matrices(left, [1, 0, 0, 1, 5, 7])
    assert transform_2d([1, 0, 5, 0, 1, 7, 9, 9, 9], 0, 0) == (5.0, 7.0)
    assert multiply_matrices([1, 0, 5, 0, 1, 7, math.nan, -INF, 1e308], IDENTITY_6) == \
        [1.0, 0.0, 0.0, 1.0, 5.0, 7.0]


def test_transform_2d():
    result = transform_2d([2, 0, 0, 3, 10, 20], 1, 1)
    assert type(result) is tuple
    assert result == (12.0, 23.0)
    assert transform_2d((1, 2, 3, 4, 5, 6), 1, 1) == ((1 * 1 + 3 * 1) + 5.0, (2 * 1 + 4 * 1) + 6.0)


# --- Reshaping --------------------------------------------------------------------

@pytest.mark.parametrize("matrix, expected", [
    ([1, 2, 3, 4, 5, 6], [[1.0, 3.0, 5.0], [2.0, 4.0, 6.0], [0.0, 0.0, 1.0]]),
    ([1, 2, 3, 4, 5, 6, 7, 8, 9], [[1.0, 2.0, 3.0], [4.0, 5.0, 6.0], [0.0, 0.0, 1.0]]),
])
def test_matrix_to_3x3(matrix, expected):
    assert matrix_to_3x3(matrix) == expected


def test_three_by_three_round_trips_through_nine_values():
    m = rotate_2d(30, 4, 5, degrees=True)
    flat = [v for row in matrix_to_3x3(m) for v in row]
    assert matrix_to_3x3(flat) == matrix_to_3x3(m)
    assert multiply_matrices(flat, IDENTITY_6) == m


@pytest.mark.parametrize("size", [1, 2, 3, 17])
def test_identity(size):
    result = identity(size)
    assert result == [[1.0 if i == j else 0.0 for j in range(size)] for i in range(size)]
    assert all(type(v) is float for row in result for v in row)


def test_identity_rows_are_independent_lists():
    result = identity(3)
    result[0][1] = 5.0
    assert result[1] == [0.0, 1.0, 0.0]
    assert identity(3)[0] == [1.0, 0.0, 0.0]


# --- Failures -----------------------------------------------------------------------

@pytest.mark.parametrize("call", [
    lambda: matrix_to_3x3([1, 2, 3, 4, 5, 6, 7]),
    lambda: matrix_to_3x3([]),
    lambda: matrix_to_3x3([1, 2, 3, 4, 5]),
    lambda: matrix_to_3x3([0] * 10),
    lambda: transform_2d([1, 2, 3], 0, 0),
    lambda: multiply_matrices([1] * 7, IDENTITY_6),
    lambda: multiply_matrices(IDENTITY_6, [1] * 8),
    lambda: multiply_matrices([1] * 7, [1] * 8),
])
def test_wrong_matrix_counts(call):
    with pytest.raises(ValueError) as caught:
        call()
    assert caught.value.args == (MATRIX_MESSAGE,)
    assert not hasattr(caught.value, "__notes__")


def test_transform_2d_converts_every_argument_before_counting_the_matrix():
    with pytest.raises(TypeError) as caught:
        transform_2d([1, 2, 3], "x", 0)
    assert caught.value.__notes__ == ["while processing 'x'"]


def test_multiply_converts_both_matrices_before_counting():
    with pytest.raises(TypeError) as caught:
        multiply_matrices([1, 2, 3], "abc")
    assert caught.value.__notes__ == ["while processing 'right'"]


def test_identity_zero():
    with pytest.raises(ValueError) as caught:
        identity(0)
    assert caught.value.args == ("identity size must be positive",)


@pytest.mark.parametrize("size", [16385, 2 ** 32, 2 ** 32 + 1, 2 ** 63, 2 ** 64 - 1])
def test_identity_sizes_that_cannot_be_built_raise_memory_error(size):
    with pytest.raises(MemoryError, match="identity size"):
        identity(size)


def test_scale_requires_sy():
    with pytest.raises(TypeError, match=r"scale_2d\(\) missing 1 required positional argument: 'sy'"):
        scale_2d(2)


@pytest.mark.parametrize("call, parameter", [
    (lambda: translate_2d(None, 0), "tx"),
    (lambda: scale_2d(None, 1), "sx"),
    (lambda: rotate_2d(None), "angle"),
    (lambda: rotate_2d(1, None), "cx"),
    (lambda: rotate_2d(1, 0, None), "cy"),
    (lambda: transform_2d(IDENTITY_6, None, 0), "x"),
    (lambda: transform_2d(IDENTITY_6, 0, None), "y"),
])
def test_only_ty_and_sy_accept_none(call, parameter):
    with pytest.raises(TypeError) as caught:
        call()
    assert caught.value.__notes__ == [f"while processing '{parameter}'"]


def test_calls_do_not_change_their_arguments():
    matrix = [2, 0, 0, 3, 10, 20]
    multiply_matrices(matrix, matrix)
    transform_2d(matrix, 1, 1)
    matrix_to_3x3(matrix)
    assert matrix == [2, 0, 0, 3, 10, 20]


def test_matrix_functions_are_registered():
    for name in ["translate_2d", "scale_2d", "rotate_2d", "multiply_matrices", "transform_2d",
                 "matrix_to_3x3", "identity"]:
        assert name in _krelo.__all__
