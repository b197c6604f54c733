// The centerline driver and the presentation of its result.

#include "centerline/centerline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/xml_text.h"
#include "centerline/chain_extraction.h"
#include "centerline/chain_path_data.h"
#include "centerline/distance_map.h"
#include "centerline/gap_bridging.h"
#include "centerline/outline_reader.h"
#include "centerline/scanline_fill.h"
#include "centerline/skeleton_slimming.h"
#include "centerline/stroke_width.h"
#include "centerline/thinning.h"
#include "pathdata/number_format.h"
#include "svg/element_utils.h"
#include "svg/xml_tree.h"

namespace krelo::centerline {
namespace {

// max(v, 0), with NaN giving 0.
double at_least_zero(double value) { return value > 0.0 ? value : 0.0; }

// The checks run in this order and stop at the first fault, so an input with both a bad mode and a
// bad fill rule reports only the mode.
Result<void> check_options(const CenterlineOptionsCore& options) {
    if (options.mode != "longest" && options.mode != "all") return fail("--mode must be longest or all");
    if (options.fill_rule != "evenodd") return fail("Only evenodd fill rule is supported");
    if (options.decimals > pathdata::kMaxWriterCount) return fail("--decimals must be at most 65535");
    if (auto fault = xml_text_fault("--linecap", options.linecap)) return fail(std::move(*fault));
    if (auto fault = xml_text_fault("--linejoin", options.linejoin)) return fail(std::move(*fault));
    return {};
}

}  // namespace

// The budget is local to this call, so its cells are shared with nothing else.
Result<CenterlineResult> centerline_from_path_data(std::string_view path_data, const CenterlineOptionsCore& options) {
    RasterBudget budget;
    return centerline_from_path_data(path_data, options, pathdata::AffineMatrix{}, budget);
}

Result<CenterlineResult> centerline_from_path_data(std::string_view path_data, const CenterlineOptionsCore& options,
                                                   const pathdata::AffineMatrix& placement, RasterBudget& budget) {
    // Options are checked before any outline is read, so a bad option is reported even for path
    // data that would not parse.
    if (auto checked = check_options(options); !checked) return forward(checked.error());
    auto subpaths = flatten_outline_path(path_data, options.curve_samples, placement);
    if (!subpaths) return forward(subpaths.error());
    auto fit = fit_centerline_raster(*subpaths, options.scale, options.max_size);
    if (!fit) return forward(fit.error());
    // The cells are taken right after the fit and before the mask is built, so a spent budget ends
    // the call before any raster memory is used.
    if (auto taken = budget.take(*fit); !taken) return forward(taken.error());
    const double scale = fit->scale;

    // The subpaths are mapped into cell coordinates in place and then filled. After the fill they
    // are cleared and their storage released, because only the mask is needed from here on.
    map_subpaths_to_raster(*subpaths, *fit);
    auto mask = fill_subpaths_even_odd(*subpaths, fit->width, fit->height);
    if (!mask) return forward(mask.error());
    subpaths->clear();
    subpaths->shrink_to_fit();
    if (mask->empty()) return fail("Rasterization produced an empty mask");

    auto skeleton = thin_pixel_set(*mask, fit->height, fit->width);
    if (!skeleton) return forward(skeleton.error());
    // The distances serve only the estimate; a given width needs none.
    const DistanceMap distances =
        options.stroke_width == "auto" ? distance_transform(*mask, fit->height, fit->width, *skeleton) : DistanceMap();
    *mask = PixelSet();
    // With a given width the empty map is passed in. With "auto", the estimate reads the mask's
    // distances at the skeleton's cells; the mask itself has already been released by this point.
    auto stroke_width = resolve_stroke_width(options.stroke_width, *skeleton, distances, scale);
    if (!stroke_width) return forward(stroke_width.error());

    // The gap is turned into cells before bridging, so a bridge_gap of 1.5 at scale 4 gives 6
    // cells. The skeleton is moved in because it is not used afterwards.
    PixelSet bridged = bridge_pixel_gaps(std::move(*skeleton), fit->height, fit->width, at_least_zero(options.bridge_gap) * scale);
    const PixelSet slim = slim_skeleton(std::move(bridged));
    // min_length is scaled first and clamped after, so a NaN or negative length, or a product that
    // is NaN, gives 0.
    const auto chains = extract_skeleton_chains(slim, options.mode, at_least_zero(options.min_length * scale));
    // simplify is passed in user units, unlike bridge_gap and min_length.
    auto d = chains_to_path_data(chains, *fit, at_least_zero(options.simplify), options.polyline, options.decimals);
    if (!d) return forward(d.error());
    return CenterlineResult{std::move(*d), *stroke_width, *fit};
}

json::Value centerline_fit_to_json(const CenterlineFit& fit) {
    json::Object object;
    object["min_x"] = fit.min_x;
    object["min_y"] = fit.min_y;
    object["scale"] = fit.scale;
    object["pad"] = fit.pad;
    object["width"] = fit.width;
    object["height"] = fit.height;
    return object;
}

// Example: a fit 104 cells wide with pad 2 and scale 4 gives a width of (104 - 4) / 4 = 25 user
// units.
std::array<double, 4> centerline_viewbox(const CenterlineFit& fit) {
    return {fit.min_x, fit.min_y, static_cast<double>(fit.width - 2 * fit.pad) / fit.scale,
            static_cast<double>(fit.height - 2 * fit.pad) / fit.scale};
}

std::string format_centerline_output(const CenterlineResult& result, const CenterlineOptionsCore& options) {
    // The "d" form is returned as it is, unescaped, because it does not sit inside an attribute.
    if (options.emit == "d") return result.d;
    // Decimals are clamped here because this function does not run check_options itself.
    const std::uint64_t decimals = std::min<std::uint64_t>(options.decimals, pathdata::kMaxWriterCount);
    std::string element =
        "<path style=\"fill: none; stroke-linecap: " + svg::escape_attr_text(options.linecap) + "; stroke-width: ";
    pathdata::append_number(element, result.stroke_width, decimals, false);
    element += "px; stroke-linejoin: " + svg::escape_attr_text(options.linejoin) + ";\" d=\"" +
               svg::escape_attr_text(result.d) + "\"/>";
    // Any emit other than "d" and "path" gets the full svg wrapper below.
    if (options.emit == "path") return element;

    std::string svg = "<svg xmlns=\"" + std::string(svg::kSvgNamespaceUri) + "\" viewBox=\"";
    const std::array<double, 4> viewbox = centerline_viewbox(result.fit);
    for (std::size_t i = 0; i < viewbox.size(); ++i) {
        if (i > 0) svg += ' ';
        pathdata::append_number(svg, viewbox[i], decimals, false);
    }
    svg += "\">" + element + "</svg>";
    return svg;
}

}  // namespace krelo::centerline
