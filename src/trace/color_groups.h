#pragma once
// Colour grouping: the first step of tracing. Picks the visible pixels of an
// image and sorts their cells into colour groups, one per output colour,
// chosen by a fixed palette or by the mode ("palette": the most frequent
// quantized colours, every pixel snapped to the nearest; "alpha": one group;
// "exact": one group per quantized colour).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "trace/grid_vector.h"
#include "trace/image_core.h"
#include "trace/trace_options.h"

namespace krelo::trace {

// An RGB triple; alpha plays no part once a pixel is visible.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour as 0xRRGGBB: comparing these compares the colour texts.
constexpr std::uint32_t rgb_key(Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }
constexpr Rgb rgb_from_key(std::uint32_t key) {
    return Rgb{static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
               static_cast<std::uint8_t>(key)};
}

// "#" and two lower-case hexadecimal digits each for R, G and B.
std::string color_text(Rgb color);

// A colour with the number of cells (or pixels) that have it.
struct PaletteEntry {
    Rgb color;
    std::uint64_t count = 0;
};

// True when a comes first: the greater count, then the smaller colour text.
bool palette_entry_less(const PaletteEntry& a, const PaletteEntry& b);

// Each channel to min(255, round(c / q) × q), halves away from zero; q is
// `quantize`, 0 acting as 1.
Rgb quantize_color(Rgb color, std::uint8_t quantize);

// The candidate nearest to `color` by squared distance; the earliest among
// equally near ones. `candidates` must not be empty.
Rgb nearest_color(Rgb color, std::span<const Rgb> candidates);

// A palette entry text: White_Space trimmed, every leading "#" removed, then
// exactly six ASCII hexadecimal digits. Fails with "Invalid palette color: {}"
// naming the entry as given.
Result<Rgb> parse_hex_color(std::string_view entry);

// The colour groups of an image on a dense grid of cells.
// Invariants: `cell_group` has width × height entries, row-major; each is
// kNoGroup (an invisible pixel) or an index into `groups`; `groups` is in
// group order (palette_entry_less, each group's cell count as its count),
// every group has at least one cell and no two share a colour.
struct ColorGroups {
    static constexpr std::uint32_t kNoGroup = 0xFFFFFFFF;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    GridVector<std::uint32_t> cell_group;
    std::vector<PaletteEntry> groups;
};

// Scans the image (rows top to bottom, columns left to right) and groups its
// visible pixels. Fails with the image's refusal (untraceable_image_reason),
// "No visible pixels found", "Invalid palette color: {}" or
// "--mode must be palette, alpha, or exact", in that order of checking.
Result<ColorGroups> group_pixels_by_color(const ImageCore& image, const TraceOptionsCore& options);

}  // namespace krelo::trace
