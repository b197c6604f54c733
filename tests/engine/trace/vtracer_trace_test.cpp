// The VTracer road from a PNG file: the mapped trace, and the reader's
// message for every file it refuses.
#include "trace/vtracer_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "trace_test_support.h"

namespace krelo::trace {
namespace {

using namespace testing;

class VTracerTrace : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("krelo-vtracer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& content) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(VTracerTrace, TracesWithTheMappedOptions) {
    // 2x2 greyscale: three black cells and one grey; the default maps to
    // palette mode, 16 colours, quantize 4, min area 4 (filter_speckle).
    const std::string path = file("a.png", png_file(ihdr(2, 2, 8, 0), std::string_view("\x00\x00\x00\x00\x00\x80", 6)));
    Result<std::string> svg = trace_png_vtracer(path, default_vtracer_options());
    ASSERT_FALSE(svg);
    EXPECT_EQ(svg.error().message, "No traceable components survived --min-area");
    VTracerOptionsCore options;
    options.color_mode = "binary";  // one group of all four cells
    svg = trace_png_vtracer(path, options);
    ASSERT_TRUE(svg) << svg.error().message;
    EXPECT_EQ(*svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 2\">\n"
                    "  <path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M0 0 L2 0 L2 2 L0 2 Z\"/>\n</svg>");
}

TEST_F(VTracerTrace, RefusedFilesFailWithTheReadersMessage) {
    // Files that carry the PNG signature fail like any other: no document
    // stands in for an image that was never read.
    const std::string raw("\x00\x01\x02\x00\x03\x04", 6);
    const struct {
        const char* name;
        std::string content;
        const char* message;
    } cases[] = {
        {"16-bit", png_file(ihdr(2, 2, 16, 0), raw), "Only 8-bit PNG files are supported"},
        {"4-bit", png_file(ihdr(2, 2, 4, 0), raw), "Only 8-bit PNG files are supported"},
        {"interlaced", png_file(ihdr(2, 2, 8, 0, 1), raw), "Only non-interlaced standard PNG files are supported"},
        {"signature only", kSignature, "PNG is missing IHDR"},
        {"damaged data", kSignature + ihdr(2, 2, 8, 0) + chunk("IDAT", "junk"), "Could not decompress PNG image data"},
        {"seven bytes", kSignature.substr(0, 7), "Input is not a PNG file"},
        {"text", "hello, world", "Input is not a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::string> svg = trace_png_vtracer(file("f.png", c.content), default_vtracer_options());
        ASSERT_FALSE(svg) << *svg;
        EXPECT_EQ(svg.error().message, c.message);
    }
    Result<std::string> missing = trace_png_vtracer((dir_ / "missing.png").string(), default_vtracer_options());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory");
}

}  // namespace
}  // namespace krelo::trace
