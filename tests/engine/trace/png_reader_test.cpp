// The PNG reader: colour types, palettes and transparency, chunk layout, row
// filters, and the refusal of every malformed file with its own message,
// quickly and without allocating from header values.
#include "trace/png_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trace/png_chunks.h"
#include "trace/png_row_filters.h"
#include "trace_test_support.h"

namespace krelo::trace {
namespace {

using namespace testing;

// Each int is narrowed to one char, so values 0 to 255 spell raw bytes, zeros included.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Every row starts with filter byte 0, so the bytes reach the colour conversion unchanged.
// before_data holds chunks placed ahead of the image data.
TEST(PngReader, ConvertsEveryColourTypeToRgba) {
    struct Case {
        const char* name;
        int color_type;
        std::string raw;  // one row of two pixels, filter byte first
        std::string before_data;
        std::vector<Rgba> pixels;
    };
    // These are eleven bytes: three whole RGB entries and two leftover bytes, dropped as an
    // incomplete triple. Index 2 gives (70,80,90). A one-byte tRNS sets alpha 9 on entry 0 and
    // leaves entry 1 opaque.
    const std::string palette = chunk("PLTE", bytes({10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2}));
    // Greyscale samples are copied into red, green and blue. In the last two cases, tRNS holds
    // exactly the first pixel's colour as 16-bit samples, yet that pixel stays opaque.
    const Case cases[] = {
        {"greyscale", 0, bytes({0, 7, 200}), "", {{7, 7, 7, 255}, {200, 200, 200, 255}}},
        {"truecolour", 2, bytes({0, 1, 2, 3, 4, 5, 6}), "", {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"indexed", 3, bytes({0, 2, 0}), palette, {{70, 80, 90, 255}, {10, 20, 30, 255}}},
        {"indexed, tRNS shorter than palette", 3, bytes({0, 0, 1}), palette + chunk("tRNS", bytes({9})),
         {{10, 20, 30, 9}, {40, 50, 60, 255}}},
        {"greyscale with alpha", 4, bytes({0, 5, 6, 7, 8}), "", {{5, 5, 5, 6}, {7, 7, 7, 8}}},
        {"truecolour with alpha", 6, bytes({0, 1, 2, 3, 4, 5, 6, 7, 8}), "", {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {"truecolour ignores tRNS", 2, bytes({0, 1, 2, 3, 4, 5, 6}), chunk("tRNS", bytes({0, 1, 0, 2, 0, 3})),
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"greyscale ignores tRNS", 0, bytes({0, 7, 8}), chunk("tRNS", bytes({0, 7})),
         {{7, 7, 7, 255}, {8, 8, 8, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<ImageCore> image = decode_png(png_file(ihdr(2, 1, 8, c.color_type), c.raw, c.before_data));
        ASSERT_TRUE(image) << image.error().message;
        EXPECT_EQ(image->width, 2u);
        EXPECT_EQ(image->height, 1u);
        EXPECT_EQ(image->pixels, c.pixels);
    }
}

// unfilter_row rewrites the row in place from prior, the row above, where empty means all zeros.
// bpp, the bytes per pixel, sets how far back the left neighbour lies, and all sums wrap modulo
// 256. For Average, the second byte is 2 + (6 + 20) / 2 = 15. For Paeth on {5,5} over {10,20}, the
// second byte has a = 15, b = 20, c = 10 and p = 25, so b is nearest and the result is 25.
TEST(PngReader, UndoesEachRowFilter) {
    struct Case {
        int filter;
        std::vector<std::uint8_t> row, prior, expected;
        std::size_t bpp;
    };
    // In the last case, the first byte is 251 + 15 = 266, which wraps to 10. The second has a =
    // 10, b = 20, c = 15 and p = 15, so c is nearest and 1 + 15 = 16.
    const Case cases[] = {
        {0, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}, 1},
        {1, {200, 100, 1}, {}, {200, 44, 45}, 1},          // sums modulo 256
        {1, {1, 2, 3, 4}, {}, {1, 2, 4, 6}, 2},            // two bytes per pixel
        {2, {1, 2}, {10, 20}, {11, 22}, 1},
        {2, {1, 2}, {}, {1, 2}, 1},                        // above the first row: zeros
        {3, {1, 2, 3}, {10, 20, 30}, {6, 15, 25}, 1},
        {3, {4, 4}, {}, {4, 6}, 1},
        {4, {5, 5}, {10, 20}, {15, 25}, 1},
        {4, {5, 5, 5}, {}, {5, 10, 15}, 1},                // first row: Paeth takes the left byte
        {4, {1, 1, 1}, {100, 0, 50}, {101, 1, 51}, 1},     // above nearest
        {4, {251, 1}, {15, 20}, {10, 16}, 1},              // upper-left nearest (10, 20, 15)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<std::uint8_t> row = c.row;
        ASSERT_TRUE(unfilter_row(static_cast<std::uint8_t>(c.filter), row, c.prior, c.bpp));
        EXPECT_EQ(row, c.expected);
    }
    std::vector<std::uint8_t> row{1};
    // Filter type 5 is not a PNG filter, so the call returns false.
    EXPECT_FALSE(unfilter_row(5, row, {}, 1));
}

TEST(PngReader, AcceptsLooseChunkLayouts) {
    // These are two rows of one truecolour pixel. The second row is Up-filtered, so 4 is added to
    // each byte above it, giving (5,6,7).
    const std::string raw = bytes({0, 1, 2, 3, 2, 4, 4, 4});  // 1x2 truecolour: None then Up
    const std::string data = zlib_compress(raw);
    const std::string header = ihdr(1, 2, 8, 2);
    const std::vector<Rgba> expected{{1, 2, 3, 255}, {5, 6, 7, 255}};
    std::string no_iend = kSignature + header + chunk("IDAT", data);
    std::string bad_crc = kSignature + header + chunk("IDAT", data) + chunk("IEND", "");
    // IEND has no data and is twelve bytes (length, type, CRC), so counting 13 back from the end
    // lands inside the IDAT chunk.
    bad_crc[bad_crc.size() - 13] ^= 0x55;  // last byte of the IDAT CRC
    // The reader must find IHDR wherever it comes, join IDAT data in file order and stop at IEND.
    // The length 0xFFFFFFFF after IEND would fail the length check if it were read. The replaced
    // IHDR (16-bit, colour type 1) would be refused if it were used.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"header after the data, data split over IDAT chunks with an empty one",
         kSignature + chunk("IDAT", data.substr(0, 3)) + chunk("IDAT", "") + header +
             chunk("IDAT", data.substr(3)) + chunk("IEND", "")},
        {"a damaged CRC", bad_crc},
        {"no IEND", no_iend},
        {"no CRC after the last chunk", no_iend.substr(0, no_iend.size() - 4)},
        {"chunks after IEND are never read",
         kSignature + header + chunk("IDAT", data) + chunk("IEND", "") + u32_bytes(0xFFFFFFFF) + "IDAT"},
        {"a later IHDR replaces an earlier one", kSignature + ihdr(9, 9, 16, 1) + header + chunk("IDAT", data)},
        {"unknown and lower-case chunks are skipped",
         kSignature + header + chunk("tEXt", "a") + chunk("idat", "xx") + chunk("IDAT", data)},
        {"trailing bytes too short for a chunk head", kSignature + header + chunk("IDAT", data) + "abc"},
        {"bytes after the zlib stream and after the last row",
         kSignature + header + chunk("IDAT", zlib_compress(raw + "extra") + "tail")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<ImageCore> image = decode_png(c.file);
        ASSERT_TRUE(image) << image.error().message;
        EXPECT_EQ(image->pixels, expected);
    }
}

// Each row of width 0 is only its filter byte. 9, 200 and 7 are not valid filter types, yet
// nothing is refused: filter types are not checked on rows with no pixel bytes.
TEST(PngReader, ImageOfWidthZeroHasNoPixelsWhateverItsFilterBytes) {
    Result<ImageCore> image = decode_png(png_file(ihdr(0, 3, 8, 6), bytes({9, 200, 7})));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->height, 3u);
    EXPECT_TRUE(image->pixels.empty());
}

TEST(PngReader, RefusesMalformedFilesWithTheirMessage) {
    // These are two rows of two grey pixels, each with its filter byte: six bytes in all. A
    // missing row start gives 'data ended', and a partial row gives 'row ended'.
    const std::string header = ihdr(2, 2, 8, 0);
    const std::string two_rows = bytes({0, 1, 2, 0, 3, 4});
    std::string bad_check = zlib_compress(two_rows);
    bad_check.back() ^= 1;  // the Adler-32 trailer
    // The palette has one entry, so only index 0 is valid.
    const std::string palette = chunk("PLTE", bytes({1, 2, 3}));
    // The extra ihdr arguments set the interlace, compression and filter methods in that order.
    // The bit depth is refused before the colour type. All rows are unfiltered before any palette
    // lookup, and the stream's check value is verified before a filter fault is reported.
    const struct {
        const char* name;
        std::string file;
        std::string message;
    } cases[] = {
        {"seven bytes", kSignature.substr(0, 7), "Input is not a PNG file"},
        {"another signature", "GIF89a\x01\x00\x01\x00", "Input is not a PNG file"},
        {"the signature only", kSignature, "PNG is missing IHDR"},
        {"chunk length 0xFFFFFFFF", kSignature + u32_bytes(0xFFFFFFFF) + "IDAT" + std::string(64, 'x'),
         "PNG chunk length exceeds file size"},
        {"IHDR of 12 bytes", kSignature + chunk("IHDR", std::string(12, '\0')), "PNG IHDR has invalid length"},
        {"interlaced", png_file(ihdr(2, 2, 8, 0, 1), two_rows), "Only non-interlaced standard PNG files are supported"},
        {"compression method 1", png_file(ihdr(2, 2, 8, 0, 0, 1), two_rows),
         "Only non-interlaced standard PNG files are supported"},
        {"filter method 1", png_file(ihdr(2, 2, 8, 0, 0, 0, 1), two_rows),
         "Only non-interlaced standard PNG files are supported"},
        {"16-bit, also with a bad colour type", png_file(ihdr(2, 2, 16, 1), two_rows),
         "Only 8-bit PNG files are supported"},
        {"4-bit palette", png_file(ihdr(2, 2, 4, 3), two_rows), "Only 8-bit PNG files are supported"},
        {"colour type 1", png_file(ihdr(2, 2, 8, 1), two_rows), "Unsupported PNG color type: 1"},
        {"colour type 7", png_file(ihdr(2, 2, 8, 7), two_rows), "Unsupported PNG color type: 7"},
        {"above 2^28 pixels", png_file(ihdr(0xFFFFFFFF, 0xFFFFFFFF, 8, 6), two_rows),
         "PNG image is too large: 4294967295 x 4294967295 pixels (at most 268435456)"},
        {"no IDAT", kSignature + header + chunk("IEND", ""), "Could not decompress PNG image data"},
        {"not zlib data", kSignature + header + chunk("IDAT", "not zlib at all"), "Could not decompress PNG image data"},
        {"stream cut short", kSignature + header + chunk("IDAT", zlib_compress(two_rows).substr(0, 6)),
         "Could not decompress PNG image data"},
        {"wrong check value", kSignature + header + chunk("IDAT", bad_check), "Could not decompress PNG image data"},
        {"data ends at a row start", png_file(header, bytes({0, 1, 2})), "PNG image data ended unexpectedly"},
        {"data ends inside a row", png_file(header, bytes({0, 1, 2, 0, 3})), "PNG image row ended unexpectedly"},
        {"empty stream", png_file(header, ""), "PNG image data ended unexpectedly"},
        {"filter type 5", png_file(header, bytes({0, 1, 2, 5, 3, 4})), "Unsupported PNG row filter: 5"},
        {"indexed without PLTE", png_file(ihdr(2, 2, 8, 3), two_rows), "PNG palette index out of range"},
        {"index past the palette", png_file(ihdr(2, 2, 8, 3), bytes({0, 0, 0, 0, 0, 1}), palette),
         "PNG palette index out of range"},
        {"a late bad filter wins over an earlier palette fault", png_file(ihdr(2, 2, 8, 3), bytes({0, 0, 9, 7, 0, 0}), palette),
         "Unsupported PNG row filter: 7"},
        {"corruption after a bad filter still wins", kSignature + ihdr(2, 2, 8, 0) +
             chunk("IDAT", [] { std::string s = zlib_compress("\x07\x01\x02\x00\x03\x04"); s.back() ^= 1; return s; }()),
         "Could not decompress PNG image data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<ImageCore> image = decode_png(c.file);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error().message, c.message);
    }
}

// Header sizes promise far more than the stream holds: the reader fails on
// the data, having reserved memory only for what the stream could hold.
TEST(PngReader, HugeSizesWithATinyStreamFailQuickly) {
    const struct {
        std::uint32_t width, height;
        const char* message;
    } cases[] = {
        {16384, 16384, "PNG image row ended unexpectedly"},     // 2^28 pixels, the most allowed
        {268435456, 1, "PNG image row ended unexpectedly"},     // one row of 2^28 pixels
        {1, 268435456, "PNG image row ended unexpectedly"},
        {0, 0xFFFFFFFF, "PNG image data ended unexpectedly"},   // no pixels, four billion rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Result<ImageCore> image = decode_png(png_file(ihdr(c.width, c.height, 8, 6), bytes({0, 1, 2, 3, 4, 0})));
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error().message, c.message);
    }
}

// A small file that inflates to 16 MiB: the rows take what they need and the
// rest is inflated block by block to the stream's end, where a damaged check
// value is still caught.
TEST(PngReader, ZlibBombInflatesInBoundedMemory) {
    // The buffer is 16 MiB of zeros except byte 1. So the first row is filter 0 then grey 9, and
    // the rest lies far past the two bytes a 1×1 grey image needs.
    std::string raw(16u << 20, '\0');
    raw[1] = 9;
    // Level 9 compresses the long runs of zeros below 20000 bytes.
    std::string data = zlib_compress(raw, 9);
    ASSERT_LT(data.size(), 20'000u);
    Result<ImageCore> image = decode_png(kSignature + ihdr(1, 1, 8, 0) + chunk("IDAT", data));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->pixels, (std::vector<Rgba>{{9, 9, 9, 255}}));
    // The Adler-32 trailer sits after megabytes of surplus data, so this refusal shows the stream
    // is read to its end even once the rows are complete.
    data.back() ^= 1;
    image = decode_png(kSignature + ihdr(1, 1, 8, 0) + chunk("IDAT", data));
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().message, "Could not decompress PNG image data");
}

TEST(PngReader, PaletteKeepsCompleteTriplesOnly) {
    // Five bytes give one entry and the two left over are dropped; no bytes give no entries.
    EXPECT_EQ(collect_palette_entries(bytes({1, 2, 3, 4, 5})), (std::vector<PaletteColor>{{1, 2, 3}}));
    EXPECT_TRUE(collect_palette_entries("").empty());
}

// Most failures report the system's message for the failed open. A name with an embedded NUL gets
// a message of its own, since system calls take NUL-terminated paths.
TEST(PngReader, FileErrorsAreTheSystemsMessage) {
    Result<ImageCore> image = read_png("/nonexistent/file.png");
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().message, "No such file or directory");
    image = read_png(std::string("a\0b.png", 7));
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().message, "file name contains a NUL character");
    image = read_png("/tmp");
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().message, "Is a directory");
    // A device or pipe is refused before any byte is read: /dev/zero would never end.
    image = read_png("/dev/zero");
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().message, "not a regular file");
}

}  // namespace
}  // namespace krelo::trace
