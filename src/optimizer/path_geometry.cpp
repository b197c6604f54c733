// Path data helpers of the geometry passes.

#include "optimizer/path_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>
#include <vector>

#include "base/decimal.h"
#include "base/white_space.h"
#include "optimizer/name_lists.h"
#include "pathdata/arc_geometry.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/number_format.h"
#include "pathdata/path_items.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_tokenizer.h"
#include "pathdata/path_writer.h"
#include "svg/declared_value.h"
#include "svg/element_utils.h"

namespace krelo::optimizer {
namespace {

// Adds the control points of one C or Q item (an arc's are its pieces').
void add_control_points(std::optional<pathdata::BoundingBox>& bounds, const pathdata::PathCommandItem& item) {
    // Moves, lines and arcs add nothing here; path_bounds covers an arc through its cubic pieces.
    pathdata::visit_item(item, pathdata::Overloaded{
        [&](const pathdata::CubicSegment& s, const pathdata::PathCommandItem&) {
            pathdata::merge_point(bounds, s.c1);
            pathdata::merge_point(bounds, s.c2);
        },
        [&](const pathdata::QuadSegment& s, const pathdata::PathCommandItem&) { pathdata::merge_point(bounds, s.c); },
        [](auto, const pathdata::PathCommandItem&) {},
    });
}

// The writer settings of the shortest form (see transformed_path_text).
const pathdata::PathPassFlags& shortest_writer_flags() {
    // Built on the first call and shared by every later one.
    static const pathdata::PathPassFlags flags = {
        {std::string(pathdata::kUseRelativeAbsolute), true},
        {std::string(pathdata::kUseHorizontalAndVerticalLines), true},
        {std::string(pathdata::kUseShorthands), true},
    };
    return flags;
}

// Strips ASCII white space and one trailing "px", so " 10px" is read as "10".
bool is_plain_number(std::string_view value) {
    value = trim_ascii_white_space(value);
    if (value.ends_with("px")) value.remove_suffix(2);
    return read_decimal(value).has_value();
}

bool is_number_list(std::string_view value) {
    // Checks only which characters occur, not their order, so "1,,2" passes as well as "1 2".
    return value.find_first_not_of("0123456789.eE+-, \t\n\r\f") == std::string_view::npos;
}

// Renderers keep path data in single precision and drop a path that holds
// a number beyond its range: a baked path stays well within it.
constexpr double kSinglePrecisionBound = 1e38;

bool within_single_precision(double value) { return std::abs(value) <= kSinglePrecisionBound; }

bool point_within_single_precision(const pathdata::Point& p) {
    return within_single_precision(p.x) && within_single_precision(p.y);
}

bool items_within_single_precision(const std::vector<pathdata::PathCommandItem>& items) {
    return std::all_of(items.begin(), items.end(), [](const pathdata::PathCommandItem& item) {
        // Every item's endpoints are checked, plus the control points of curves or the radii of
        // arcs.
        if (!point_within_single_precision(item.from) || !point_within_single_precision(item.to)) return false;
        if (const auto* cubic = std::get_if<pathdata::CubicSegment>(&item.kind)) {
            return point_within_single_precision(cubic->c1) && point_within_single_precision(cubic->c2);
        }
        if (const auto* quad = std::get_if<pathdata::QuadSegment>(&item.kind)) return point_within_single_precision(quad->c);
        if (const auto* arc = std::get_if<pathdata::ArcSegment>(&item.kind)) {
            return within_single_precision(arc->rx) && within_single_precision(arc->ry);
        }
        return true;
    });
}

}  // namespace

std::optional<pathdata::PathData> read_finite_path(std::string_view d) {
    Result<pathdata::PathData> path = pathdata::parse_path_data(d);
    // A parse error and a non-finite number give the same nullopt; the parser's message is
    // dropped.
    if (!path || !pathdata::items_are_finite(path->items)) return std::nullopt;
    return std::move(*path);
}

std::optional<std::string> transformed_path_text(std::string_view d, const pathdata::AffineMatrix& matrix,
                                                 std::size_t decimals) {
    std::optional<pathdata::PathData> path = read_finite_path(d);
    // Also fails when the transform fails or makes a number non-finite or larger than the
    // single-precision bound, so no path comes back that a renderer would drop.
    if (!path || !pathdata::transform_path_data(*path, matrix) || !pathdata::items_are_finite(path->items) ||
        !items_within_single_precision(path->items)) {
        return std::nullopt;
    }
    return pathdata::write_path_data(path->items, decimals, {.minify = true}, shortest_writer_flags(),
                                     pathdata::ArcRounding::Faithful);
}

bool is_isometry(const pathdata::AffineMatrix& m) {
    // True when the columns (a, b) and (c, d) have unit length and are orthogonal, within 1e-9;
    // for example, a 90-degree rotation (0, 1, -1, 0) passes, while a scale with a = 2 gives 4 - 1
    // = 3 and fails.
    constexpr double kTolerance = 1e-9;
    return std::abs(m.a * m.a + m.b * m.b - 1) < kTolerance && std::abs(m.c * m.c + m.d * m.d - 1) < kTolerance &&
           std::abs(m.a * m.c + m.b * m.d) < kTolerance;
}

std::string matrix_text(const pathdata::AffineMatrix& m, std::size_t decimals) {
    std::string out = "matrix(";
    // Written in SVG's a b c d e f order, separated by single spaces.
    const double values[] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (std::size_t i = 0; i < 6; ++i) {
        if (i > 0) out += ' ';
        pathdata::append_number(out, values[i], decimals, false);
    }
    out += ')';
    return out;
}

std::optional<pathdata::BoundingBox> path_bounds(const pathdata::PathData& path) {
    // Starts empty, so a path with no items gives nullopt; the box covers endpoints and control
    // points rather than curve extremes, so it may be larger than the drawn shape.
    std::optional<pathdata::BoundingBox> bounds;
    for (const pathdata::PathCommandItem& item : path.items) {
        pathdata::merge_point(bounds, item.to);
        if (item.command != 'A') {
            add_control_points(bounds, item);
            continue;
        }
        // An arc stays inside the hull of its cubic pieces' control points.
        if (auto pieces = pathdata::arc_to_cubic_segments(item)) {
            for (const pathdata::PathCommandItem& piece : *pieces) {
                pathdata::merge_point(bounds, piece.to);
                add_control_points(bounds, piece);
            }
        }
        pathdata::merge_point(bounds, item.from);
    }
    return bounds;
}

std::string with_absolute_first_move(std::string_view d) {
    // Only a lowercase first "m" followed by two numbers is rewritten; any other text comes back
    // trimmed but otherwise unchanged.
    d = trim_white_space(d);
    pathdata::PathTokenStream tokens(d);
    if (tokens.at_end() || tokens.peek() != "m") return std::string(d);
    tokens.advance();
    if (tokens.at_end() || tokens.next_is_command()) return std::string(d);
    const char* x = tokens.peek().data();
    tokens.advance();
    if (tokens.at_end() || tokens.next_is_command()) return std::string(d);
    const std::string_view y = tokens.peek();
    tokens.advance();
    const std::size_t pair_end = static_cast<std::size_t>(y.data() + y.size() - d.data());
    std::string out = "M";
    // Copies from the first number to the end of the second, so the separator between them is kept
    // as written.
    out.append(x, static_cast<std::size_t>(y.data() + y.size() - x));
    std::string_view rest = d.substr(pair_end);
    // Further numbers after a relative move are implied relative lines, so an explicit "l" keeps
    // their meaning after the move becomes absolute; for example, "m10 20 30 40" becomes "M10
    // 20l30 40".
    if (!tokens.at_end() && !tokens.next_is_command()) {
        while (!rest.empty() && pathdata::is_list_separator(rest.front())) rest.remove_prefix(1);
        out += 'l';
    }
    out.append(rest);
    return out;
}

namespace {

// The geometry names that is_shape_geometry_property matches exactly and with case kept.
constexpr std::array<std::string_view, 9> kGeometryProperties = {"x", "y", "width", "height", "r",
                                                                 "rx", "ry", "cx", "cy"};

}  // namespace

bool is_shape_geometry_property(std::string_view form) {
    return std::find(kGeometryProperties.begin(), kGeometryProperties.end(), form) != kGeometryProperties.end();
}

bool has_plain_shape_geometry(const svg::XmlElement& element, svg::StyleCascades* cascades) {
    const svg::DeclaredStyle style(element, cascades);
    // A style declaration of any of these would take effect instead of the attribute value, so the
    // element's attribute geometry does not count as plain.
    for (std::string_view form : kGeometryProperties) {
        if (style.declares(form)) return false;
    }
    for (std::string_view name : kShapeGeometryAttributes) {
        const std::optional<std::string_view> value = svg::get_attr_local(element, name);
        if (!value) continue;
        // Absent attributes are skipped; "points" must hold only number-list characters, and
        // "auto" is allowed only for rx and ry.
        if (name == "points") {
            if (!is_number_list(*value)) return false;
        } else if ((name == "rx" || name == "ry") && trim_white_space(*value) == "auto") {
            continue;
        } else if (!is_plain_number(*value)) {
            return false;
        }
    }
    return true;
}

}  // namespace krelo::optimizer
