/*
 * Turns the inflated PNG stream into RGBA pixels. feed splits chunks of any size into rows, each
 * one filter byte plus width × bpp samples. finish_row unfilters each row against the previous
 * one, and convert_row appends width pixels to pixels_. finish then gives the first fault or the
 * pixels. feed may be called any number of times with any split of the stream, with finish after
 * the last call.
 */
#include "trace/png_rows.h"

#include <algorithm>

#include "base/huge_page_hint.h"
#include "trace/png_row_filters.h"

namespace krelo::trace {

// With 8-bit samples, the bytes per pixel equal the channel count.
std::uint32_t png_channels(std::uint8_t color_type) {
    switch (color_type) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

PngRowDecoder::PngRowDecoder(const PngHeader& header, std::span<const PaletteColor> palette,
                             std::string_view transparency, std::uint64_t expected_bytes_bound)
    : header_(header), palette_(palette), transparency_(transparency), bpp_(png_channels(header.color_type)),
      row_bytes_(std::uint64_t{header.width} * bpp_) {
    const std::uint64_t stride = row_bytes_ + 1;
    // Reserves only the rows the data could fill. For example, width 100 at type 6 gives a
    // 401-byte stride, so a bound of 4010 reserves 10 rows even when the header claims 1000.
    const std::uint64_t possible_rows = std::min<std::uint64_t>(header.height, expected_bytes_bound / stride);
    pixels_.reserve(static_cast<std::size_t>(possible_rows * header.width));
    hint_huge_pages(pixels_.data(), pixels_.capacity() * sizeof(Rgba));
    row_.reserve(static_cast<std::size_t>(std::min(stride, expected_bytes_bound)));
}

void PngRowDecoder::feed(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty() && !fault_ && rows_done_ < header_.height) {
        // Zero-byte rows arise from zero width or an unknown colour type; each such row consumes
        // just its filter byte.
        if (row_bytes_ == 0) {
            // Rows of no pixels: one filter byte each, never looked at.
            const std::uint64_t take = std::min<std::uint64_t>(bytes.size(), header_.height - rows_done_);
            rows_done_ += take;
            bytes = bytes.subspan(static_cast<std::size_t>(take));
            continue;
        }
        // The bytes still needed for the current row. For example, with 400 sample bytes and 150
        // bytes held, 251 are missing.
        const std::uint64_t missing = row_bytes_ + 1 - row_.size();
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), missing));
        row_.insert(row_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
        if (row_.size() == row_bytes_ + 1) finish_row();
    }
}

void PngRowDecoder::finish_row() {
    const std::uint8_t filter = row_[0];
    std::span<std::uint8_t> samples(row_.data() + 1, row_.size() - 1);
    std::span<const std::uint8_t> prior;
    // prior_ keeps its filter byte, which is skipped here. Before the first row prior_ is empty,
    // so the span stays empty and unfilter_row reads zeros.
    if (!prior_.empty()) prior = std::span<const std::uint8_t>(prior_.data() + 1, prior_.size() - 1);
    if (!unfilter_row(filter, samples, prior, static_cast<std::size_t>(bpp_))) {
        fault_ = "Unsupported PNG row filter: " + std::to_string(filter);
        return;
    }
    convert_row(samples);
    ++rows_done_;
    // The reconstructed row becomes the row above; the old one's storage
    // takes the next row.
    std::swap(prior_, row_);
    row_.clear();
}

void PngRowDecoder::convert_row(std::span<const std::uint8_t> row) {
    const std::size_t start = pixels_.size();
    pixels_.resize(start + header_.width);
    Rgba* out = pixels_.data() + start;
    const std::uint8_t* in = row.data();
    switch (header_.color_type) {
        case 0:
            for (std::uint32_t i = 0; i < header_.width; ++i) out[i] = Rgba{in[i], in[i], in[i], 255};
            break;
        case 2:
            for (std::uint32_t i = 0; i < header_.width; ++i, in += 3) out[i] = Rgba{in[0], in[1], in[2], 255};
            break;
        case 3:
            for (std::uint32_t i = 0; i < header_.width; ++i) {
                const std::uint8_t index = in[i];
                // An out-of-range index becomes transparent black and decoding goes on. The fault
                // is reported by finish only after row and length faults.
                if (index >= palette_.size()) {
                    palette_fault_ = true;
                    out[i] = Rgba{0, 0, 0, 0};
                    continue;
                }
                const PaletteColor& c = palette_[index];
                const std::uint8_t alpha =
                    index < transparency_.size() ? static_cast<std::uint8_t>(transparency_[index]) : 255;
                out[i] = Rgba{c[0], c[1], c[2], alpha};
            }
            break;
        case 4:
            for (std::uint32_t i = 0; i < header_.width; ++i, in += 2) out[i] = Rgba{in[0], in[0], in[0], in[1]};
            break;
        default:  // 6
            for (std::uint32_t i = 0; i < header_.width; ++i, in += 4) out[i] = Rgba{in[0], in[1], in[2], in[3]};
            break;
    }
}

Result<std::vector<Rgba>> PngRowDecoder::finish() {
    if (fault_) return fail(*fault_);
    if (rows_done_ < header_.height) {
        // An empty row_ means the stream stopped exactly at a row boundary.
        return fail(row_.empty() ? "PNG image data ended unexpectedly" : "PNG image row ended unexpectedly");
    }
    if (palette_fault_) return fail("PNG palette index out of range");
    return std::move(pixels_);
}

}  // namespace krelo::trace
