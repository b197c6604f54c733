#include "cli/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace krelo::cli {
namespace {

// FNV-1a, to pin every byte of a text without repeating it here.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// True when `line` stands in `text` as a whole line.
bool has_whole_line(std::string_view text, std::string_view line) {
    for (std::size_t at = text.find(line); at != std::string_view::npos; at = text.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n')) return true;
    }
    return false;
}

TEST(HelpTexts, EveryTextIsPinnedByteForByte) {
    struct Case {
        const char* name;
        std::string_view text;
        std::size_t bytes;
        std::size_t lines;
        std::uint64_t hash;
        std::string_view last_line;
    } cases[] = {
        {"kMain", help::kMain, 831, 22, 0x31e6d0f53fea4dbfull,
         "Use `krelo <command> --help` for command-specific options."},
        {"kPath", help::kPath, 1419, 37, 0xa77888b0828306a3ull,
         "  krelo p -i icon.svg -o edited.svg --select 0,2 --op translate:2,-1"},
        {"kOpt", help::kOpt, 803, 27, 0x413c454d82c3ad57ull,
         "  krelo o -i icon.svg --krelo-disable cleanupIds"},
        {"kPlugins", help::kPlugins, 104, 8, 0x6d3c6241560b1a65ull,
         "  krelo plugins"},
        {"kTrace", help::kTrace, 681, 25, 0x886d4b79a28eab14ull,
         "  krelo trace -i icon.png -o traced.svg --mode palette --max-colors 8 --min-area 8"},
        {"kTrace2", help::kTrace2, 705, 24, 0xcbac3e6e8e8fcf94ull,
         "  krelo trace2 -i icon.png -o traced.svg --curve-mode spline --filter-speckle 4"},
        {"kCenter", help::kCenter, 917, 32, 0xe814c657452f9a3cull,
         "  krelo center -i outline.svg -o stroke.svg --svg-paths all --mode all --bridge-gap 12"},
        {"kInfo", help::kInfo, 339, 13, 0x2b16ef56cf264bcbull,
         "  krelo info -i icon.svg --compact"},
        {"kValidate", help::kValidate, 477, 14, 0xd05652fe30544aa3ull,
         "  krelo validate -i icon.svg --strict --json"},
        {"kValidateAlias", help::kValidateAlias, 138, 4, 0x1f3bf4f0dafcf034ull,
         "Alias for `krelo validate`. Use `krelo validate --help` for full options."},
        {"kMeasure", help::kMeasure, 643, 18, 0xb04ab6274b582950ull,
         "  krelo measure --path \"M0 0H10V10\" --at 12 --decimals 3"},
        {"kSanitize", help::kSanitize, 462, 17, 0x4382eb0579e6d89cull,
         "  krelo sanitize -i unsafe.svg -o safe.svg --remove-external-refs"},
        {"kViewbox", help::kViewbox, 488, 19, 0x688b9e8d2f261601ull,
         "  krelo viewbox -i icon.svg --fit-content --padding 1 --remove-dimensions"},
        {"kConvert", help::kConvert, 506, 20, 0x4fb1ea47e44f5005ull,
         "  krelo convert -i drawing.svg -o plain.svg --all --precision 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.size(), c.bytes);
        EXPECT_EQ(std::count(c.text.begin(), c.text.end(), '\n') + 1, static_cast<std::ptrdiff_t>(c.lines));
        EXPECT_EQ(fnv1a(c.text), c.hash);
        ASSERT_FALSE(c.text.empty());
        EXPECT_NE(c.text.back(), '\n');
        EXPECT_TRUE(c.text.ends_with(c.last_line));
        EXPECT_EQ(c.text[c.text.size() - c.last_line.size() - 1], '\n');
        EXPECT_EQ(c.text.find('\r'), std::string_view::npos);
        EXPECT_EQ(c.text.find('\t'), std::string_view::npos);
        if (c.text != help::kMain) {
            EXPECT_TRUE(c.text.starts_with("Usage:\n"));
        }
    }
}

TEST(HelpTexts, MainTextListsAllTwelveCommands) {
    EXPECT_TRUE(help::kMain.starts_with("krelo 0.4.0\n\nUsage:\n  krelo <command> [options]\n"));
    for (std::string_view line : {
        "  path, p          Edit raw path data or SVG path attributes.",
        "  opt, o           Optimize SVG documents.",
        "  trace, t         Trace PNG images into filled SVG paths.",
        "  trace2, t2       Trace PNG images with VTracer-compatible options.",
        "  center, c        Reconstruct approximate centerline strokes.",
        "  info, i          Inspect SVG metadata as JSON.",
        "  validate, v      Validate SVG XML and structure.",
        "  measure, m       Measure path and SVG geometry.",
        "  sanitize, s      Remove unsafe SVG content.",
        "  viewbox, b       Edit viewBox, width, and height metadata.",
        "  convert, x       Convert shapes, transforms, styles, and editor markup.",
        "  plugins, l       List optimizer plugins.",
         }) {
        EXPECT_TRUE(has_whole_line(help::kMain, line)) << line;
    }
}

TEST(HelpTexts, VersionText) { EXPECT_EQ(help::kVersion, "krelo 0.4.0"); }

}  // namespace
}  // namespace krelo::cli
