#pragma once
// The two tracing operations: an image to an SVG document of filled paths
// (one path per colour group) and to the components report (one JSON entry
// per traced region).

#include <string>

#include "base/result.h"
#include "trace/image_core.h"
#include "trace/trace_options.h"

namespace krelo::trace {

// The traced SVG document:
//   <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 W H">\n  {title}{paths}\n</svg>
// with {title} "<title>{escaped title}</title>\n  " when a title is given,
// and one <path fill="#rrggbb" fill-rule="evenodd" d="..."/> per colour
// group that keeps a region, joined by "\n  ", in group order. W and H are
// width × scale and height × scale written with `decimals` places.
// Fails with, in the order of checking: "--curve-mode must be pixel or exact
// for krelo trace; use krelo trace2 for fitted tracing", "--max-colors must
// be at least 1", "--scale must be greater than zero" (also for NaN and
// infinity), "--decimals must be at most 65535", "--title holds a character
// that XML cannot hold", the messages of group_pixels_by_color, and "No traceable components survived --min-area".
Result<std::string> trace_image_to_svg(const ImageCore& image, const TraceOptionsCore& options);

// The components report as compact JSON text, members in ascending key order:
//   {"components":[{"area":N,"bbox":{"height":..,"width":..,"x":..,"y":..},
//     "color":"#rrggbb","d":"...","pixel_bbox":{...integers...}},...],
//    "height":H,"viewBox":"0 0 W H","width":W}
// Groups in group order; within a group the regions by more cells first,
// then smaller min row, then smaller min column, then discovery order.
// Fails like trace_image_to_svg, except that the curve-mode message is
// "--curve-mode must be pixel or exact for krelo trace components".
Result<std::string> trace_components_json(const ImageCore& image, const TraceOptionsCore& options);

}  // namespace krelo::trace
