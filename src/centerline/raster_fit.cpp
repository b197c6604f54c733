/*
 * Places flattened outlines on a raster of cells. fit_centerline_raster bounds every point while
 * skipping NaN coordinates, picks the scale, and refuses a raster whose work exceeds
 * kMaxRasterCells before it adds any padding. raster_work is the single measure of work, shared by
 * that check and by RasterBudget::take across a document's paths. map_subpaths_to_raster then
 * moves points into cell units with a fit's min, scale and pad.
 */
#include "centerline/raster_fit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "centerline/saturating.h"

namespace krelo::centerline {
namespace {

// Bounds that skip NaN coordinates; infinite ones count.
// Invariant: while `seen` is false the bounds are meaningless.
struct Bounds {
    double min_x = 0.0;
    double min_y = 0.0;
    double max_x = 0.0;
    double max_y = 0.0;
    bool seen_x = false;
    bool seen_y = false;

    void add(double value, double& low, double& high, bool& seen) {
        if (std::isnan(value)) return;
        if (!seen) {
            // The first non-NaN value sets both bounds; when no value is ever seen, both stay 0.
            low = high = value;
            seen = true;
            return;
        }
        low = std::min(low, value);
        high = std::max(high, value);
    }
    void add(Point p) {
        add(p.x, min_x, max_x, seen_x);
        add(p.y, min_y, max_y, seen_y);
    }
};

// An extent of at least 1; NaN counts as 1.
double extent(double low, double high) {
    const double span = high - low;
    // A NaN span, as from inf - inf, fails the test and gives 1, as does a box of zero size.
    return span > 1.0 ? span : 1.0;
}

}  // namespace

std::string raster_too_large_message(std::uint64_t cols, std::uint64_t rows) {
    return "Raster too large: the outlines span " + std::to_string(cols) + " by " + std::to_string(rows) +
           " cells (limit " + std::to_string(kMaxRasterCells) + " cells); lower --scale or --max-size";
}

std::uint64_t raster_work(const CenterlineFit& fit) {
    return saturating_mul(saturating_add(fit.extent_cols, 3), saturating_add(fit.extent_rows, 3));
}

Result<void> RasterBudget::take(const CenterlineFit& fit) {
    const std::uint64_t work = raster_work(fit);
    // The check comes before the subtraction, so cells_left never wraps and a refused take leaves
    // it as it was.
    if (work > cells_left) {
        return fail("Raster budget spent: the paths of the document span more than " +
                    std::to_string(kMaxRasterCells) + " cells in all; lower --scale or --max-size");
    }
    cells_left -= work;
    return {};
}

Result<CenterlineFit> fit_centerline_raster(const std::vector<Polyline>& subpaths, double scale,
                                            std::uint64_t max_size) {
    Bounds bounds;
    for (const Polyline& polyline : subpaths) {
        for (Point p : polyline) bounds.add(p);
    }
    if (!(scale > 0.0) || !std::isfinite(scale)) return fail("--scale must be greater than zero");

    const double w = extent(bounds.min_x, bounds.max_x);
    const double h = extent(bounds.min_y, bounds.max_y);
    double s = scale;
    // max(w, h) is at least 1, so there is no division by zero: w = 200, h = 50, scale 4 and
    // max_size 400 give s = min(4, 2) = 2.
    if (max_size != 0) s = std::min(s, static_cast<double>(max_size) / std::max(w, h));

    CenterlineFit fit;
    fit.min_x = bounds.min_x;
    fit.min_y = bounds.min_y;
    fit.scale = s;
    fit.extent_cols = saturating_u64(std::ceil(w * s));
    fit.extent_rows = saturating_u64(std::ceil(h * s));
    // The check comes before the padding, so the pad never counts against the limit.
    if (raster_work(fit) > kMaxRasterCells) {
        return fail(raster_too_large_message(fit.extent_cols, fit.extent_rows));
    }
    // With w = 200, s = 2 gives pad ceil(16) = 16 and width 400 + 2 * 16 + 2 = 434; s = 0.5 gives
    // ceil(4), raised to 8.
    fit.pad = std::max<std::uint64_t>(8, saturating_u64(std::ceil(8.0 * s)));
    const std::uint64_t margins = saturating_add(saturating_mul(fit.pad, 2), 2);
    fit.width = saturating_add(fit.extent_cols, margins);
    fit.height = saturating_add(fit.extent_rows, margins);
    return fit;
}

void map_subpaths_to_raster(std::vector<Polyline>& subpaths, const CenterlineFit& fit) {
    std::erase_if(subpaths, [](const Polyline& polyline) { return polyline.size() < 2; });
    const double pad = static_cast<double>(fit.pad);
    for (Polyline& polyline : subpaths) {
        for (Point& p : polyline) p = Point{(p.x - fit.min_x) * fit.scale + pad, (p.y - fit.min_y) * fit.scale + pad};
    }
}

}  // namespace krelo::centerline
