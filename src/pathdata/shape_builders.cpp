// Path data for rectangles, ellipses, lines, polylines and polygons, built
// through a template text that is read and written again.

#include "pathdata/shape_builders.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "base/finite.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/number_format.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"

namespace krelo::pathdata {
namespace {

// Reads the built text and writes it at the caller's decimals: absolute, no
// writer flags.
Result<std::string> rewrite(std::string_view text, std::size_t decimals, bool minify) {
    // The built text goes back through the path parser so that the writer receives items. A parse
    // error is passed on unchanged.
    auto path = parse_path_data(text);
    if (!path) return std::unexpected(path.error());
    return write_path_data(path->items, decimals, {.minify = minify}, PathPassFlags{});
}

// Nothing when every number that goes into a template is finite; otherwise
// the failure of a result that does not fit finite numbers (a non-finite
// input, or a sum such as x + width that overflowed).
Result<void> require_finite_numbers(std::initializer_list<double> values) {
    if (!all_finite(values)) return fail(std::string(kNonFiniteNumberMessage));
    return {};
}

}  // namespace

std::string fill_number_template(std::string_view pattern, std::initializer_list<double> values) {
    std::string out;
    // The reserve is only a capacity hint of about 20 characters per value. It does not limit the
    // output.
    out.reserve(pattern.size() + values.size() * 20);
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A brace counts as a hole only when "}" follows it and values remain. Values beyond the
        // last hole are ignored.
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && value != values.end()) {
            append_plain_float(out, *value++);
            // Skips the "}" of the hole just filled.
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

double clamp_corner_radius(double radius, double limit) {
    // A NaN or negative radius fails the comparison and becomes 0 before the limit applies.
    const double r = radius > 0.0 ? radius : 0.0;
    return std::min(limit, r);
}

std::string rect_corners_text(double x, double y, double width, double height) {
    // For large coordinates these sums can overflow to infinity. The path-data builders catch that
    // with their finite check.
    const double right = x + width;
    const double bottom = y + height;
    return fill_number_template("M{} {}L{} {}L{} {}L{} {}Z", {x, y, right, y, right, bottom, x, bottom});
}

std::string line_text(double x1, double y1, double x2, double y2) {
    return fill_number_template("M{} {}L{} {}", {x1, y1, x2, y2});
}

Result<std::string> rect_to_path_data(double x, double y, double width, double height, double rx,
                                      std::optional<double> ry, std::size_t decimals,
                                      bool minify) {
    // A NaN width or height passes both checks. It is refused later, because right or bottom then
    // becomes non-finite.
    if (width < 0.0 || height < 0.0) return fail("rect width and height must be non-negative");
    if (width == 0.0 || height == 0.0) return std::string();
    const double rxc = clamp_corner_radius(rx, width / 2.0);
    // A missing ry takes the already clamped rx before its own clamp. For example, width 10,
    // height 4 and rx 3 give rxc = min(5, 3) = 3 and ryc = min(2, 3) = 2.
    const double ryc = clamp_corner_radius(ry.value_or(rxc), height / 2.0);
    const double right = x + width;
    const double bottom = y + height;
    const double kx = rxc * kQuarterArcHandle;
    const double ky = ryc * kQuarterArcHandle;
    // The corner points lie between these, so they are finite too.
    if (auto finite = require_finite_numbers({x, y, right, bottom, kx, ky}); !finite) return forward(finite.error());
    // Only when both radii are zero does the rectangle use the plain corner template. With one
    // zero radius, the curves below have control points lying on the straight sides.
    if (rxc == 0.0 && ryc == 0.0) return rewrite(rect_corners_text(x, y, width, height), decimals, minify);
    // The outline runs clockwise: top edge, then each corner as a cubic from top-right around to
    // top-left, ending at its start point (x + rxc, y). With the numbers above (kx ≈ 1.657, ky ≈
    // 1.105), the first corner is C8.657 0 10 0.895 10 2.
    const std::string text = fill_number_template(
        "M{} {}L{} {}C{} {} {} {} {} {}L{} {}C{} {} {} {} {} {}L{} {}C{} {} {} {} {} {}L{} {}"
        "C{} {} {} {} {} {}Z",
        {x + rxc, y,
         right - rxc, y,
         right - rxc + kx, y, right, y + ryc - ky, right, y + ryc,
         right, bottom - ryc,
         right, bottom - ryc + ky, right - rxc + kx, bottom, right - rxc, bottom,
         x + rxc, bottom,
         x + rxc - kx, bottom, x, bottom - ryc + ky, x, bottom - ryc,
         x, y + ryc,
         x, y + ryc - ky, x + rxc - kx, y, x + rxc, y});
    return rewrite(text, decimals, minify);
}

Result<std::string> ellipse_path_data(double cx, double cy, double rx, double ry,
                                      std::size_t decimals, bool minify) {
    if (rx < 0.0 || ry < 0.0) return fail("ellipse radii must be non-negative");
    // A zero radius gives the empty text even when the other radius is not zero.
    if (rx == 0.0 || ry == 0.0) return std::string();
    const double kx = rx * kQuarterArcHandle;
    const double ky = ry * kQuarterArcHandle;
    // The handles kx and ky lie between 0 and the radii, so every control point lies between these
    // four extremes and is finite when they are.
    if (auto finite = require_finite_numbers({cx - rx, cx + rx, cy - ry, cy + ry}); !finite) {
        return forward(finite.error());
    }
    // Starts at the top point (cx, cy − ry) and passes through the right, bottom and left points
    // before returning to the top.
    const std::string text = fill_number_template(
        "M{} {}C{} {} {} {} {} {}C{} {} {} {} {} {}C{} {} {} {} {} {}C{} {} {} {} {} {}Z",
        {cx, cy - ry,
         cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy,
         cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry,
         cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy,
         cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry});
    return rewrite(text, decimals, minify);
}

Result<std::string> line_path_data(double x1, double y1, double x2, double y2,
                                   std::size_t decimals, bool minify) {
    // Equal points are not refused; they still produce an M and an L.
    if (auto finite = require_finite_numbers({x1, y1, x2, y2}); !finite) return forward(finite.error());
    return rewrite(line_text(x1, y1, x2, y2), decimals, minify);
}

std::vector<std::string> format_point_pairs(std::span<const Point> points) {
    std::vector<std::string> texts;
    texts.reserve(points.size());
    for (const Point& p : points) {
        std::string text;
        append_plain_float(text, p.x);
        text.push_back(' ');
        append_plain_float(text, p.y);
        texts.push_back(std::move(text));
    }
    return texts;
}

std::string polyline_text(std::span<const Point> points) {
    if (points.empty()) return std::string();
    std::string text = "M";
    bool first = true;
    // The first pair follows M directly, and each later pair gets an "L". For example, (0,0) and
    // (1,2) become "M0 0L1 2".
    for (const std::string& pair : format_point_pairs(points)) {
        if (!first) text.push_back('L');
        text += pair;
        first = false;
    }
    return text;
}

Result<std::string> polyline_path_data(std::span<const Point> points, std::size_t decimals,
                                       bool minify) {
    // No points return the empty text before any finite check or rewrite.
    if (points.empty()) return std::string();
    for (const Point& p : points) {
        // Stops at the first point with a non-finite coordinate and returns its error.
        if (auto finite = require_finite_numbers({p.x, p.y}); !finite) return forward(finite.error());
    }
    return rewrite(polyline_text(points), decimals, minify);
}

Result<std::string> polygon_path_data(std::span<const Point> points, std::size_t decimals,
                                      bool minify) {
    auto text = polyline_path_data(points, decimals, minify);
    // The Z is appended after rewriting, so it is never parsed or rounded. Errors and empty text
    // pass through unchanged.
    if (text && !text->empty()) text->append(minify ? "Z" : " Z");
    return text;
}

}  // namespace krelo::pathdata
