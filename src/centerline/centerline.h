#pragma once
// Centerline reconstruction: filled outlines (path data) to path data that
// runs along their middle, with the stroke width that would redraw them.
//
// Stages, each in its own file: outline reading and flattening
// (outline_reader.h), the raster fit (raster_fit.h), the even-odd fill
// (scanline_fill.h), thinning (thinning.h), the distance map
// (distance_map.h), the stroke width (stroke_width.h), gap bridging
// (gap_bridging.h), slimming the skeleton to one cell wide
// (skeleton_slimming.h), chain extraction (chain_extraction.h) and the path
// data of the chains (chain_path_data.h).

#include <array>
#include <string>
#include <string_view>

#include "base/result.h"
#include "centerline/centerline_options.h"
#include "centerline/raster_fit.h"
#include "json/json_value.h"
#include "pathdata/path_model.h"

namespace krelo::centerline {

// What one reconstruction gives; owned by the caller.
// Invariant: stroke_width > 0; d is non-empty path data, chain by chain.
struct CenterlineResult {
    std::string d;
    double stroke_width = 0.0;
    CenterlineFit fit;
};

// Runs the stages in order; the first failure ends the call with its
// message. Option checks come first: "--mode must be longest or all" (mode
// not exactly "longest" or "all"), "Only evenodd fill rule is supported",
// "--decimals must be at most 65535", "--linecap holds a character that XML
// cannot hold" (and the same for --linejoin: such a text could not stand in
// any output document); then the path reader's messages, the
// fit's, "Rasterization produced an empty mask", the thinning's and the
// stroke width's, and "No centerline paths survived simplification".
//
// Units: bridge_gap and min_length are user units turned into cells by the
// fit's scale (negative or NaN values count as 0); simplify stays in user
// units (NaN or negative: 0). The stroke width is estimated on the skeleton
// as thinning left it, from the distances of the filled mask; the chains are
// followed on the bridged skeleton, slimmed.
Result<CenterlineResult> centerline_from_path_data(std::string_view path_data, const CenterlineOptionsCore& options);

// As above for one path of a document, placed by `placement` (the transform
// of the outline in the document): the outlines are read in their own
// coordinates and mapped before the fit, so the fit, the centerlines and the
// stroke width are all in the placed coordinates. The raster's cells are
// taken from `budget`, shared by the document's paths, right after the fit;
// when too few are left the call fails with the budget's message before any
// later stage runs. The identity and a fresh budget give the result of the
// form above.
Result<CenterlineResult> centerline_from_path_data(std::string_view path_data, const CenterlineOptionsCore& options,
                                                   const pathdata::AffineMatrix& placement, RasterBudget& budget);

// The fit as a JSON object: "min_x", "min_y", "scale" as floats (null when
// not finite), "pad", "width", "height" as integers.
json::Value centerline_fit_to_json(const CenterlineFit& fit);

// The viewBox of the command line's SVG form: min_x, min_y, (width - 2 pad) /
// scale and (height - 2 pad) / scale, that is the outlines' extent plus two
// cells. For outlines whose extent comes near the largest number, the last
// two overflow to infinity; the center command refuses that form then.
std::array<double, 4> centerline_viewbox(const CenterlineFit& fit);

// The command line's output of a result by `emit`: "d" the path data;
// "path" the element <path style="fill: none; stroke-linecap: {linecap};
// stroke-width: {width}px; stroke-linejoin: {linejoin};" d="{d escaped}"/>
// (option texts escaped like attribute values); any other text that element inside
// <svg xmlns="http://www.w3.org/2000/svg" viewBox="{min_x} {min_y}
// {(width - 2 pad) / scale} {(height - 2 pad) / scale}">...</svg>. Numbers
// by format_number with the options' decimals. No line break anywhere.
std::string format_centerline_output(const CenterlineResult& result, const CenterlineOptionsCore& options);

}  // namespace krelo::centerline
