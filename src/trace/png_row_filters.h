#pragma once
// Undoing the row filters of PNG filter method 0 (None, Sub, Up, Average,
// Paeth).

#include <cstddef>
#include <cstdint>
#include <span>

namespace krelo::trace {

// Reconstructs `row` in place from its filtered bytes. `prior` is the
// reconstructed row above, or empty for the first row (taken as zeros);
// otherwise it has row.size() bytes. `bpp` is the bytes per pixel: bytes
// left of the first pixel count as 0. Sums are modulo 256. Returns false,
// leaving the row unspecified, for a filter type above 4.
bool unfilter_row(std::uint8_t filter, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior,
                  std::size_t bpp);

}  // namespace krelo::trace
