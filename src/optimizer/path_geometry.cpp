// Path data helpers of the geometry passes.

#include "optimizer/path_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/decimal.h"
#include "base/white_space.h"
#include "optimizer/name_lists.h"
#include "pathdata/arc_geometry.h"
#include "pathdata/number_format.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_tokenizer.h"
#include "pathdata/path_writer.h"
#include "svg/element_utils.h"

namespace krelo::optimizer {
namespace {

bool finite(pathdata::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct FiniteKind {
    bool operator()(const pathdata::PointSegment&) const { return true; }
    bool operator()(const pathdata::CubicSegment& s) const { return finite(s.c1) && finite(s.c2); }
    bool operator()(const pathdata::QuadSegment& s) const { return finite(s.c); }
    bool operator()(const pathdata::ArcSegment& s) const {
        return std::isfinite(s.rx) && std::isfinite(s.ry) && std::isfinite(s.rotation);
    }
};

// Adds the points and control points of one item.
struct AddKind {
    Bounds& bounds;
    void operator()(const pathdata::PointSegment&) const {}
    void operator()(const pathdata::CubicSegment& s) const {
        bounds.add(s.c1);
        bounds.add(s.c2);
    }
    void operator()(const pathdata::QuadSegment& s) const { bounds.add(s.c); }
    void operator()(const pathdata::ArcSegment&) const {}
};

bool is_plain_number(std::string_view value) {
    value = trim_white_space(value);
    if (value.ends_with("px")) value.remove_suffix(2);
    return read_decimal(value).has_value();
}

bool is_number_list(std::string_view value) {
    return value.find_first_not_of("0123456789.eE+-, \t\n\r\f") == std::string_view::npos;
}

}  // namespace

bool is_finite_path(const pathdata::PathData& path) {
    return std::all_of(path.items.begin(), path.items.end(), [](const pathdata::PathCommandItem& item) {
        return finite(item.from) && finite(item.to) && std::visit(FiniteKind{}, item.kind);
    });
}

std::optional<pathdata::PathData> read_finite_path(std::string_view d) {
    Result<pathdata::PathData> path = pathdata::parse_path_data(d);
    if (!path || !is_finite_path(*path)) return std::nullopt;
    return std::move(*path);
}

std::optional<std::string> transformed_path_text(std::string_view d, const pathdata::AffineMatrix& matrix,
                                                 std::size_t decimals) {
    std::optional<pathdata::PathData> path = read_finite_path(d);
    if (!path || !pathdata::transform_path_data(*path, matrix) || !is_finite_path(*path)) return std::nullopt;
    return pathdata::write_path_data(path->items, decimals, true, false, shortest_writer_flags(),
                                     pathdata::ArcRounding::Faithful);
}

const pathdata::PathPassFlags& shortest_writer_flags() {
    static const pathdata::PathPassFlags flags = {
        {std::string(pathdata::kUseRelativeAbsolute), true},
        {std::string(pathdata::kUseHorizontalAndVerticalLines), true},
        {std::string(pathdata::kUseShorthands), true},
    };
    return flags;
}

bool is_identity(const pathdata::AffineMatrix& m) { return m == pathdata::AffineMatrix{}; }

bool is_isometry(const pathdata::AffineMatrix& m) {
    constexpr double kTolerance = 1e-9;
    return std::abs(m.a * m.a + m.b * m.b - 1) < kTolerance && std::abs(m.c * m.c + m.d * m.d - 1) < kTolerance &&
           std::abs(m.a * m.c + m.b * m.d) < kTolerance;
}

bool is_finite(const pathdata::AffineMatrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}

std::string matrix_text(const pathdata::AffineMatrix& m, std::size_t decimals) {
    std::string out = "matrix(";
    const double values[] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (std::size_t i = 0; i < 6; ++i) {
        if (i > 0) out += ' ';
        pathdata::append_number(out, values[i], decimals, false);
    }
    out += ')';
    return out;
}

void Bounds::add(pathdata::Point p) {
    if (empty) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        empty = false;
        return;
    }
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
}

void Bounds::add(const Bounds& other) {
    if (other.empty) return;
    add(pathdata::Point{other.x0, other.y0});
    add(pathdata::Point{other.x1, other.y1});
}

bool Bounds::meets(const Bounds& other) const {
    if (empty || other.empty) return false;
    return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
}

Bounds path_bounds(const pathdata::PathData& path) {
    Bounds bounds;
    for (const pathdata::PathCommandItem& item : path.items) {
        bounds.add(item.to);
        if (item.command != 'A') {
            std::visit(AddKind{bounds}, item.kind);
            continue;
        }
        // An arc stays inside the hull of its cubic pieces' control points.
        if (auto pieces = pathdata::arc_to_cubic_segments(item)) {
            for (const pathdata::PathCommandItem& piece : *pieces) {
                bounds.add(piece.to);
                std::visit(AddKind{bounds}, piece.kind);
            }
        }
        bounds.add(item.from);
    }
    return bounds;
}

std::string with_absolute_first_move(std::string_view d) {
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
    out.append(x, static_cast<std::size_t>(y.data() + y.size() - x));
    std::string_view rest = d.substr(pair_end);
    if (!tokens.at_end() && !tokens.next_is_command()) {
        while (!rest.empty() && pathdata::is_list_separator(rest.front())) rest.remove_prefix(1);
        out += 'l';
    }
    out.append(rest);
    return out;
}

bool has_plain_shape_geometry(const svg::XmlElement& element) {
    for (std::string_view name : kShapeGeometryAttributes) {
        const std::optional<std::string_view> value = svg::get_attr_local(element, name);
        if (!value) continue;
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
