// The outline reader: path data to flattened subpaths.

#include "centerline/outline_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "centerline/saturating.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/path_tokenizer.h"
#include "pathdata/point_geometry.h"

namespace krelo::centerline {

void push_distinct_point(Polyline& polyline, Point point) {
    if (!polyline.empty()) {
        const double dx = point.x - polyline.back().x;
        const double dy = point.y - polyline.back().y;
        // The hypotenuse is at least the larger leg, so only near points
        // (and NaN) need it.
        if (!(std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9) && !(std::hypot(dx, dy) > 1e-9)) return;
    }
    polyline.push_back(point);
}

namespace {

// The n points of an arc for i = 1 to n, each passed to `emit`.
template <typename Emit>
void for_each_arc_point(const ArcCenter& arc, std::uint64_t n, Emit emit) {
    const double cos_phi = arc.cos_phi;
    const double sin_phi = arc.sin_phi;
    for (std::uint64_t i = 1; i <= n; ++i) {
        const double a = arc.theta1 + (static_cast<double>(i) / static_cast<double>(n)) * arc.delta;
        const double cos_a = std::cos(a);
        const double sin_a = std::sin(a);
        emit(Point{arc.cx + arc.rx * cos_phi * cos_a - arc.ry * sin_phi * sin_a,
                   arc.cy + arc.rx * sin_phi * cos_a + arc.ry * cos_phi * sin_a});
    }
}

}  // namespace

void sample_arc_points(const ArcCenter& arc, std::uint64_t n, Polyline& out) {
    for_each_arc_point(arc, n, [&](Point p) { push_distinct_point(out, p); });
}

namespace {

using pathdata::distance;
using pathdata::reflect;

// Pieces of a flattened curve: ceil(control-polygon length / 8), limited to
// curve_samples, then to 4..160.
std::uint64_t curve_pieces(double polygon_length, std::uint64_t curve_samples) {
    std::uint64_t n = saturating_u64(std::ceil(polygon_length / 8.0));
    n = std::min(n, curve_samples);
    return std::min<std::uint64_t>(std::max<std::uint64_t>(n, 4), 160);
}

// Pieces of a flattened arc: ceil(|sweep| * max radius * stretch / 8),
// limited to 4 * curve_samples (saturating), then to 4..240.
std::uint64_t arc_pieces(const ArcCenter& arc, double stretch, std::uint64_t curve_samples) {
    std::uint64_t n = saturating_u64(std::ceil(std::fabs(arc.delta) * (std::max(arc.rx, arc.ry) * stretch) / 8.0));
    n = std::min(n, saturating_mul(curve_samples, 4));
    return std::min<std::uint64_t>(std::max<std::uint64_t>(n, 4), 240);
}

// One read of outline path data.
// Invariants while reading: `current_` is where the last segment ended
// ((0, 0) at first); `start_` is the point of the last M ((0, 0) at first);
// `cubic_mark_`/`quad_mark_` say whether the last segment was a cubic or a
// quadratic, whose second control point (reflected for T) is `last_control_`;
// `polyline_` is the subpath under construction, in placed coordinates
// (those of `placement_`, when there is one; the reading state above stays in
// the outline's own); `points_` counts the
// points asked for so far (a curve's pieces counted before it is sampled,
// whether or not they all are appended), which bounds both the memory and
// the time of a read.
class OutlineReader {
  public:
    OutlineReader(std::string_view text, std::uint64_t curve_samples, const AffineMatrix& placement)
        : tokens_(text), curve_samples_(curve_samples) {
        if (!pathdata::is_identity_matrix(placement)) {
            placement_ = placement;
            stretch_ = pathdata::largest_stretch(placement);
        }
    }

