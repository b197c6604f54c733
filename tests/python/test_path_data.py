"""The PathData class: parse, the editing methods, the writers, failures that
leave the object unchanged, and the access flag that refuses re-entrant calls."""

import inspect
import json

import pytest

import _krelo

PathData = _krelo.PathData
parse = PathData.parse

SQUARE = "M0 0 L10 0 L10 10 Z"
TWO_SUBPATHS = "M0 0 L10 0 L10 10 Z M20 20 L30 30"


def items(path):
    return json.loads(path.command_items_json())


def letters(path):
    return [item["command"] for item in items(path)]


# --- The class ------------------------------------------------------------------

def test_method_table_and_signatures():
    expected = {
        "parse": "(path_data)",
        "apply_operation": "(operation, decimals)",
        "transform": "(matrix)",
        "translate": "(dx, dy)",
        "scale": "(kx, ky)",
        "rotate": "(ox, oy, degrees)",
        "set_relative": "(relative)",
        "reverse": "(item_index)",
        "change_origin": "(item_index, subpath)",
        "optimize": "(profile)",
        "to_cubics": "()",
        "to_string": "(decimals=4, minify=False)",
        "command_items_json": "()",
    }
    methods = [name for name in vars(PathData) if not name.startswith("__")]
    assert methods == list(expected)
    path = parse("M0 0")
    for name, signature in expected.items():
        assert str(inspect.signature(getattr(path, name))) == signature
        assert getattr(path, name).__doc__ is None


def test_the_class_cannot_be_called():
    with pytest.raises(TypeError):
        PathData()
    with pytest.raises(TypeError):
        PathData("M0 0")


def test_methods_refuse_a_foreign_receiver():
    with pytest.raises(TypeError):
        PathData.to_string(object())
    with pytest.raises(TypeError):
        PathData.translate("M0 0", 1, 1)
    assert PathData.to_string(parse("M1 1"), 2) == "M1 1"


def test_parse_is_static_and_works_on_an_instance():
    path = parse("M0 0L10 0")
    other = path.parse("M1 1")
    assert type(other) is PathData
    assert other.to_string() == "M1 1"
    assert path.to_string() == "M0 0 L10 0"


def test_parse_refuses_what_the_reader_refuses():
    with pytest.raises(ValueError) as caught:
        parse("10 10 L0 0")
    assert caught.value.args == ("Path data must begin with a command",)


def test_objects_compare_by_identity():
    a, b = parse("M0 0"), parse("M0 0")
    assert a != b and a == a
    assert hash(a) != hash(b)


@pytest.mark.parametrize("method, args", [
    ("to_cubics", (1,)),
    ("command_items_json", (1,)),
    ("to_string", (4, False, 1)),
    ("apply_operation", ("reverse",)),
])
def test_argument_count_is_checked(method, args):
    with pytest.raises(TypeError):
        getattr(parse("M0 0"), method)(*args)


def test_binding_messages_name_the_method():
    with pytest.raises(TypeError) as caught:
        parse("M0 0").translate(1)
    assert caught.value.args == ("PathData.translate() missing 1 required positional argument: 'dy'",)


# --- Writing -----------------------------------------------------------------------

def test_to_string_defaults_and_relative_output():
    path = parse("M0 0L10 0")
    assert path.to_string() == "M0 0 L10 0"
    assert path.set_relative(True) is None
    assert path.to_string() == "m0 0 l10 0"
    path.set_relative(False)
    assert path.to_string() == "M0 0 L10 0"


@pytest.mark.parametrize("decimals, minify, expected", [
    (4, False, "M0.1235 -0.5 L10 0"),
    (2, False, "M0.12 -0.5 L10 0"),
    (0, False, "M0 -1 L10 0"),
    (4, True, "M.1235-.5L10 0"),
])
def test_to_string_decimals_and_minify(decimals, minify, expected):
    assert parse("M0.123456 -0.5 L10 0").to_string(decimals, minify) == expected


def test_to_string_refuses_decimals_above_the_writer_bound():
    path = parse("M0 0")
    assert path.to_string(65535) == "M0 0"
    with pytest.raises(ValueError, match="decimals must be at most 65535"):
        path.to_string(65536)


