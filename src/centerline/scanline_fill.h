#pragma once
// Filling mapped outlines into raster cells by the even-odd rule.

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "centerline/outline_reader.h"
#include "centerline/pixel_set.h"

namespace krelo::centerline {

// The most edge crossings one fill may compute: far beyond real outlines (a
// page of text gives a few million), but a path of very many tall edges is
// refused rather than left to run for minutes.
inline constexpr std::uint64_t kMaxFillCrossings = std::uint64_t{1} << 26;

// The cells inside the subpaths (in cell units) on a grid of `width` columns
// and `height` rows, by the even-odd rule, scanline by scanline: on row r
// (y = r + 0.5) the crossings of every edge between consecutive points of
// every subpath (no closing edge; edges with |y0 - y1| <= 2^-52 skipped; an
// edge crosses when min(y0, y1) <= y < max(y0, y1)) are sorted and paired
// from the left, and a pair (a, b) fills the cells whose centre c + 0.5 lies
// in [a, b], within the grid. A crossing without a partner is ignored.
//
// The result's window is the filled cells' bounding box plus one cell (or
// plus the few cells of slack the edges' box adds on large masks), so later
// stages never sweep the empty padding. Fails with "Outline is too
// complex to fill: more than 67108864 edge crossings" when the rows that the
// edges span add up beyond kMaxFillCrossings (checked before filling).
Result<PixelSet> fill_subpaths_even_odd(const std::vector<Polyline>& subpaths, std::uint64_t width,
                                        std::uint64_t height);

}  // namespace krelo::centerline
