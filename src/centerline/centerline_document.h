#pragma once
// Centerline reconstruction of every path of an SVG document.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "centerline/centerline_options.h"
#include "pathdata/path_model.h"

namespace krelo::centerline {

// A new document with one stroked path per `path` element (with a `d`
// attribute) of the source, in document order:
//   <svg xmlns="http://www.w3.org/2000/svg" [viewBox=".."] [width=".."]
//   [height=".."]>\n  <path style="..." d="..."/>\n  ...\n</svg>
// The root's viewBox, width and height are carried over (escaped). Each
// path's style text is "fill: none; stroke: {colour}; stroke-linecap: {};
// stroke-width: {}px; stroke-linejoin: {};" plus " stroke-opacity: {};"
// when an opacity is in force. The colour is the inherited stroke unless
// "none", else the fill unless "none", else "currentColor"; the opacity is
// the first of stroke-opacity, fill-opacity and opacity in force. Values in
// force come from the style attribute over the presentation attribute over
// the parent's.
//
// Only the paths a renderer draws count (svg/drawn_elements.h): none inside
// defs, clipPath, mask, symbol, pattern, marker and the like, nor under
// display none, and a path drawn by a `use` counts where the use draws it,
// in drawing order, with the presentation it inherits through the use.
// Each path is reconstructed under the `transform` attributes of its
// ancestors (uses' x and y included) and its own, composed, so its
// centerline and stroke width are in the root's user space, where the
// source drew it (a transform that does not read counts as none). No other
// geometry is applied (nested viewports, clipping).
//
// A path whose reconstruction fails ends the call with its message, or with
// `keep_failed` stays as <path d="{its d}" fill="{fill in force or
// black}"/>, with ` transform="matrix(a b c d e f)"` added when transforms
// place it (all six numbers finite, not the identity). Other failures: "Could not parse SVG input: {reader's
// message}", "--decimals must be at most 65535", "No path elements found
// in SVG input". The tree is walked with an explicit stack.
Result<std::string> centerline_svg_document(std::string_view svg_text, const CenterlineOptionsCore& options);

// The first path a renderer draws, by the rule above: its `d` text and the
// matrix that places it in the root's user space.
struct DrawnPath {
    std::string d;
    pathdata::AffineMatrix placement;
};

// The first drawn path of the document; none when it draws no path with a
// `d` attribute. Fails with "Could not parse SVG input: {reader's message}".
Result<std::optional<DrawnPath>> first_drawn_path(std::string_view svg_text);

}  // namespace krelo::centerline
