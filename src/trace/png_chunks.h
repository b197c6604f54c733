#pragma once
// The chunk walk of the PNG reader: from the bytes after the signature to
// the header, the palette, the transparency bytes and the image data pieces.
// Checksums are skipped, never checked.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace krelo::trace {

// The IHDR fields the reader uses.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bit_depth = 0;
    std::uint8_t color_type = 0;
};

using PaletteColor = std::array<std::uint8_t, 3>;

// What the walk found. Views point into the file's bytes.
// Invariant: image_data holds the IDAT chunks' data in file order (their
// concatenation is the zlib stream); palette and transparency come from the
// last PLTE and tRNS chunks.
struct PngChunks {
    std::optional<PngHeader> header;
    std::vector<PaletteColor> palette;
    std::string_view transparency;
    std::vector<std::string_view> image_data;
    std::uint64_t image_data_size = 0;  // sum of the image_data sizes
};

// The RGB triples of a PLTE chunk's complete groups of 3 bytes; 1 or 2 bytes
// left over at the end are ignored.
std::vector<PaletteColor> collect_palette_entries(std::string_view data);

// Walks the chunks of `file` from offset 8 (the signature already checked)
// to an IEND chunk or to the end (fewer than 8 bytes left ends the walk).
// Fails with "PNG chunk length exceeds file size", "PNG IHDR has invalid
// length" or "Only non-interlaced standard PNG files are supported".
Result<PngChunks> walk_png_chunks(std::string_view file);

}  // namespace krelo::trace
