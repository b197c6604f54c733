#pragma once
// Small builders for the tracing tests: images drawn as rows of characters,
// and PNG files assembled chunk by chunk (zlib compresses the image data).

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "trace/image_core.h"

namespace krelo::trace::testing {

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kClear{0, 0, 0, 0};

// An image drawn as equally long rows: 'r' red, 'g' green, 'b' blue,
// 'k' black, '.' transparent, other letters from `legend`.
inline ImageCore image_from_rows(const std::vector<std::string_view>& rows,
                                 const std::map<char, Rgba>& legend = {}) {
    ImageCore image;
    image.height = rows.size();
    image.width = rows.empty() ? 0 : rows.front().size();
    std::map<char, Rgba> colors = {{'r', kRed}, {'g', kGreen}, {'b', kBlue}, {'k', kBlack}, {'.', kClear}};
    for (const auto& [ch, color] : legend) colors[ch] = color;
    for (std::string_view row : rows) {
        for (char ch : row) image.pixels.push_back(colors.at(ch));
    }
    return image;
}

inline std::string u32_bytes(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline const std::string kSignature = "\x89PNG\r\n\x1a\n";

// One chunk: length, type, data, CRC (a correct CRC unless `crc` is given).
inline std::string chunk(std::string_view type, std::string_view data) {
    std::string out = u32_bytes(static_cast<std::uint32_t>(data.size()));
    out += type;
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(type.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    out += u32_bytes(static_cast<std::uint32_t>(crc));
    return out;
}

inline std::string ihdr(std::uint32_t width, std::uint32_t height, int bit_depth, int color_type,
                        int interlace = 0, int compression = 0, int filter_method = 0) {
    std::string data = u32_bytes(width) + u32_bytes(height);
    data += static_cast<char>(bit_depth);
    data += static_cast<char>(color_type);
    data += static_cast<char>(compression);
    data += static_cast<char>(filter_method);
    data += static_cast<char>(interlace);
    return chunk("IHDR", data);
}

inline std::string zlib_compress(std::string_view raw, int level = 6) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), level);
    out.resize(size);
    return out;
}

// A whole file: signature, IHDR, the `before_data` chunks, one IDAT of the
// compressed `raw` rows (each row its filter byte and samples), IEND.
inline std::string png_file(const std::string& header_chunk, std::string_view raw,
                            const std::string& before_data = "") {
    return kSignature + header_chunk + before_data + chunk("IDAT", zlib_compress(raw)) + chunk("IEND", "");
}

}  // namespace krelo::trace::testing
