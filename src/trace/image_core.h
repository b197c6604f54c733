#pragma once
// ImageCore: the image that tracing works on, as width, height and a
// row-major list of RGBA pixels. The PNG reader makes one; Python callers
// give one as JSON text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/json_record.h"

namespace krelo::trace {

// One pixel: red, green, blue, alpha (0 transparent, 255 opaque).
using Rgba = std::array<std::uint8_t, 4>;

// Invariant expected by the tracer (checked by check_traceable_image, never
// assumed): width × height does not overflow and does not exceed the number
// of pixels. Pixel (row r, column c) is pixels[r × width + c]; entries past
// width × height are never read. The PNG reader always gives exactly
// width × height pixels.
struct ImageCore {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::vector<Rgba> pixels;
};

// The most pixels an image may have to be decoded or traced: 2^28. Grids of
// 32-bit cell indices and a bounded memory use rest on it.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{1} << 28;

// width × height, or none when the product overflows 64 bits.
std::optional<std::uint64_t> image_cell_count(std::uint64_t width, std::uint64_t height);

// The refusal of an image the tracer cannot read safely, or nothing:
// width × height overflowing or above kMaxImagePixels, or a pixel list
// shorter than width × height.
std::optional<std::string> untraceable_image_reason(const ImageCore& image);

// The JSON form: {"width": u64, "height": u64, "pixels": [[r, g, b, a], ...]}
// or the array [width, height, pixels]; all three fields are required. The
// pixel count is not compared with width × height here.
const json::RecordSchema<ImageCore>& json_schema(json::Tag<ImageCore>);

// Reads image text with the JSON reader's messages, unwrapped (callers add
// "Invalid image JSON: "). There is no blank rule: empty text fails with
// "EOF while parsing a value".
Result<ImageCore> read_image_json(std::string_view text);

}  // namespace krelo::trace
