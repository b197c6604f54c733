#pragma once
// Editing a PathData by operation texts and by affine transforms.
//
// An operation text is either "matrix(a b c d e f)" or a name optionally
// followed by ":" and arguments: scale:sx,sy, translate:tx,ty,
// rotate:ox,oy,degrees, matrix:a b c d e f, origin:index[:subpath],
// reverse[:index], relative, absolute, optimize[:profile], and cubic, cubics,
// toCubics or to-cubics. Names match exactly (case and all, nothing trimmed).
//
// Every operation either succeeds, replacing the items as a whole (re-linked
// and renumbered), or fails with a message and leaves the PathData exactly as
// it was (items, passes and relative flag).

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// Runs one operation text on `path`. Messages of this layer: "Unknown
// operation: {name}", "{op} requires {n} comma-separated numbers", "{op}
// contains an invalid number", "matrix requires 6 comma- or space-separated
// numbers", "Invalid matrix value in {arguments}", "origin requires
// itemIndex", "{origin|reverse} itemIndex must be a non-negative integer:
// {text}"; the messages of the operation run (transform, subpath operations,
// optimizer) pass through unchanged. A transform or cubic conversion whose
// result has a number that is not finite fails with kNonFiniteNumberMessage.
Result<void> apply_operation(PathData& path, std::string_view operation);

// Maps every item through `matrix` (arcs become cubic pieces first, so the
// result holds no A item), then re-links and renumbers. `passes` and
// `relative` are not touched. Fails with the first item's failure and leaves
// `path` unchanged.
Result<void> transform_path_data(PathData& path, const AffineMatrix& matrix);

// transform_path_data for a path that is kept to be written: fails also,
// with kNonFiniteNumberMessage and leaving `path` unchanged, when a number
// of the result is not finite (a mapped point that overflowed, or one that
// was not finite before). The operations below and the PathData methods
// transform with it; measurement keeps non-finite results to report them.
Result<void> transform_finite_path_data(PathData& path, const AffineMatrix& matrix);

// One item mapped through `matrix`: M (from = to = mapped point), L and Z
// (kind Point, from and to mapped), C with Cubic data, Q with Quad data (all
// points mapped), A (its cubic pieces, or one L for an arc without centre
// form, each mapped). Every result keeps the item's index. Fails with
// "Unsupported segment for transform: {letter}" for any other letter or a C/Q
// without its data, and passes up the arc conversion's message.
Result<std::vector<PathCommandItem>> transform_path_item(const PathCommandItem& item,
                                                         const AffineMatrix& matrix);

// Appends the transform_path_item results of every item to `out`, in order,
// neither re-linked nor renumbered; for items that arrive in batches (from
// read_path_data). Fails with the first item's failure, `out` then holding
// the results before it.
Result<void> append_transformed_items(std::span<const PathCommandItem> items, const AffineMatrix& matrix,
                                      std::vector<PathCommandItem>& out);

// Exactly `count` numbers from `arguments` cut at every "," (empty pieces
// count, so "1,2," has three). Each piece is trimmed of white space and read
// with parse_number_token. Errors: "{operation} requires {count}
// comma-separated numbers", "{operation} contains an invalid number".
Result<std::vector<double>> parse_operation_numbers(std::string_view arguments, std::size_t count,
                                                    std::string_view operation);

// The non-empty pieces of `text` between separators (tab, line feed, form
// feed, carriage return, space, comma), in order; slices of `text`.
std::vector<std::string_view> split_number_list(std::string_view text);

// One decimal number (optional sign, digits, optional point and fraction,
// optional exponent; also the words inf, infinity and nan in any case, with an
// optional sign), the whole piece and nothing else. Error: "{operation}
// contains an invalid number".
Result<double> parse_number_token(std::string_view piece, std::string_view operation);

// The whole text as a signed 64-bit decimal integer (optional "+" or "-",
// one or more digits, nothing else) that is not negative ("-0" reads as 0).
// Error: "{name} must be a non-negative integer: {text}".
Result<std::size_t> parse_non_negative_int_arg(std::string_view text, std::string_view name);

}  // namespace krelo::pathdata