def test_command_items_json_is_compact_with_float_args():
    assert parse("M10 20L30 40").command_items_json() == (
        '[{"args":[10.0,20.0],"command":"M","index":0},{"args":[30.0,40.0],"command":"L","index":1}]')
    arc = items(parse("M0 0 A5 5 0 1 0 10 0"))[1]
    assert arc == {"args": [5.0, 5.0, 0.0, 1.0, 0.0, 10.0, 0.0], "command": "A", "index": 1}
    assert '"args":[5.0,5.0,0.0,1.0,0.0,10.0,0.0]' in parse("M0 0 A5 5 0 1 0 10 0").command_items_json()


def test_an_infinite_number_read_writes_null_in_json():
    path = parse("M1e999 0")
    assert path.command_items_json() == '[{"args":[null,0.0],"command":"M","index":0}]'


NON_FINITE = "Path data has a non-finite number (inf or NaN)"


# Fault: a transform that overflowed kept infinite points, written as "inf".
@pytest.mark.parametrize("edit", [
    lambda path: path.scale(10, 1),
    lambda path: path.translate(1e308, 0),
    lambda path: path.transform([1e308, 0, 0, 1e308, 0, 0]),
    lambda path: path.rotate(0, 0, float("nan")),
    lambda path: path.apply_operation("scale:10,1", None),
    lambda path: path.to_cubics(),  # the line's control points overflow
])
def test_results_that_overflow_are_refused(edit):
    path = parse("M1e308 0 L-1e308 0")
    before = path.command_items_json()
    with pytest.raises(ValueError) as caught:
        edit(path)
    assert caught.value.args == (NON_FINITE,)
    assert path.command_items_json() == before


def test_a_value_holding_an_infinity_is_not_written():
    with pytest.raises(ValueError) as caught:
        parse("M1e999 0").to_string()
    assert caught.value.args == (NON_FINITE,)


# --- Transforms ------------------------------------------------------------------------

def test_translate_turns_arcs_into_cubics():
    path = parse("M0 0 A5 5 0 0 1 10 0")
    assert path.translate(5, 5) is None
    assert "A" not in letters(path) and "C" in letters(path)
    assert items(path)[0]["args"] == [5.0, 5.0]


def test_scale_is_about_the_origin():
    path = parse("M1 2 L3 4")
    path.scale(2, 3)
    assert path.to_string() == "M2 6 L6 12"


def test_rotate_uses_cos_and_sin_as_computed():
    path = parse("M1 0")
    assert path.rotate(0, 0, 90) is None
    assert path.to_string() == "M0 1"
    x, y = items(path)[0]["args"]
    assert 0 < x < 1e-15 and y == 1.0


def test_rotate_about_a_point():
    path = parse("M2 1")
    path.rotate(1, 1, 180)
    assert path.to_string() == "M0 1"


@pytest.mark.parametrize("matrix", [
    [2, 0, 0, 2, 0, 0],
    (2, 0, 0, 2, 0, 0),
    [2, 0, 0, 0, 2, 0, 0, 0, 1],
    [2, 0, 0, 0, 2, 0, 7, 7, 7],  # the third row is never read
])
def test_transform_takes_six_or_nine_values(matrix):
    path = parse("M1 1 L3 4")
    assert path.transform(matrix) is None
    assert path.to_string() == "M2 2 L6 8"


@pytest.mark.parametrize("matrix", [[1, 2, 3], [], [1] * 7, [1] * 10])
def test_transform_refuses_other_counts_and_leaves_the_object(matrix):
    path = parse("M1 1 L3 4")
    with pytest.raises(ValueError) as caught:
        path.transform(matrix)
    assert caught.value.args == ("matrix must contain 6 SVG affine values or 9 row-major 3x3 values",)
    assert path.to_string() == "M1 1 L3 4"


def test_transform_refuses_a_str():
    with pytest.raises(TypeError) as caught:
        parse("M0 0").transform("123456")
    assert caught.value.__notes__ == ["while processing 'matrix'"]


# --- Subpath edits ------------------------------------------------------------------------

