// Operation texts and affine transforms of a PathData.

#include "pathdata/path_operations.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "pathdata/affine_matrix.h"
#include "pathdata/arc_geometry.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/path_optimizer.h"
#include "pathdata/path_items.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_tokenizer.h"
#include "base/decimal.h"
#include "pathdata/subpath_operations.h"
#include "base/white_space.h"

namespace krelo::pathdata {
namespace {

std::string text_of(std::string_view view) { return std::string(view); }

// Appends the transformed form of one item to `out` (see transform_path_item).
Result<void> append_transformed(const PathCommandItem& item, const AffineMatrix& m,
                                std::vector<PathCommandItem>& out) {
    // Both ends are mapped up front for the point, line and curve cases; the arc case ignores them
    // and maps its pieces instead.
    const Point from = apply(m, item.from);
    const Point to = apply(m, item.to);
    return visit_item(item, Overloaded{
        [&](MoveTo, const PathCommandItem&) -> Result<void> {
            out.push_back(move_item(to, item.index));
            return {};
        },
        [&](LineTo, const PathCommandItem&) -> Result<void> {
            out.push_back(line_item(from, to, item.index));
            return {};
        },
        [&](ClosePath, const PathCommandItem&) -> Result<void> {
            out.push_back(close_item(from, to, item.index));
            return {};
        },
        [&](const CubicSegment& cubic, const PathCommandItem&) -> Result<void> {
            out.push_back(cubic_item(from, apply(m, cubic.c1), apply(m, cubic.c2), to, item.index));
            return {};
        },
        [&](const QuadSegment& quad, const PathCommandItem&) -> Result<void> {
            out.push_back(quad_item(from, apply(m, quad.c), to, item.index));
            return {};
        },
        [&](const ArcSegment&, const PathCommandItem&) -> Result<void> {
            // The arc is replaced by the items arc_to_cubic_segments gives, each mapped on its
            // own, so one A item can add several items to `out`; their `from` and index are set
            // right later by relink_and_renumber.
            auto pieces = arc_to_cubic_segments(item);
            if (!pieces) return forward(pieces.error());
            for (const PathCommandItem& piece : *pieces) {
                // Pieces are C or L items, so this never recurses further.
                if (piece.command == 'A') return fail("Unsupported segment for transform: A");
                auto done = append_transformed(piece, m, out);
                // On failure `out` keeps whatever was appended before; transform_items drops it by
                // never storing it in the path.
                if (!done) return done;
            }
            return {};
        },
        [&](UnknownItem, const PathCommandItem&) -> Result<void> {
            // An A without arc data fails as the arc conversion does.
            if (item.command == 'A') return forward(arc_to_cubic_segments(item).error());
            return fail("Unsupported segment for transform: " + std::string(1, item.command));
        },
    });
}

// Reads "sx,sy", "tx,ty" or "ox,oy,degrees" and transforms the path.
Result<void> run_number_transform(PathData& path, std::string_view name, std::string_view arguments,
                                  std::string_view operation) {
    // rotate reads three numbers, the origin x, y and then the angle, so v[2] is the angle and
    // v[0], v[1] the point it turns about.
    const std::size_t count = name == "rotate" ? 3 : 2;
    auto numbers = parse_operation_numbers(arguments, count, operation);
    if (!numbers) return forward(numbers.error());
    const std::vector<double>& v = *numbers;
    AffineMatrix matrix;
    if (name == "scale") {
        matrix = scaling(v[0], v[1]);
    } else if (name == "translate") {
        matrix = translation(v[0], v[1]);
    } else {
        matrix = rotation_about(v[2], v[0], v[1]);
    }
    // Every number transform goes through the finite variant, so a result holding a non-finite
    // coordinate is refused and the path is left unchanged.
    return transform_finite_path_data(path, matrix);
}

Result<void> run_matrix(PathData& path, std::string_view arguments) {
    const std::vector<std::string_view> pieces = split_number_list(arguments);
    // Unlike the comma-only arguments of scale, translate and rotate, the six values may be split
    // by commas or white space, and runs of separators count as one.
    if (pieces.size() != 6) return fail("matrix requires 6 comma- or space-separated numbers");
    double v[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const auto value = read_real(pieces[i]);
        if (!value) return fail("Invalid matrix value in " + text_of(arguments));
        v[i] = *value;
    }
    // The values are taken in SVG order a b c d e f, as AffineMatrix stores them.
    return transform_finite_path_data(path, AffineMatrix{v[0], v[1], v[2], v[3], v[4], v[5]});
}

Result<void> run_origin(PathData& path, std::string_view arguments) {
    const std::size_t colon = arguments.find(':');
    // With no colon, substr(0, npos) takes the whole text as the index; "origin:3:subpath" gives
    // first "3".
    const std::string_view first = arguments.substr(0, colon);
    if (first.empty()) return fail("origin requires itemIndex");
    auto index = parse_non_negative_int_arg(first, "origin itemIndex");
    if (!index) return forward(index.error());
    bool subpath_mode = false;
    if (colon != std::string_view::npos) {
        std::string_view second = arguments.substr(colon + 1);
        // Only the word up to the next colon is looked at; any word other than "subpath" leaves
        // subpath mode off, and text after a second colon is ignored.
        second = second.substr(0, second.find(':'));
        subpath_mode = second == "subpath";
    }
    return change_origin(path, *index, subpath_mode);
}

Result<void> run_reverse(PathData& path, std::string_view arguments) {
    // No argument passes no index to reverse_subpaths; otherwise the index must be a non-negative
    // integer.
    if (arguments.empty()) return reverse_subpaths(path, std::nullopt);
    auto index = parse_non_negative_int_arg(arguments, "reverse itemIndex");
    if (!index) return forward(index.error());
    return reverse_subpaths(path, *index);
}

}  // namespace

Result<void> apply_operation(PathData& path, std::string_view operation) {
    std::string_view name;
    std::string_view arguments;
    // The bracket form is tested before the colon split; at least 8 characters means "matrix()" is
    // the shortest match. "matrix(1,0,0,1,5,5)" gives the arguments "1,0,0,1,5,5". A "matrix:..."
    // text also reaches run_matrix, through the colon split.
    if (operation.size() >= 8 && operation.starts_with("matrix(") && operation.ends_with(")")) {
        name = "matrix";
        arguments = operation.substr(7, operation.size() - 8);
    } else {
        const std::size_t colon = operation.find(':');
        name = operation.substr(0, colon);
        // Without a colon the whole text is the name and the arguments stay empty.
        if (colon != std::string_view::npos) arguments = operation.substr(colon + 1);
    }

    if (name == "scale" || name == "translate" || name == "rotate") {
        return run_number_transform(path, name, arguments, operation);
    }
    if (name == "matrix") return run_matrix(path, arguments);
    if (name == "origin") return run_origin(path, arguments);
    if (name == "reverse") return run_reverse(path, arguments);
    if (name == "relative" || name == "absolute") {
        // Only the output flag changes; the items stay absolute in the model.
        path.relative = name == "relative";
        return {};
    }
    if (name == "optimize") {
        // An empty argument list chooses the "safe" set.
        return optimize_path(path, arguments.empty() ? std::string_view("safe") : arguments);
    }
    if (name == "cubic" || name == "cubics" || name == "toCubics" || name == "to-cubics") {
        return to_cubics(path);
    }
    return fail("Unknown operation: " + text_of(name));
}

Result<void> append_transformed_items(std::span<const PathCommandItem> items, const AffineMatrix& matrix,
                                      std::vector<PathCommandItem>& out) {
    for (const PathCommandItem& item : items) {
        if (Result<void> done = append_transformed(item, matrix, out); !done) return done;
    }
    return {};
}

namespace {

// transform_path_data, refusing a result with a number that is not finite
// when `finite` is set.
Result<void> transform_items(PathData& path, const AffineMatrix& matrix, bool finite) {
    std::vector<PathCommandItem> items;
    items.reserve(path.items.size());
    // The new items are built apart from the path, so any failure returns before path.items is
    // touched.
    if (Result<void> done = append_transformed_items(path.items, matrix, items); !done) return done;
    if (finite) {
        // The finite check runs on the mapped items before re-linking, so nothing is stored when
        // it fails.
        if (Result<void> checked = require_finite_items(items); !checked) return checked;
    }
    // Mapped arcs may have added items, so positions and `from` points are restored here before
    // the list replaces the path's.
    relink_and_renumber(items);
    path.items = std::move(items);
    return {};
}

}  // namespace

Result<void> transform_path_data(PathData& path, const AffineMatrix& matrix) {
    return transform_items(path, matrix, false);
}

Result<void> transform_finite_path_data(PathData& path, const AffineMatrix& matrix) {
    return transform_items(path, matrix, true);
}

Result<std::vector<PathCommandItem>> transform_path_item(const PathCommandItem& item,
                                                         const AffineMatrix& matrix) {
    std::vector<PathCommandItem> out;
    auto done = append_transformed(item, matrix, out);
    // A single item can come back as several (an arc's pieces), not yet re-linked or renumbered.
    if (!done) return forward(done.error());
    return out;
}

Result<std::vector<double>> parse_operation_numbers(std::string_view arguments, std::size_t count,
                                                    std::string_view operation) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = arguments.find(',', begin);
        // With no comma left, comma - begin wraps around and substr takes the rest. "1,2" at count
        // 2 gives "1" and "2"; "1,2," gives a third, empty piece and is refused.
        pieces.push_back(arguments.substr(begin, comma - begin));
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
        // Cutting stops once count + 1 pieces exist: the count check below refuses that anyway.
        if (pieces.size() > count) break;  // already too many; no need to cut the rest
    }
    if (pieces.size() != count) {
        return fail(text_of(operation) + " requires " + std::to_string(count) +
                    " comma-separated numbers");
    }
    std::vector<double> numbers;
    numbers.reserve(count);
    for (std::string_view piece : pieces) {
        // White space around each piece is trimmed, so "1, 2" reads like "1,2".
        auto value = parse_number_token(trim_white_space(piece), operation);
        if (!value) return forward(value.error());
        numbers.push_back(*value);
    }
    return numbers;
}

