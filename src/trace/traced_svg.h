#pragma once
// The two tracing operations: an image to an SVG document of filled paths
// (one path per colour group) and to the components report (one JSON entry
// per traced region).
//
// Each comes in two forms: one returns the whole text, the other hands it to
// a TextSink in pieces, so that a long trace is never held twice. Every
// check runs before the first piece: a failing trace gives the sink nothing.

#include <cstddef>
#include <string>

#include "base/result.h"
#include "trace/image_core.h"
#include "trace/text_sink.h"
#include "trace/trace_options.h"

namespace krelo::trace {

// The most regions a trace writes (those left after min_area): 2^22, one per
// 64 pixels of the largest image. Every region costs at least one subpath of
// the document (some 25 to 50 bytes) and one entry of the report (some 150
// to 200), so the bound keeps a document under a few hundred megabytes and a
// report under about a gigabyte, whatever a small, well-compressed PNG
// unpacks to. Real drawings and icons stay far below it.
inline constexpr std::size_t kMaxTracedRegions = std::size_t{1} << 22;

// The most components the report lists: 2^18. A component's entry costs some
// 150 to 200 bytes beside its path data, six times what it adds to the
// document, so the report takes a bound of its own that keeps it under about
// 50 megabytes plus the path data; a one-pixel checkerboard of 512 x 512
// reaches it.
inline constexpr std::size_t kMaxReportedComponents = std::size_t{1} << 18;

// The traced SVG document:
//   <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 W H">\n  {title}{paths}\n</svg>
// with {title} "<title>{escaped title}</title>\n  " when a title is given,
// and one <path fill="#rrggbb" fill-rule="evenodd" d="..."/> per colour
// group that keeps a region, joined by "\n  ", in group order. W and H are
// width × scale and height × scale written with `decimals` places.
// Fails with, in the order of checking: "--curve-mode must be pixel or exact
// for krelo trace; use krelo trace2 for fitted tracing", "--max-colors must
// be at least 1", "--scale must be a finite number" (NaN and the
// infinities), "--scale must be greater than zero", "--scale is too large
// for a {width} x {height} image: coordinates overflow" (the larger side
// times the scale is not a finite double), "--decimals must be at most
// 65535", "--scale is too small for a {width} x {height} image: coordinates
// vanish" (the smaller side times the scale is written as 0 at the
// decimals), "--title holds a character
// that XML cannot hold", the messages of group_pixels_by_color, "No
// traceable components survived --min-area" and "Too many regions to trace:
// {n} (at most 4194304); raise --min-area" when more than kMaxTracedRegions
// regions are left.
Result<std::string> trace_image_to_svg(const ImageCore& image, const TraceOptionsCore& options);
// The same document handed to `sink` in pieces; fails like the above, or
// with the sink's failure. The image is taken over so that its pixels can be
// released once grouped, before the text is written.
Result<void> trace_image_to_svg(ImageCore image, const TraceOptionsCore& options, TextSink& sink);

// The components report as compact JSON text, members in ascending key order:
//   {"components":[{"area":N,"bbox":{"height":..,"width":..,"x":..,"y":..},
//     "color":"#rrggbb","d":"...","pixel_bbox":{...integers...}},...],
//    "height":H,"viewBox":"0 0 W H","width":W}
// Groups in group order; within a group the regions by more cells first,
// then smaller min row, then smaller min column, then discovery order.
// Fails like trace_image_to_svg, except that the curve-mode message is
// "--curve-mode must be pixel or exact for krelo trace components" and that
// more than kMaxReportedComponents regions left give "Too many components to
// report: {n} (at most 262144); raise --min-area".
Result<std::string> trace_components_json(const ImageCore& image, const TraceOptionsCore& options);
// The same report handed to `sink` in pieces (the image taken over as above).
Result<void> trace_components_json(ImageCore image, const TraceOptionsCore& options, TextSink& sink);

}  // namespace krelo::trace
