// The trace and trace2 commands: option words and their rules, the order of
// the checks (words, --input, values, file) and the output step.
#include <gtest/gtest.h>

#include <string>

#include "../trace/trace_test_support.h"
#include "cli_test_support.h"

namespace krelo::cli::testing_support {
namespace {

namespace png = krelo::trace::testing;

// 3 x 2 RGBA: a red 2 x 2 block and a transparent column.
std::string red_block_png() {
    // Each row is a zero filter byte followed by three 4-byte pixels: two opaque red ones and one
    // all-zero, fully transparent one, 13 bytes per row.
    std::string raw;
    for (int row = 0; row < 2; ++row) {
        raw += '\0';
        raw += std::string("\xff\x00\x00\xff\xff\x00\x00\xff", 8);
        raw += std::string(4, '\0');
    }
    return png::png_file(png::ihdr(3, 2, 8, 6), raw);
}

// The 2 x 2 red block becomes one closed square and the transparent column adds no path. The
// viewBox still covers the whole 3 x 2 image.
constexpr std::string_view kRedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3 2\">\n"
    "  <path fill=\"#ff0000\" fill-rule=\"evenodd\" d=\"M0 0 L2 0 L2 2 L0 2 Z\"/>\n</svg>";

class TraceCommands : public ScratchDir {
  protected:
    // The base SetUp runs first, so path() points into the scratch directory before the files are
    // written. The second image is 1 x 1 with a header marked interlaced, and it exists only to
    // trigger the refusal.
    void SetUp() override {
        ScratchDir::SetUp();
        png_ = path("a.png");
        write_file(png_, red_block_png());
        interlaced_ = path("interlaced.png");
        write_file(interlaced_, png::png_file(png::ihdr(1, 1, 8, 0, 1), std::string(2, '\0')));
    }
    std::string png_, interlaced_;
};

TEST_F(TraceCommands, Trace) {
    const std::string missing = path("missing.png");
    // Repeating a flag is harmless, and an empty --title still writes a title element. At --scale
    // 0.5 with no decimals, the 3 x 2 viewBox becomes 1.5 x 1, written "0 0 2 1", and the square
    // shrinks to side 1. --components-json reports the block with an area of 4, so --min-area 5
    // leaves nothing. Option names trace does not take, such as --color-mode, fail while reading.
    // With a missing file the read fails before --mode is checked, so "bogus" is never reported.
    const RunCase cases[] = {
        {{"trace", "-i", png_}, 0, kRedSvg, ""},
        {{"t", "--input", png_, "--drop-white", "--drop-white", "--alpha-threshold", "255"}, 0, kRedSvg, ""},
        {{"trace", "-i", png_, "--title", ""}, 0,
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3 2\">\n  <title></title>\n"
         "  <path fill=\"#ff0000\" fill-rule=\"evenodd\" d=\"M0 0 L2 0 L2 2 L0 2 Z\"/>\n</svg>",
         ""},
        {{"trace", "-i", png_, "--scale", "0.5", "--decimals", "0", "--mode", "exact", "--curve-mode", "exact"}, 0,
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 1\">\n"
         "  <path fill=\"#ff0000\" fill-rule=\"evenodd\" d=\"M0 0 L1 0 L1 1 L0 1 Z\"/>\n</svg>",
         ""},
        // A comma list: pieces trimmed, empty ones dropped; a later --palette replaces the list.
        {{"trace", "-i", png_, "--palette", "#00ff00,", "--palette", "#ff0000, 00ff00,,"}, 0, kRedSvg, ""},
        {{"trace", "-i", png_, "--palette", "#0f0"}, 1, "", "Invalid palette color: #0f0"},
        {{"trace", "-i", png_, "--components-json", "--min-area", "5"}, 1, "",
         "No traceable components survived --min-area"},
        {{"trace", "-i", png_, "--components-json"}, 0,
         R"({"components":[{"area":4,"bbox":{"height":2.0,"width":2.0,"x":0.0,"y":0.0},"color":"#ff0000",)"
         R"("d":"M0 0 L2 0 L2 2 L0 2 Z","pixel_bbox":{"height":2,"width":2,"x":0,"y":0}}],)"
         R"("height":2.0,"viewBox":"0 0 3 2","width":3.0})",
         ""},
        {{"trace", "-i", png_, "--curve-mode", "spline", "--components-json"}, 1, "",
         "--curve-mode must be pixel or exact for krelo trace components"},
        {{"trace", "-i", png_, "--curve-mode", "spline", "--max-colors", "0"}, 1, "",
         "--curve-mode must be pixel or exact for krelo trace; use krelo trace2 for fitted tracing"},
        {{"trace", "-i", png_, "--max-colors", "0"}, 1, "", "--max-colors must be at least 1"},
        {{"trace", "-i", png_, "--scale", "0"}, 1, "", "--scale must be greater than zero"},
        {{"trace", "-i", png_, "--scale", "nan"}, 1, "", "--scale must be a finite number"},
        {{"trace", "-i", png_, "--scale", "-inf"}, 1, "", "--scale must be a finite number"},
        {{"trace", "-i", png_, "--scale", "inf"}, 1, "", "--scale must be a finite number"},
        {{"trace", "-i", png_, "--scale", "1e-308"}, 1, "", "--scale is too small for a 3 x 2 image: coordinates vanish"},
        {{"trace", "-i", png_, "--scale", "1e-308", "--components-json"}, 1, "",
         "--scale is too small for a 3 x 2 image: coordinates vanish"},
        // Half a pixel's worth still shows at one decimal: 2 x 0.03 is 0.06, written 0.1.
        {{"trace", "-i", png_, "--scale", "0.03", "--decimals", "0"}, 1, "",
         "--scale is too small for a 3 x 2 image: coordinates vanish"},
        {{"trace", "-i", png_, "--scale", "1e308"}, 1, "", "--scale is too large for a 3 x 2 image: coordinates overflow"},
        {{"trace", "-i", png_, "--scale", "1e308", "--components-json"}, 1, "",
         "--scale is too large for a 3 x 2 image: coordinates overflow"},
        {{"trace", "-i", png_, "--mode", "Palette"}, 1, "", "--mode must be palette, alpha, or exact"},
        // Value rules while reading, before --input and the file.
        {{"trace", "--quantize", "256", "-i", missing}, 1, "", "--quantize must be an integer"},
        {{"trace", "--white-threshold", "-1"}, 1, "", "--white-threshold must be an integer"},
        {{"trace", "--alpha-threshold", "x"}, 1, "", "--alpha-threshold must be an integer"},
        {{"trace", "--max-colors", "1.0"}, 1, "", "--max-colors must be an integer"},
        {{"trace", "--min-area", ""}, 1, "", "--min-area must be an integer"},
        {{"trace", "--scale", "1,5"}, 1, "", "--scale must be a number"},
        {{"trace", "--decimals", "+"}, 1, "", "--decimals must be an integer"},
        {{"trace", "--decimals", "65536"}, 1, "", "--decimals must be at most 65535"},
        {{"trace", "--title"}, 1, "", "--title requires a value"},
        {{"trace", "-i"}, 1, "", "--input requires a value"},
        {{"trace", "--input=a.png"}, 1, "", "unknown option --input=a.png"},
        {{"trace", "--color-mode", "color"}, 1, "", "unknown option --color-mode"},
        {{"trace", "--mode", "exact"}, 1, "", "--input is required"},
        {{"trace", "-i", missing, "--mode", "bogus"}, 1, "", "No such file or directory"},
        {{"trace", "-i", interlaced_}, 1, "", "Only non-interlaced standard PNG files are supported"},
    };
    for (const RunCase& c : cases) expect_run(c);
}

TEST_F(TraceCommands, Trace2) {
    const std::string missing = path("missing.png");
    const std::string text = path("text.png");
    write_file(text, "not a png");
    // trace2 has its own option words and refuses trace's --mode. --filter-speckle 5 fails with
    // the same message as trace, naming --min-area. Unlike trace, its value checks run after
    // --input and before the file read, so a bad --color-mode is reported even for a missing file.
    // "nan" passes the reading and is refused only at the options JSON step, with that step's
    // message.
    const RunCase cases[] = {
        {{"trace2", "-i", png_}, 0, kRedSvg, ""},
        {{"t2", "-i", png_, "--clustering", "cutout", "--curve-mode", "polygon", "--segment-length", "0.001",
          "--gradient-step", "0", "--corner-threshold", "7", "--max-iterations", "1", "--splice-threshold", "2"},
         0, kRedSvg, ""},
        {{"trace2", "-i", png_, "--color-mode", "binary", "--color-precision", "1", "--path-precision", "0"}, 0,
         kRedSvg, ""},
        {{"trace2", "-i", png_, "--filter-speckle", "5"}, 1, "", "No traceable components survived --min-area"},
        {{"trace2", "-i", interlaced_}, 1, "", "Only non-interlaced standard PNG files are supported"},
        {{"trace2", "-i", text}, 1, "", "Input is not a PNG file"},
        {{"trace2", "-i", missing}, 1, "", "No such file or directory"},
        // Checks after --input, before the file, first failure only.
        {{"trace2", "-i", missing, "--color-mode", "gray"}, 1, "", "--color-mode must be color or binary"},
        {{"trace2", "--color-mode", "gray"}, 1, "", "--input is required"},
        {{"trace2", "-i", png_, "--hierarchical", "x", "--color-precision", "9"}, 1, "",
         "--hierarchical must be stacked or cutout"},
        {{"trace2", "-i", png_, "--curve-mode", "exact"}, 1, "", "--curve-mode must be pixel, polygon, or spline"},
        {{"trace2", "-i", png_, "--color-precision", "0"}, 1, "", "--color-precision must be between 1 and 8"},
        {{"trace2", "-i", png_, "--color-precision", "-1"}, 1, "", "--color-precision must be an integer"},
        {{"trace2", "-i", png_, "--segment-length", "0"}, 1, "", "--segment-length must be greater than zero"},
        {{"trace2", "-i", png_, "--segment-length", "nan"}, 1, "",
         "Invalid VTracer options JSON: invalid type: null, expected f64 at line 1 column 170"},
        {{"trace2", "-i", png_, "--path-precision", "65536"}, 1, "", "--path-precision must be at most 65535"},
        {{"trace2", "--clustering"}, 1, "", "--hierarchical requires a value"},
        {{"trace2", "--gradient-step", "1e3"}, 1, "", "--gradient-step must be an integer"},
        {{"trace2", "--mode", "exact"}, 1, "", "unknown option --mode"},
    };
    for (const RunCase& c : cases) expect_run(c);
}

TEST_F(TraceCommands, OutputGoesToTheFileWithALineFeed) {
    const std::string out = path("out.json");
    expect_run({{"trace", "-i", png_, "--components-json", "-o", out}, 0, "", ""});
    // The components JSON is written on one line, so its only line feed is the one added at the
    // end.
    const std::string written = read_file(out);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), '\n');
    EXPECT_EQ(written.find('\n'), written.size() - 1);
    const std::string svg = path("out.svg");
    expect_run({{"trace2", "-i", png_, "-o", svg}, 0, "", ""});
    EXPECT_EQ(read_file(svg), std::string(kRedSvg) + "\n");
    // A failed run writes nothing.
    expect_run({{"trace", "-i", png_, "--min-area", "9", "-o", path("none.svg")}, 1, "",
                "No traceable components survived --min-area"});
    EXPECT_FALSE(std::filesystem::exists(path("none.svg")));
    expect_run({{"trace2", "-i", interlaced_, "-o", path("none.svg")}, 1, "",
                "Only non-interlaced standard PNG files are supported"});
    expect_run({{"trace", "-i", png_, "--scale", "1e308", "--components-json", "-o", path("none.svg")}, 1, "",
                "--scale is too large for a 3 x 2 image: coordinates overflow"});
    // Checked once for both failures above, the refused PNG and the scale overflow in components
    // mode.
    EXPECT_FALSE(std::filesystem::exists(path("none.svg")));
    // A missing folder fails at the write step with the system message.
    expect_run({{"trace", "-i", png_, "-o", path("no/such/folder/out.svg")}, 1, "", "No such file or directory"});
}

}  // namespace
}  // namespace krelo::cli::testing_support
