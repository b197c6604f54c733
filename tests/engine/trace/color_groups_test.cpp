// Colour grouping: which pixels are visible, palette entries, quantizing,
// snapping to the nearest colour, and the groups of each mode.
#include "trace/color_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trace_test_support.h"

namespace krelo::trace {
namespace {

using namespace testing;

// The groups as "#colour:cells" in group order, or the error message.
std::string describe(const ImageCore& image, const TraceOptionsCore& options) {
    // Grouping runs once, and a failure returns its message, so one string comparison covers both
    // the groups and the refusals.
    Result<ColorGroups> groups = group_pixels_by_color(image, options);
    if (!groups) return groups.error().message;
    std::string out;
    // Counts cells per group from cell_group and skips kNoGroup cells, which are invisible or
    // dropped, so each group's reported count is checked against the cells that really point at
    // it.
    std::vector<std::uint64_t> counted(groups->groups.size(), 0);
    for (std::uint32_t g : groups->cell_group) {
        if (g != ColorGroups::kNoGroup) ++counted[g];
    }
    for (std::size_t i = 0; i < groups->groups.size(); ++i) {
        const PaletteEntry& entry = groups->groups[i];
        EXPECT_EQ(counted[i], entry.count);
        if (!out.empty()) out += ' ';
        out += color_text(entry.color);
        out += ':';
        out += std::to_string(entry.count);
    }
    return out;
}

// The auto parameter makes this a function template. Any callable taking TraceOptionsCore& edits a
// default-built record, so a table row states only the fields it changes.
TraceOptionsCore with(auto change) {
    TraceOptionsCore options;
    change(options);
    return options;
}

// Surrounding blanks are trimmed, including the multibyte sequence and the tab, and repeated
// leading '#' signs are accepted. A blank after '#', the three-digit form, extra characters and
// non-hex letters are refused. Accepted colours come back in lower case.
TEST(ColorGroups, ParsesPaletteEntries) {
    const struct {
        std::string entry;
        std::string result;
    } cases[] = {
        {"#FF0000", "#ff0000"},
        {"ff0000", "#ff0000"},
        {" ##00ff00 ", "#00ff00"},
        {"\xe3\x80\x80#0A7fFf\t", "#0a7fff"},
        {"#0f0", "Invalid palette color: #0f0"},
        {"#00ff00x", "Invalid palette color: #00ff00x"},
        {"# 00ff00", "Invalid palette color: # 00ff00"},
        {"", "Invalid palette color: "},
        {"#gg0000", "Invalid palette color: #gg0000"},
        {"\xd9\xa0\xd9\xa1\xd9\xa2", "Invalid palette color: \xd9\xa0\xd9\xa1\xd9\xa2"},  // 6 bytes, not digits
    };
    for (const auto& c : cases) {
        Result<Rgb> color = parse_hex_color(c.entry);
        // Either the colour text or the error message is compared, so one expected column serves
        // both outcomes.
        EXPECT_EQ(color ? color_text(*color) : color.error().message, c.result) << c.entry;
    }
}

// Each channel goes to the nearest multiple of the step, with halves going up and 255 as the cap.
// With step 24, 11/24 ≈ 0.46 gives 0, 12/24 = 0.5 gives 24 and 251/24 ≈ 10.46 gives 240. Steps 0
// and 1 leave the colour as it is. With step 255, 127 falls to 0 and 128 rises to 255.
TEST(ColorGroups, QuantizesEachChannelToTheNearestStep) {
    const struct {
        std::uint8_t quantize;
        Rgb in, out;
    } cases[] = {
        {24, {11, 12, 251}, {0, 24, 240}},
        {24, {252, 36, 0}, {255, 48, 0}},  // 264 capped; 36 / 24 = 1.5 rounds away from zero
        {0, {1, 2, 3}, {1, 2, 3}},
        {1, {1, 2, 3}, {1, 2, 3}},
        {255, {127, 128, 255}, {0, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(quantize_color(c.in, c.quantize), c.out) << int(c.quantize);
}

// (10,0,0) lies 10 from both black and (20,0,0), so the first candidate wins. (11,0,0) is 9 from
// (20,0,0) and 11 from black. (9,9,9) is far nearer (10,10,10) than black.
TEST(ColorGroups, NearestColourPrefersTheEarliestOfEquallyNearOnes) {
    const std::vector<Rgb> candidates{{0, 0, 0}, {20, 0, 0}, {10, 10, 10}};
    EXPECT_EQ(nearest_color({10, 0, 0}, candidates), (Rgb{0, 0, 0}));
    EXPECT_EQ(nearest_color({11, 0, 0}, candidates), (Rgb{20, 0, 0}));
    EXPECT_EQ(nearest_color({9, 9, 9}, candidates), (Rgb{10, 10, 10}));
}

TEST(ColorGroups, GroupsByMode) {
    // 'h' and 'l' differ only in alpha, 16 against 15. The default alpha threshold keeps exactly
    // one of them visible: the exact case shows a single #0a0a0a cell.
    const std::map<char, Rgba> legend = {
        {'a', {0, 0, 0x18, 255}}, {'c', {0x18, 0, 0, 255}},  // equal counts: colour text breaks the tie
        {'n', {250, 250, 250, 255}}, {'h', {10, 10, 10, 16}}, {'l', {10, 10, 10, 15}},
    };
    // Ten cells are visible by default: three red, two green, and one each of b, a, c, n and h.
    // '.' is transparent and 'l' falls below the alpha threshold.
    const ImageCore image = image_from_rows({"rrrg", "gbac", "nhl."}, legend);
    // In palette mode the groups are ordered by count, most first, then by colour text. With the
    // default quantize, n (250) becomes #f0f0f0 and h (10) becomes black. a and c keep 0x18 = 24,
    // one whole step.
    const struct {
        const char* name;
        TraceOptionsCore options;
        std::string groups;
    } cases[] = {
        {"palette keeps the 8 most frequent", {}, "#ff0000:3 #00ff00:2 #000000:1 #000018:1 #0000ff:1 #180000:1 #f0f0f0:1"},
        {"exact", with([](auto& o) { o.mode = "exact"; o.quantize = 1; }),
         "#ff0000:3 #00ff00:2 #000018:1 #0000ff:1 #0a0a0a:1 #180000:1 #fafafa:1"},
        {"alpha: one group in the most frequent colour", with([](auto& o) { o.mode = "alpha"; }), "#ff0000:10"},
        {"palette of one colour equals alpha", with([](auto& o) { o.max_colors = 1; }), "#ff0000:10"},
        {"max_colors 2: ties go to the first kept colour",
         with([](auto& o) { o.max_colors = 2; }), "#ff0000:8 #00ff00:2"},
        {"quantize 24 merges 0a0a0a into black",
         with([](auto& o) { o.mode = "exact"; }), "#ff0000:3 #00ff00:2 #000000:1 #000018:1 #0000ff:1 #180000:1 #f0f0f0:1"},
        {"alpha threshold 0 makes every pixel visible",
         with([](auto& o) { o.mode = "exact"; o.quantize = 1; o.alpha_threshold = 0; }),
         "#ff0000:3 #00ff00:2 #0a0a0a:2 #000000:1 #000018:1 #0000ff:1 #180000:1 #fafafa:1"},
        {"alpha threshold 255: only opaque pixels",
         with([](auto& o) { o.mode = "exact"; o.quantize = 1; o.alpha_threshold = 255; }),
         "#ff0000:3 #00ff00:2 #000018:1 #0000ff:1 #180000:1 #fafafa:1"},
        {"drop_white, threshold inclusive",
         with([](auto& o) { o.mode = "exact"; o.quantize = 1; o.drop_white = true; o.white_threshold = 250; }),
         "#ff0000:3 #00ff00:2 #000018:1 #0000ff:1 #0a0a0a:1 #180000:1"},
        {"palette option: nearest raw colour, duplicates one group, mode not read",
         with([](auto& o) { o.mode = "bogus"; o.palette = {"#FF0000", "#ff0000", "000000", "#00ff00"}; }),
         "#000000:4 #ff0000:4 #00ff00:2"},
        {"mode is case-sensitive", with([](auto& o) { o.mode = "Palette"; }), "--mode must be palette, alpha, or exact"},
        {"first bad palette entry", with([](auto& o) { o.palette = {"#000000", "#0f0", "zz"}; }),
         "Invalid palette color: #0f0"},
    };
    // With max_colors 2, blue and black lie as far from red as from green, so red, kept first,
    // takes them: 3 + 5 = 8. With the palette option, b, a, c and h are nearest black. n
    // (250,250,250) is about 353.6 from both red and green, so the earlier red takes it. That
    // gives black 4, red 4 and green 2, and the equal counts are ordered by colour text.
    for (const auto& c : cases) EXPECT_EQ(describe(image, c.options), c.groups) << c.name;
}

// The visibility check comes before the mode and palette are read, so a transparent image with a
// bad palette or mode still reports no visible pixels. Width or height 0 with no pixels gives the
// same message, not a size mismatch. With white threshold 0, even the lone 'k' cell is dropped as
// white.
TEST(ColorGroups, NoVisiblePixelWinsOverEveryOtherFault) {
    const ImageCore clear = image_from_rows({"..", ".."});
    const ImageCore white = image_from_rows({"ww"}, {{'w', {255, 255, 255, 255}}});
    const struct {
        const char* name;
        ImageCore image;
        TraceOptionsCore options;
    } cases[] = {
        {"transparent, bad palette", clear, with([](auto& o) { o.palette = {"bad"}; })},
        {"transparent, bad mode", clear, with([](auto& o) { o.mode = "nope"; })},
        {"white dropped", white, with([](auto& o) { o.drop_white = true; })},
        {"white threshold 0 drops any colour", image_from_rows({"k"}),
         with([](auto& o) { o.drop_white = true; o.white_threshold = 0; })},
        {"width 0", ImageCore{0, 5, {}}, {}},
        {"height 0", ImageCore{5, 0, {}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(c.image, c.options), "No visible pixels found") << c.name;
}

// There are two pixels plus one surplus. Only width × height = 2 are read, and the equal counts
// come out by colour text, green before red. After resizing to 3 × 2, the three pixels fall short
// of six and are refused.
TEST(ColorGroups, ReadsOnlyWidthTimesHeightPixelsAndRefusesShortLists) {
    ImageCore image = image_from_rows({"rg"});
    image.pixels.push_back(kBlue);  // surplus: never read
    EXPECT_EQ(describe(image, {}), "#00ff00:1 #ff0000:1");
    image.width = 3;
    image.height = 2;
    EXPECT_EQ(describe(image, {}), "Image has 3 pixels but width x height is 3 x 2");
    // 2^32 × 2^32 is far past the 2^28 pixel limit, and the product 2^64 does not fit in 64 bits.
    // The message reports the size, not the pixel count mismatch.
    image.width = image.height = std::uint64_t{1} << 32;
    EXPECT_EQ(describe(image, {}),
              "Image of 4294967296 x 4294967296 pixels is too large to trace (at most 268435456 pixels)");
}

}  // namespace
}  // namespace krelo::trace
