#pragma once
// The rows of a PNG image: inflated bytes in, RGBA pixels out. Each row is
// a filter-type byte and its filtered bytes; rows are reconstructed one by
// one against the row above and converted to RGBA at once, so only two rows
// of raw bytes are ever held.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "trace/image_core.h"
#include "trace/png_chunks.h"

namespace krelo::trace {

// The bytes of a pixel (8-bit samples) for the colour types 0, 2, 3, 4 and 6.
// Returns 0 for any other type.
std::uint32_t png_channels(std::uint8_t color_type);

// Invariant: rows_done_ rows have been reconstructed and converted into
// pixels_ (rows_done_ × width pixels); row_ holds the bytes received so far
// of the next row (filter byte first); prior_ is the last reconstructed row,
// its filter byte first (empty before the first row). After a failed row (fault_ set) further bytes
// are ignored; after the last row they are ignored too.
class PngRowDecoder {
  public:
    // `expected_bytes_bound` is an upper bound of the inflated bytes that can
    // arrive; memory is reserved no further than it allows.
    PngRowDecoder(const PngHeader& header, std::span<const PaletteColor> palette, std::string_view transparency,
                  std::uint64_t expected_bytes_bound);

    void feed(std::span<const std::uint8_t> bytes);

    // The pixels once the stream has ended, or the first fault in the
    // reader's order: a row fault ("Unsupported PNG row filter: {}"), the
    // data ending early ("PNG image data ended unexpectedly" at a row start,
    // "PNG image row ended unexpectedly" inside a row), then "PNG palette
    // index out of range".
    Result<std::vector<Rgba>> finish();

  private:
    void finish_row();
    void convert_row(std::span<const std::uint8_t> row);

    PngHeader header_;
    std::span<const PaletteColor> palette_;
    std::string_view transparency_;
    std::uint64_t bpp_;
    std::uint64_t row_bytes_;  // width × bpp, without the filter byte
    std::uint64_t rows_done_ = 0;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> prior_;
    std::vector<Rgba> pixels_;
    std::optional<std::string> fault_;
    bool palette_fault_ = false;
};

}  // namespace krelo::trace
