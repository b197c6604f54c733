#pragma once
// The PNG reader: 8-bit, non-interlaced PNG files of the colour types 0
// (greyscale), 2 (truecolour), 3 (indexed, with tRNS transparency), 4
// (greyscale with alpha) and 6 (truecolour with alpha), read into RGBA.

#include <string_view>

#include "base/result.h"
#include "trace/image_core.h"

namespace krelo::trace {

// True when `bytes` begins with the 8-byte PNG signature.
bool has_png_signature(std::string_view bytes);

// Decodes a whole PNG file held in memory. Memory stays bounded by the file:
// the image data is inflated in small blocks, rows are kept two at a time,
// and the pixel buffer grows only with rows that arrive; an image above
// kMaxImagePixels is refused before any pixel buffer is made. The stream is
// still inflated to its end after the last row, so corruption anywhere is
// reported. Messages, in the order they can arise:
//   "Input is not a PNG file"
//   "PNG chunk length exceeds file size", "PNG IHDR has invalid length",
//     "Only non-interlaced standard PNG files are supported"   (chunk walk)
//   "PNG is missing IHDR", "Only 8-bit PNG files are supported",
//   "Unsupported PNG color type: {}", "PNG image is too large: ..."
//   "Could not decompress PNG image data"
//   "PNG image data ended unexpectedly", "PNG image row ended unexpectedly",
//     "Unsupported PNG row filter: {}"                           (row by row)
//   "PNG palette index out of range"
Result<ImageCore> decode_png(std::string_view bytes);

// Reads the file at `path` whole and decodes it; a file that cannot be read
// gives the system's description ("No such file or directory", ...).
Result<ImageCore> read_png(std::string_view path);

}  // namespace krelo::trace