    Result<std::vector<Polyline>> read_all() {
        if (tokens_.at_end()) return fail("No SVG path tokens found");
        while (!tokens_.at_end()) {
            const std::string_view token = tokens_.peek();
            if (!tokens_.next_is_command()) {
                if (command_ == 0) return fail("Path data must begin with a command");
                // Every handler takes its groups for as long as complete ones
                // follow, so what stands here is an incomplete group.
                return fail("Expected a command after " + std::string(1, command_) +
                            ", found number: " + std::string(token));
            }
            command_ = token[0];
            tokens_.advance();
            if (auto done = read_command(); !done) return forward(done.error());
            if (!within_budget()) {
                return fail("Outline has more than " + std::to_string(kMaxOutlinePoints) +
                            " points after flattening");
            }
        }
        close_subpath();
        if (subpaths_.empty()) return fail("Path did not produce any drawable subpaths");
        return std::move(subpaths_);
    }

  private:
    pathdata::PathTokenStream tokens_;
    std::uint64_t curve_samples_;
    std::optional<AffineMatrix> placement_;
    double stretch_ = 1.0;
    char command_ = 0;
    Point current_;
    Point start_;
    Point last_control_;
    bool cubic_mark_ = false;
    bool quad_mark_ = false;
    Polyline polyline_;
    std::vector<Polyline> subpaths_;
    std::size_t points_ = 0;

    // Handlers stop reading groups once the outline is over budget; the
    // reading then fails.
    bool within_budget() const { return points_ <= kMaxOutlinePoints; }

    // True when `count` tokens follow, none of them a command letter, and
    // the outline is within its budget.
    bool group_available(int count) const {
        if (!within_budget()) return false;
        pathdata::PathTokenStream ahead = tokens_;
        for (int i = 0; i < count; ++i) {
            if (ahead.at_end() || ahead.next_is_command()) return false;
            ahead.advance();
        }
        return true;
    }

    Result<double> number(std::string_view name) {
        if (double value; tokens_.take_exact_number(value)) return value;
        return pathdata::read_number(tokens_, name);
    }

    // Reads x and y, made relative to `origin` when the command is.
    Result<Point> read_point(Point origin) {
        auto x = number("x");
        if (!x) return forward(x.error());
        auto y = number("y");
        if (!y) return forward(y.error());
        if (relative()) return Point{*x + origin.x, *y + origin.y};
        return Point{*x, *y};
    }

    bool relative() const { return command_ >= 'a' && command_ <= 'z'; }

    Point placed(Point point) const { return placement_ ? pathdata::apply(*placement_, point) : point; }

    void append(Point point) {
        ++points_;
        push_distinct_point(polyline_, placed(point));
    }

    void line_to(Point point) {
        append(point);
        current_ = point;
    }

    void close_subpath() {
        if (!polyline_.empty()) subpaths_.push_back(std::move(polyline_));
        polyline_.clear();
    }

    Result<void> read_command() {
        const char upper = static_cast<char>(relative() ? command_ - ('a' - 'A') : command_);
        switch (upper) {
            case 'M': return read_move();
            case 'L': return read_lines();
            case 'H': case 'V': return read_axis_lines(upper == 'H');
            case 'C': return read_curves(true, false);
            case 'S': return read_curves(true, true);
            case 'Q': return read_curves(false, false);
            case 'T': return read_curves(false, true);
            case 'A': return read_arcs();
            case 'Z':
                clear_marks();
                line_to(start_);
                return {};
            default:
                return fail("Unsupported path command: " + std::string(1, command_));
        }
    }

    void clear_marks() { cubic_mark_ = quad_mark_ = false; }

    Result<void> read_move() {
        clear_marks();
        if (!group_available(2)) return fail("M command requires x y");
        auto to = read_point(current_);
        if (!to) return forward(to.error());
        close_subpath();
        start_ = *to;
        line_to(*to);
        auto lines = read_lines();
        // Later bare arguments would continue as line-tos.
        command_ = relative() ? 'l' : 'L';
        return lines;
    }

    Result<void> read_lines() {
        clear_marks();
        while (group_available(2)) {
            auto to = read_point(current_);
            if (!to) return forward(to.error());
            line_to(*to);
        }
        return {};
    }

    Result<void> read_axis_lines(bool horizontal) {
        clear_marks();
        while (group_available(1)) {
            auto value = number(horizontal ? "x" : "y");
            if (!value) return forward(value.error());
            Point to = current_;
            double& axis = horizontal ? to.x : to.y;
            axis = relative() ? axis + *value : *value;
            line_to(to);
        }
        return {};
    }

