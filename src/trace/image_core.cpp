/*
 * Checks image dimensions against 64-bit overflow and the pixel cap, builds the refusal texts, and
 * binds ImageCore's three fields to the JSON record reader.
 */
#include "trace/image_core.h"

#include "json/json_reader.h"

namespace krelo::trace {

std::optional<std::uint64_t> image_cell_count(std::uint64_t width, std::uint64_t height) {
    std::uint64_t cells = 0;
    // The builtin stores the wrapped product and returns true on overflow; for example, 2^32 ×
    // 2^32 gives none.
    if (__builtin_mul_overflow(width, height, &cells)) return std::nullopt;
    return cells;
}

std::optional<std::string> untraceable_image_reason(const ImageCore& image) {
    const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
    std::optional<std::uint64_t> cells = image_cell_count(image.width, image.height);
    // An overflowing product gets the same "too large" text as one above the cap.
    if (!cells || *cells > kMaxImagePixels) {
        return "Image of " + size + " pixels is too large to trace (at most " +
               std::to_string(kMaxImagePixels) + " pixels)";
    }
    // A longer pixel list passes this check; the extra entries are simply never read.
    if (image.pixels.size() < *cells) {
        return "Image has " + std::to_string(image.pixels.size()) + " pixels but width x height is " + size;
    }
    return std::nullopt;
}

const json::RecordSchema<ImageCore>& json_schema(json::Tag<ImageCore>) {
    // The schema is built once, on first use, and shared by every later call.
    static const auto schema = json::RecordSchema<ImageCore>("ImageCore")
                                   .required("width", &ImageCore::width)
                                   .required("height", &ImageCore::height)
                                   .required("pixels", &ImageCore::pixels);
    return schema;
}

Result<ImageCore> read_image_json(std::string_view text) {
    return json::read_record(text, json_schema(json::Tag<ImageCore>{}));
}

}  // namespace krelo::trace
