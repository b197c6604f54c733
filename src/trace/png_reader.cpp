/*
 * Decodes a PNG held in memory into an ImageCore. It checks the signature, walks the chunks,
 * checks the header, then streams inflated blocks into the row decoder, which yields the RGBA
 * pixels. Inflated data passes through block by block, so the pixel list is the only buffer sized
 * by the image. Each stage's failure is forwarded as is, except the inflater's, which becomes one
 * fixed message.
 */
#include "trace/png_reader.h"

#include <algorithm>
#include <limits>

#include "base/file_text.h"
#include "trace/png_chunks.h"
#include "trace/png_inflater.h"
#include "trace/png_rows.h"

namespace krelo::trace {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

// DEFLATE never expands data by more than this factor (a 258-byte match per
// two bits at best), so the compressed size bounds the inflated size.
constexpr std::uint64_t kMaxInflateRatio = 1032;

std::uint64_t inflated_size_bound(std::uint64_t compressed) {
    // Capping the compressed size first keeps the multiplication and the + 1024 within 64 bits.
    // For example, 100 compressed bytes give 100 × 1032 + 1024 = 104224.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / kMaxInflateRatio - 1024;
    return std::min(compressed, limit) * kMaxInflateRatio + 1024;
}

// The header checks after the chunk walk, in the reader's order.
Result<PngHeader> checked_header(const PngChunks& chunks) {
    if (!chunks.header) return fail("PNG is missing IHDR");
    const PngHeader& h = *chunks.header;
    if (h.bit_depth != 8) return fail("Only 8-bit PNG files are supported");
    // A channel count of 0 marks a colour type the row decoder does not handle.
    if (png_channels(h.color_type) == 0) return fail("Unsupported PNG color type: " + std::to_string(h.color_type));
    const std::uint64_t cells = std::uint64_t{h.width} * h.height;  // both below 2^32: no overflow
    // Width and height are each limited only by 32 bits, so their product is compared with the cap
    // here.
    if (cells > kMaxImagePixels) {
        return fail("PNG image is too large: " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                    " pixels (at most " + std::to_string(kMaxImagePixels) + ")");
    }
    return h;
}

}  // namespace

bool has_png_signature(std::string_view bytes) { return bytes.starts_with(kSignature); }

Result<ImageCore> decode_png(std::string_view bytes) {
    if (!has_png_signature(bytes)) return fail("Input is not a PNG file");
    Result<PngChunks> chunks = walk_png_chunks(bytes);
    if (!chunks) return forward(chunks.error());
    Result<PngHeader> header = checked_header(*chunks);
    if (!header) return forward(header.error());

    // The palette and transparency views point into `bytes`, which outlives both the decoder and
    // the inflater.
    PngRowDecoder rows(*header, chunks->palette, chunks->transparency,
                       inflated_size_bound(chunks->image_data_size));
    PngInflater inflater(chunks->image_data);
    for (;;) {
        Result<std::span<const std::uint8_t>> block = inflater.next();
        // The inflater's "corrupt zlib stream" is replaced by this reader message.
        if (!block) return fail("Could not decompress PNG image data");
        // An empty block marks the end of the zlib stream.
        if (block->empty()) break;
        rows.feed(*block);
    }
    // finish turns the fed rows into pixels or returns its own failure, which is forwarded.
    Result<std::vector<Rgba>> pixels = rows.finish();
    if (!pixels) return forward(pixels.error());
    return ImageCore{header->width, header->height, std::move(*pixels)};
}

Result<ImageCore> read_png(std::string_view path) {
    Result<std::string> bytes = read_file_bytes(path, FileKinds::RegularOnly);
    // A failure to read the file is forwarded unchanged, before any decoding.
    if (!bytes) return forward(bytes.error());
    return decode_png(*bytes);
}

}  // namespace krelo::trace