std::vector<std::string_view> split_number_list(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_list_separator(text[i])) ++i;
        const std::size_t begin = i;
        while (i < text.size() && !is_list_separator(text[i])) ++i;
        // Empty runs are skipped, so separators at either end or repeated ones add no piece.
        if (i > begin) pieces.push_back(text.substr(begin, i - begin));
    }
    return pieces;
}

Result<double> parse_number_token(std::string_view piece, std::string_view operation) {
    if (auto value = read_real(piece)) return *value;
    return fail(text_of(operation) + " contains an invalid number");
}

Result<std::size_t> parse_non_negative_int_arg(std::string_view text, std::string_view name) {
    auto refuse = [&] {
        return fail(text_of(name) + " must be a non-negative integer: " + text_of(text));
    };
    std::string_view digits = text;
    bool negative = false;
    // One leading sign is allowed; the magnitude must then be made only of the digits 0 to 9, so
    // "+" alone or "1.0" is refused.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return refuse();
    for (char c : digits) {
        if (c < '0' || c > '9') return refuse();
    }
    // Read the magnitude; within the signed 64-bit range a negative value is
    // refused anyway, so only "-0" (and "-000") gets past as a minus.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A magnitude beyond the unsigned 64-bit range makes from_chars report an error, which is
    // refused like any bad text.
    if (error != std::errc{} || end != digits.data() + digits.size()) return refuse();
    if (negative) {
        // "-0" yields 0, while "-3" is refused.
        if (value != 0) return refuse();
        return std::size_t{0};
    }
    // The value is capped at the signed 64-bit maximum; "+7" yields 7.
    if (value > static_cast<std::uint64_t>(INT64_MAX)) return refuse();
    return static_cast<std::size_t>(value);
}

}  // namespace krelo::pathdata