    // C, S (cubic) and Q, T (quadratic, !cubic). The smooth forms take their
    // first control point from the last one of a curve of the same kind,
    // reflected about the current point, or the current point itself.
    Result<void> read_curves(bool cubic, bool smooth) {
        while (group_available((cubic ? 6 : 4) - (smooth ? 2 : 0))) {
            const Point p0 = current_;
            Point p1 = p0;
            if (!smooth) {
                auto control = read_point(p0);
                if (!control) return forward(control.error());
                p1 = *control;
            } else if (cubic ? cubic_mark_ : quad_mark_) {
                p1 = reflect(p0, last_control_);
            }
            auto p2 = read_point(p0);
            if (!p2) return forward(p2.error());
            if (cubic) {
                auto p3 = read_point(p0);
                if (!p3) return forward(p3.error());
                flatten_cubic(placed(p0), placed(p1), placed(*p2), placed(*p3));
                current_ = *p3;
                last_control_ = *p2;
            } else {
                flatten_quad(placed(p0), placed(p1), placed(*p2));
                current_ = *p2;
                last_control_ = p1;
            }
            cubic_mark_ = cubic;
            quad_mark_ = !cubic;
        }
        return {};
    }

    // Arcs read one by one while no command letter follows; a group cut
    // short fails with the number readers' message.
    Result<void> read_arcs() {
        clear_marks();
        while (within_budget() && !tokens_.at_end() && !tokens_.next_is_command()) {
            auto rx = number("rx");
            if (!rx) return forward(rx.error());
            auto ry = number("ry");
            if (!ry) return forward(ry.error());
            auto rotation = number("x-axis-rotation");
            if (!rotation) return forward(rotation.error());
            auto large_arc = pathdata::read_arc_flag(tokens_, "large-arc-flag");
            if (!large_arc) return forward(large_arc.error());
            auto sweep = pathdata::read_arc_flag(tokens_, "sweep-flag");
            if (!sweep) return forward(sweep.error());
            auto to = read_point(current_);
            if (!to) return forward(to.error());
            auto arc = pathdata::arc_to_center(current_.x, current_.y, *rx, *ry, *rotation, *large_arc, *sweep, to->x, to->y);
            if (arc) {
                const std::uint64_t pieces = arc_pieces(*arc, stretch_, curve_samples_);
                points_ += pieces;
                if (within_budget()) {
                    for_each_arc_point(*arc, pieces, [&](Point p) { push_distinct_point(polyline_, placed(p)); });
                }
            } else {
                append(*to);
            }
            current_ = *to;
        }
        return {};
    }

    // The points are placed ones.
    void flatten_cubic(Point p0, Point p1, Point p2, Point p3) {
        const std::uint64_t n = curve_pieces(distance(p0, p1) + distance(p1, p2) + distance(p2, p3), curve_samples_);
        points_ += n;
        if (!within_budget()) return;
        for (std::uint64_t i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(n);
            push_distinct_point(polyline_, pathdata::cubic_point_at(p0, p1, p2, p3, t));
        }
    }

    void flatten_quad(Point p0, Point p1, Point p2) {
        const std::uint64_t n = curve_pieces(distance(p0, p1) + distance(p1, p2), curve_samples_);
        points_ += n;
        if (!within_budget()) return;
        for (std::uint64_t i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(n);
            const double mt = 1.0 - t;
            const double a = t * t;
            const double b = 2.0 * mt * t;
            const double c = mt * mt;
            push_distinct_point(polyline_, Point{a * p2.x + b * p1.x + c * p0.x, a * p2.y + b * p1.y + c * p0.y});
        }
    }
};

}  // namespace

Result<std::vector<Polyline>> flatten_outline_path(std::string_view path_data, std::uint64_t curve_samples) {
    return OutlineReader(path_data, curve_samples, AffineMatrix{}).read_all();
}

Result<std::vector<Polyline>> flatten_outline_path(std::string_view path_data, std::uint64_t curve_samples,
                                                   const AffineMatrix& placement) {
    return OutlineReader(path_data, curve_samples, placement).read_all();
}

}  // namespace krelo::centerline