def test_reverse_all_and_by_index():
    everything = parse(TWO_SUBPATHS)
    everything.reverse(None)
    assert everything.to_string() == "M0 0 L10 10 L10 0 L0 0 Z M30 30 L20 20"
    second = parse(TWO_SUBPATHS)
    second.reverse(5)
    assert second.to_string() == "M0 0 L10 0 L10 10 Z M30 30 L20 20"


def test_reverse_out_of_range_leaves_the_object():
    path = parse(SQUARE)
    with pytest.raises(ValueError) as caught:
        path.reverse(99)
    assert caught.value.args == ("item index 99 is out of range",)
    assert path.to_string() == SQUARE


def test_reverse_requires_its_argument():
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'item_index'"):
        parse(SQUARE).reverse()


def test_change_origin_item_and_subpath_modes():
    path = parse(SQUARE)
    path.change_origin(2, None)  # None counts as False: item mode
    assert items(path)[0]["args"] == [10.0, 0.0]
    subpaths = parse("M0 0 L10 0 Z M5 5 L6 6")
    subpaths.change_origin(1, True)
    assert subpaths.to_string() == "M5 5 L6 6 M0 0 L10 0 Z"


@pytest.mark.parametrize("index, subpath, message", [
    (7, None, "item index 7 is out of range"),
    (7, False, "item index 7 is out of range"),
    (5, True, "origin subpath index 5 is out of range"),
])
def test_change_origin_failures_leave_the_object(index, subpath, message):
    path = parse(SQUARE)
    with pytest.raises(ValueError) as caught:
        path.change_origin(index, subpath)
    assert caught.value.args == (message,)
    assert path.to_string() == SQUARE


def test_change_origin_subpath_is_a_flag():
    with pytest.raises(TypeError) as caught:
        parse(SQUARE).change_origin(0, 1)
    assert caught.value.__notes__ == ["while processing 'subpath'"]


def test_to_cubics():
    path = parse("M0 0 Q5 5 10 0 L20 0")
    assert path.to_cubics() is None
    assert letters(path) == ["M", "C", "C"]


# --- Optimizing -----------------------------------------------------------------------------

def test_optimize_none_is_safe():
    default, safe = parse("M0 0 L10 0 L10 0 L10 10"), parse("M0 0 L10 0 L10 0 L10 10")
    assert default.optimize(None) is None
    safe.optimize("safe")
    assert default.to_string() == safe.to_string() == "M0 0 H10 V10"


def test_optimize_flags_stay_with_the_object():
    path = parse("M0 0 L10 0 L10 10 L0 10 L0 0")
    path.optimize("all")
    assert path.to_string() == "M0 0 H10 V10 H0 Z"
    path.translate(1, 1)  # the pass flags outlive later edits
    assert path.to_string() == "M1 1 H11 V11 H1 Z"


def test_optimize_refuses_unknown_profiles():
    path = parse(SQUARE)
    with pytest.raises(ValueError) as caught:
        path.optimize("bogus")
    assert caught.value.args == ("Unknown optimize option: bogus",)
    assert path.to_string() == SQUARE


def test_optimize_requires_its_argument():
    with pytest.raises(TypeError):
        parse(SQUARE).optimize()


# --- apply_operation -------------------------------------------------------------------------------

@pytest.mark.parametrize("decimals", [None, 0, 3, 10 ** 6])
def test_apply_operation_ignores_decimals(decimals):
    path = parse(TWO_SUBPATHS)
    assert path.apply_operation("reverse", decimals) is None
    assert path.to_string() == "M0 0 L10 10 L10 0 L0 0 Z M30 30 L20 20"


@pytest.mark.parametrize("operation, expected", [
    ("translate:1,2", "M1 2 L11 12"),
    ("scale:2,3", "M0 0 L20 30"),
    ("matrix(1,0,0,1,5,5)", "M5 5 L15 15"),
    ("relative", "m0 0 l10 10"),
    ("cubic", "M0 0 C3.3333 3.3333 6.6667 6.6667 10 10"),
])
def test_apply_operation_runs_the_operation(operation, expected):
    path = parse("M0 0 L10 10")
    path.apply_operation(operation, None)
    assert path.to_string() == expected


