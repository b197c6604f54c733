/*
 * Walks a PNG's chunks, each a 4-byte big-endian length, a 4-byte type, the data and a 4-byte
 * checksum. It records the header, the palette, the transparency bytes and the IDAT pieces as
 * views into the file, with no copies. Chunk types other than IHDR, PLTE, tRNS and IDAT are
 * stepped over unread.
 */
#include "trace/png_chunks.h"

namespace krelo::trace {

namespace {

std::uint32_t read_u32(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    // The value is big-endian: bytes 00 00 00 0D give 13. The caller makes sure at + 4 is within
    // the bytes.
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

constexpr std::string_view kInterlacedOrNonStandard = "Only non-interlaced standard PNG files are supported";

// Reads an IHDR chunk's data into `header`.
Result<void> read_header(std::string_view data, std::optional<PngHeader>& header) {
    if (data.size() != 13) return fail("PNG IHDR has invalid length");
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
    const std::uint8_t compression = byte(10), filter = byte(11), interlace = byte(12);
    if (compression != 0 || filter != 0) return fail(std::string(kInterlacedOrNonStandard));
    // Width sits at offset 0, height at 4, bit depth at 8 and colour type at 9.
    header = PngHeader{read_u32(data, 0), read_u32(data, 4), byte(8), byte(9)};
    if (interlace != 0) return fail(std::string(kInterlacedOrNonStandard));
    return {};
}

}  // namespace

std::vector<PaletteColor> collect_palette_entries(std::string_view data) {
    std::vector<PaletteColor> palette;
    palette.reserve(data.size() / 3);
    for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        palette.push_back(PaletteColor{static_cast<std::uint8_t>(data[i]), static_cast<std::uint8_t>(data[i + 1]),
                                       static_cast<std::uint8_t>(data[i + 2])});
    }
    return palette;
}

Result<PngChunks> walk_png_chunks(std::string_view file) {
    PngChunks chunks;
    // Offsets in 64 bits: a length near 2^32 near the end of a large file
    // must not wrap.
    std::uint64_t offset = 8;
    // Eight bytes are needed to read a chunk's length and type.
    while (file.size() >= offset + 8) {
        const std::uint64_t length = read_u32(file, static_cast<std::size_t>(offset));
        // Only the length and data are checked against the file size. Example: offset 8 with
        // length 13 puts the data at 16 to 28 and the next chunk at 8 + 8 + 13 + 4 = 33.
        if (offset + 8 + length > file.size()) return fail("PNG chunk length exceeds file size");
        const std::string_view type = file.substr(static_cast<std::size_t>(offset + 4), 4);
        const std::string_view data = file.substr(static_cast<std::size_t>(offset + 8), static_cast<std::size_t>(length));
        if (type == "IHDR") {
            if (auto r = read_header(data, chunks.header); !r) return forward(r.error());
        } else if (type == "PLTE") {
            // A later PLTE chunk replaces the palette taken from an earlier one.
            chunks.palette = collect_palette_entries(data);
        } else if (type == "tRNS") {
            // A later tRNS chunk likewise replaces the earlier view.
            chunks.transparency = data;
        } else if (type == "IDAT") {
            chunks.image_data.push_back(data);
            // image_data_size is the input to the inflated-size bound used by the reader.
            chunks.image_data_size += data.size();
        } else if (type == "IEND") {
            // Chunks after IEND are never looked at.
            break;
        }
        // This step skips the data and the 4 checksum bytes, which are never read.
        offset += 8 + length + 4;
    }
    return chunks;
}

}  // namespace krelo::trace
