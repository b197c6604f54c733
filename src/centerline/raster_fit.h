#pragma once
// Placing flattened outlines on the raster of cells: the fit (scale, margin
// and grid size) and the mapping of user units to cell units.

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "centerline/outline_reader.h"

namespace krelo::centerline {

// The most cells the stages may work on: the outlines' extent in cells plus
// a margin, whatever the padding around it. Larger rasters are refused
// before anything is allocated.
inline constexpr std::uint64_t kMaxRasterCells = std::uint64_t{1} << 26;

// The placement of the outlines on the grid.
// Invariant (for fits made by fit_centerline_raster): scale is finite and
// not negative; pad >= 8; width = extent_cols + 2 * pad + 2 and height =
// extent_rows + 2 * pad + 2 (saturating); extent_cols * extent_rows stays
// within kMaxRasterCells by a margin (see fit_centerline_raster).
struct CenterlineFit {
    double min_x = 0.0;      // smallest x of all points read, user units
    double min_y = 0.0;      // smallest y of all points read
    double scale = 0.0;      // cells per user unit, as used
    std::uint64_t pad = 0;   // cells between the grid's first row/column and the outlines
    std::uint64_t width = 0;   // columns
    std::uint64_t height = 0;  // rows
    // ceil(w * scale) and ceil(h * scale): the outlines' extent in cells.
    std::uint64_t extent_cols = 0;
    std::uint64_t extent_rows = 0;

    bool operator==(const CenterlineFit&) const = default;
};

// The fit of the subpaths (in user units) for the `scale` option and
// `max_size` (0: no cap on the scale).
//
// The box covers every point (NaN coordinates never become a bound); w and h
// are its extents, at least 1 (NaN counts as 1); the scale is the option,
// lowered to max_size / max(w, h) when max_size is not 0; pad = max(8,
// ceil(8 * scale)); width = ceil(w * scale) + 2 * pad + 2 and height
// likewise (each ceil as a saturating count).
//
// Fails with "--scale must be greater than zero" when the option is NaN,
// infinite or not above 0, and with "Raster too large: the outlines span
// {cols} by {rows} cells (limit 67108864 cells); lower --scale or
// --max-size" when (extent_cols + 3) * (extent_rows + 3), about the cells the
// later stages work on, exceeds kMaxRasterCells.
Result<CenterlineFit> fit_centerline_raster(const std::vector<Polyline>& subpaths, double scale,
                                            std::uint64_t max_size);

// The failure text of a raster beyond kMaxRasterCells.
std::string raster_too_large_message(std::uint64_t cols, std::uint64_t rows);

// The cells the later stages work on for `fit`, as its check counts them:
// (extent_cols + 3) * (extent_rows + 3), saturating.
std::uint64_t raster_work(const CenterlineFit& fit);

// The cells that the reconstructions of one document may still place on
// their rasters, all paths together: kMaxRasterCells in all, so that a
// document of many paths costs no more than one path of the largest raster.
// Invariant: cells_left only shrinks.
struct RasterBudget {
    std::uint64_t cells_left = kMaxRasterCells;

    // Takes the work of `fit` from the budget, or fails with "Raster budget
    // spent: the paths of the document span more than 67108864 cells in all;
    // lower --scale or --max-size" and takes nothing when less is left.
    Result<void> take(const CenterlineFit& fit);
};

// Maps the subpaths of at least 2 points into cell units, in place: (x, y)
// becomes ((x - min_x) * scale + pad, (y - min_y) * scale + pad). Subpaths of
// fewer points are dropped.
void map_subpaths_to_raster(std::vector<Polyline>& subpaths, const CenterlineFit& fit);

}  // namespace krelo::centerline