@pytest.mark.parametrize("operation, message", [
    ("bogus", "Unknown operation: bogus"),
    ("scale:1", "scale:1 requires 2 comma-separated numbers"),
    ("origin", "origin requires itemIndex"),
    ("reverse:x", "reverse itemIndex must be a non-negative integer: x"),
    ("reverse:9", "item index 9 is out of range"),
])
def test_apply_operation_failures_leave_the_object(operation, message):
    path = parse("M0 0 L10 10")
    with pytest.raises(ValueError) as caught:
        path.apply_operation(operation, None)
    assert caught.value.args == (message,)
    assert path.to_string() == "M0 0 L10 10"


def test_apply_operation_decimals_is_required_and_a_count():
    path = parse("M0 0 L10 10")
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'decimals'"):
        path.apply_operation("reverse")
    with pytest.raises(OverflowError) as caught:
        path.apply_operation("reverse", -1)
    assert caught.value.__notes__ == ["while processing 'decimals'"]
    assert path.to_string() == "M0 0 L10 10"


# --- The access flag ------------------------------------------------------------------------------

class Hook:
    """A number (for __float__ and __index__) that runs `action` while it is converted."""

    def __init__(self, action, value=1):
        self.action = action
        self.value = value

    def __float__(self):
        self.action()
        return float(self.value)

    def __index__(self):
        self.action()
        return int(self.value)


@pytest.mark.parametrize("outer, inner, message", [
    # exclusive held, shared wanted
    (lambda p, h: p.translate(h, 0), lambda p: p.to_string(), "Already mutably borrowed"),
    (lambda p, h: p.rotate(0, 0, h), lambda p: p.command_items_json(), "Already mutably borrowed"),
    # exclusive held, exclusive wanted
    (lambda p, h: p.scale(h, 1), lambda p: p.set_relative(True), "Already borrowed"),
    (lambda p, h: p.reverse(h), lambda p: p.to_cubics(), "Already borrowed"),
    (lambda p, h: p.transform([1, 0, 0, 1, 0, h]), lambda p: p.translate(1, 1), "Already borrowed"),
    # shared held, exclusive wanted
    (lambda p, h: p.to_string(h), lambda p: p.set_relative(True), "Already borrowed"),
    (lambda p, h: p.to_string(h), lambda p: p.optimize(None), "Already borrowed"),
])
def test_reentrant_calls_are_refused(outer, inner, message):
    path = parse(SQUARE)
    with pytest.raises(RuntimeError) as caught:
        outer(path, Hook(lambda: inner(path)))
    assert caught.value.args == (message,)
    # The refused inner call changed nothing, and the outer access was given back.
    assert path.to_string() == SQUARE
    path.set_relative(True)
    assert path.to_string() == "m0 0 l10 0 l0 10 z"


def test_shared_access_may_nest():
    path = parse(SQUARE)
    seen = []
    assert path.to_string(Hook(lambda: seen.append(path.to_string(0)), value=2)) == SQUARE
    assert seen == [SQUARE]


def test_other_objects_and_static_parse_are_free_during_a_call():
    path, other = parse(SQUARE), parse("M0 0")
    path.translate(Hook(lambda: (other.translate(1, 1), path.parse("M5 5"))), 0)
    assert other.to_string() == "M1 1"
    assert path.to_string() == "M1 0 L11 0 L11 10 Z"


def test_a_caught_conflict_lets_the_outer_call_finish():
    path = parse("M1 1")
    conflicts = []

    def try_inner():
        try:
            path.set_relative(True)
        except RuntimeError as error:
            conflicts.append(str(error))

    path.translate(Hook(try_inner), 0)
    assert conflicts == ["Already borrowed"]
    assert path.to_string() == "M2 1"


def test_access_is_released_after_a_failed_conversion():
    path = parse(SQUARE)
    with pytest.raises(TypeError):
        path.translate("1", 0)
    with pytest.raises(ValueError):
        path.transform([1])
    path.translate(1, 0)
    assert path.to_string() == "M1 0 L11 0 L11 10 Z"
