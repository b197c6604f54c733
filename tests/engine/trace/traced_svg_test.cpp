// The traced SVG document and the components report: exact texts for small
// images, group and region order, the region filter, sizes and titles, and
// the order of the option checks.
#include "trace/traced_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "trace_test_support.h"

namespace krelo::trace {
namespace {

using namespace testing;

// Starts from the default options with min_area lowered to 1 so one-cell regions survive, then
// applies `change`. Because the lambda runs afterwards, it can raise min_area again, as the
// min_area 3 case does.
TraceOptionsCore with(auto change) {
    TraceOptionsCore options;
    options.min_area = 1;
    change(options);
    return options;
}

// Folds success and failure into one string, so a test compares either the document or "error: "
// plus the message with a single EXPECT_EQ.
std::string svg_of(const ImageCore& image, const TraceOptionsCore& options) {
    Result<std::string> svg = trace_image_to_svg(image, options);
    return svg ? *svg : "error: " + svg.error().message;
}

// Same folding as svg_of, for the components report.
std::string components_of(const ImageCore& image, const TraceOptionsCore& options) {
    Result<std::string> json = trace_components_json(image, options);
    return json ? *json : "error: " + json.error().message;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// The fixed text before the viewBox value. Tests append the expected viewBox and body to it, or
// cut the output at this length to read the viewBox alone.
constexpr std::string_view kOpen = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"";

TEST(TracedSvg, OnePixel) {
    const ImageCore image = image_from_rows({"k"});
    EXPECT_EQ(svg_of(image, with([](auto&) {})),
              std::string(kOpen) + "0 0 1 1\">\n  <path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M0 0 L1 0 L1 1 L0 1 Z\"/>\n</svg>");
    // Keys come in sorted order at every level. bbox holds coordinates written with decimals,
    // while pixel_bbox and area count whole cells.
    EXPECT_EQ(components_of(image, with([](auto&) {})),
              R"({"components":[{"area":1,"bbox":{"height":1.0,"width":1.0,"x":0.0,"y":0.0},"color":"#000000",)"
              R"("d":"M0 0 L1 0 L1 1 L0 1 Z","pixel_bbox":{"height":1,"width":1,"x":0,"y":0}}],)"
              R"("height":1.0,"viewBox":"0 0 1 1","width":1.0})");
    // The default min_area of 4 drops it.
    EXPECT_EQ(svg_of(image, TraceOptionsCore{}), "error: No traceable components survived --min-area");
    EXPECT_EQ(components_of(image, TraceOptionsCore{}), "error: No traceable components survived --min-area");
}

TEST(TracedSvg, GroupsRegionsTitleAndSize) {
    // Red: two regions (3 cells, then 1); green: 2 cells; blue: 2 cells.
    // Green and blue tie on size: #0000ff comes before #00ff00.
    const ImageCore image = image_from_rows({"rr.gg", "r..bb", "....r"});
    // Scale 2 doubles every coordinate, so the 5 x 3 grid gives viewBox "0 0 10 6". The title must
    // come out with &, <, > and the quote escaped.
    const TraceOptionsCore options = with([](auto& o) { o.mode = "exact"; o.scale = 2; o.title = "A&B <\"x\">"; });
    // Each colour is one path, and its regions are subpaths of one d. Red's three-cell corner
    // comes first, then its lone cell at column 4, row 2, which scale 2 turns into M8 4.
    EXPECT_EQ(svg_of(image, options),
              std::string(kOpen) +
                  "0 0 10 6\">\n"
                  "  <title>A&amp;B &lt;&quot;x&quot;&gt;</title>\n"
                  "  <path fill=\"#ff0000\" fill-rule=\"evenodd\" d=\"M0 0 L4 0 L4 2 L2 2 L2 4 L0 4 Z M8 4 L10 4 L10 6 L8 6 Z\"/>\n"
                  "  <path fill=\"#0000ff\" fill-rule=\"evenodd\" d=\"M6 2 L10 2 L10 4 L6 4 Z\"/>\n"
                  "  <path fill=\"#00ff00\" fill-rule=\"evenodd\" d=\"M6 0 L10 0 L10 2 L6 2 Z\"/>\n"
                  "</svg>");
    // The report lists each region on its own. area stays in cells, unscaled, while bbox is
    // scaled: the lone red cell at pixel (4,2) has bbox x 8, y 4.
    EXPECT_EQ(components_of(image, options),
              R"({"components":[)"
              R"({"area":3,"bbox":{"height":4.0,"width":4.0,"x":0.0,"y":0.0},"color":"#ff0000","d":"M0 0 L4 0 L4 2 L2 2 L2 4 L0 4 Z","pixel_bbox":{"height":2,"width":2,"x":0,"y":0}},)"
              R"({"area":1,"bbox":{"height":2.0,"width":2.0,"x":8.0,"y":4.0},"color":"#ff0000","d":"M8 4 L10 4 L10 6 L8 6 Z","pixel_bbox":{"height":1,"width":1,"x":4,"y":2}},)"
              R"({"area":2,"bbox":{"height":2.0,"width":4.0,"x":6.0,"y":2.0},"color":"#0000ff","d":"M6 2 L10 2 L10 4 L6 4 Z","pixel_bbox":{"height":1,"width":2,"x":3,"y":1}},)"
              R"({"area":2,"bbox":{"height":2.0,"width":4.0,"x":6.0,"y":0.0},"color":"#00ff00","d":"M6 0 L10 0 L10 2 L6 2 Z","pixel_bbox":{"height":1,"width":2,"x":3,"y":0}}],)"
              R"("height":6.0,"viewBox":"0 0 10 6","width":10.0})");
    // min_area 2 leaves red's single cell out; 3 leaves only red.
    EXPECT_EQ(svg_of(image, with([](auto& o) { o.mode = "exact"; o.min_area = 3; })),
              std::string(kOpen) + "0 0 5 3\">\n  <path fill=\"#ff0000\" fill-rule=\"evenodd\" d=\"M0 0 L2 0 L2 1 L1 1 L1 2 L0 2 Z\"/>\n</svg>");
}

TEST(TracedSvg, ComponentsOrderBySizeThenTopThenLeft) {
    // Discovery order: (0,0) 1 cell, (0,2) 2 cells, (2,0) 2 cells, (2,3) 1 cell, (3,1) 1 cell.
    const ImageCore image = image_from_rows({"k.k.", "..k.", "k..k", "k.k."});
    // Uses min_area 1, so the five one- and two-cell regions all survive.
    Result<std::string> json = trace_components_json(image, with([](auto&) {}));
    ASSERT_TRUE(json);
    std::vector<std::string> boxes;
    // Visits each "pixel_bbox" in order. Searching again from at + 1 moves past the current match.
    for (std::size_t at = json->find("pixel_bbox"); at != std::string::npos; at = json->find("pixel_bbox", at + 1)) {
        const std::size_t open = at + 13;  // past pixel_bbox":{
        // Keeps the text up to the first closing brace after the match, which ends this box.
        boxes.push_back(json->substr(open, json->find('}', at) - open));
    }
    // Two-cell regions come first, and of those the one starting on row 0 comes before the one
    // starting on row 2. One-cell regions follow by row, then column: (0,0), then y 2 x 3, then y
    // 3 x 2. The diagonal neighbours at (1,2) and (2,3) stay separate regions.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         R"("height":2,"width":1,"x":2,"y":0)", R"("height":2,"width":1,"x":0,"y":2)",
                         R"("height":1,"width":1,"x":0,"y":0)", R"("height":1,"width":1,"x":3,"y":2)",
                         R"("height":1,"width":1,"x":2,"y":3)"}));
}

TEST(TracedSvg, SizesAreWrittenWithTheDecimals) {
    ImageCore image = image_from_rows({"kkkkkkk", "kkkkkkk"});
    // 7 cells times 0.3 is 2.1 and 2 cells times 0.3 is 0.6, at one decimal. The 13 characters
    // cover "0 0 2.1 0.6" plus the closing quote and bracket.
    EXPECT_EQ(svg_of(image, with([](auto& o) { o.scale = 0.3; o.decimals = 1; })).substr(0, kOpen.size() + 13),
              std::string(kOpen) + "0 0 2.1 0.6\">");
    // The first 68 characters reach just past the first bbox's x key. area stays 14 cells whatever
    // the scale.
    EXPECT_EQ(components_of(image, with([](auto& o) { o.scale = 0.3; o.decimals = 1; })).substr(0, 68),
              R"({"components":[{"area":14,"bbox":{"height":0.6,"width":2.1,"x":0.0,")");
    // An empty title still writes an empty title element ahead of the first path.
    EXPECT_NE(svg_of(image, with([](auto& o) { o.title = ""; })).find("<title></title>\n  <path"), std::string::npos);
}

TEST(TracedSvg, OptionChecksInOrder) {
    const ImageCore image = image_from_rows({"k"});
    const ImageCore clear = image_from_rows({"."});
    // Each case names the check that must fire first. An empty components_error means the report
    // fails with the same message as the document. Several cases break two options at once, so
    // only the earlier check's message may appear.
    const struct {
        const char* name;
        ImageCore image;
        TraceOptionsCore options;
        std::string svg_error, components_error;
    } cases[] = {
        {"curve mode first", clear, with([](auto& o) { o.curve_mode = "Pixel"; o.max_colors = 0; }),
         "--curve-mode must be pixel or exact for krelo trace; use krelo trace2 for fitted tracing",
         "--curve-mode must be pixel or exact for krelo trace components"},
        {"max colors", clear, with([](auto& o) { o.max_colors = 0; o.scale = 0; }), "--max-colors must be at least 1", ""},
        {"zero scale", clear, with([](auto& o) { o.scale = 0; }), "--scale must be greater than zero", ""},
        {"negative scale", image, with([](auto& o) { o.scale = -1; }), "--scale must be greater than zero", ""},
        {"NaN scale", image, with([](auto& o) { o.scale = nan; }), "--scale must be a finite number", ""},
        {"infinite scale", image, with([](auto& o) { o.scale = inf; }), "--scale must be a finite number", ""},
        {"finiteness before the sign", image, with([](auto& o) { o.scale = -inf; }), "--scale must be a finite number",
         ""},
        // Two cells times 1e308 is past the largest double.
        {"scale overflowing the coordinates", image_from_rows({"kk"}),
         with([](auto& o) { o.scale = 1e308; o.decimals = 65536; }),
         "--scale is too large for a 2 x 1 image: coordinates overflow", ""},
        {"overflow before the pixels", image_from_rows({"..", ".."}), with([](auto& o) { o.scale = 1e308; }),
         "--scale is too large for a 2 x 2 image: coordinates overflow", ""},
        {"decimals past the writer", clear, with([](auto& o) { o.decimals = 65536; }), "--decimals must be at most 65535", ""},
        // A side of 1 times 1e-308 is written as 0: the drawing would vanish.
        {"scale vanishing the coordinates", image_from_rows({"kk"}), with([](auto& o) { o.scale = 1e-308; }),
         "--scale is too small for a 2 x 1 image: coordinates vanish", ""},
        {"vanishing at the decimals", image_from_rows({"kk"}), with([](auto& o) { o.scale = 0.0004; }),
         "--scale is too small for a 2 x 1 image: coordinates vanish", ""},
        {"a title XML cannot hold", clear, with([](auto& o) { o.title = "a\x01"; }),
         "--title holds a character that XML cannot hold", ""},
        {"then the pixels", clear, with([](auto& o) { o.mode = "bad"; }), "No visible pixels found", ""},
        {"then the mode", image, with([](auto& o) { o.mode = "bad"; }), "--mode must be palette, alpha, or exact", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(svg_of(c.image, c.options), "error: " + c.svg_error);
        // The report's curve-mode message differs from the document's. Every other check gives the
        // same text on both paths.
        EXPECT_EQ(components_of(c.image, c.options),
                  "error: " + (c.components_error.empty() ? c.svg_error : c.components_error));
    }
    // The largest scale whose coordinates stay finite traces.
    const double largest = std::numeric_limits<double>::max();
    // The largest double as scale on a 1 x 1 image still traces. With 0 decimals only the start of
    // the viewBox is compared, up to the first digit of the huge width.
    EXPECT_EQ(svg_of(image, with([&](auto& o) { o.scale = largest; o.decimals = 0; })).substr(kOpen.size(), 5),
              "0 0 1");
    // No "inf" anywhere in the text means no written coordinate overflowed.
    EXPECT_EQ(components_of(image, with([&](auto& o) { o.scale = largest; })).find("inf"), std::string::npos);
    // Two cells at half the largest double reach at most the largest double, so the height stays
    // finite.
    EXPECT_EQ(svg_of(image_from_rows({"k", "k"}), with([&](auto& o) { o.scale = largest / 2; })).find("inf"),
              std::string::npos);
    // "exact" is the other accepted curve mode; decimals 65535 is accepted.
    EXPECT_EQ(svg_of(image, with([](auto& o) { o.curve_mode = "exact"; o.decimals = 65535; })),
              svg_of(image, with([](auto&) {})));
}

// Keeps every piece handed over; fails at piece number `fail_at` when set.
class PieceRecorder final : public TextSink {
  public:
    // SIZE_MAX is never reached by the piece count, so a default recorder never fails.
    explicit PieceRecorder(std::size_t fail_at = SIZE_MAX) : fail_at_(fail_at) {}
    Result<void> write(std::string_view piece) override {
        // The piece is stored before the failure check. With fail_at 1 the refused piece is still
        // recorded, leaving exactly one.
        pieces.emplace_back(piece);
        if (pieces.size() == fail_at_) return fail("disk full");
        return {};
    }
    std::string joined() const {
        std::string all;
        for (const std::string& piece : pieces) all += piece;
        return all;
    }
    // Public so tests can read each piece and count them.
    std::vector<std::string> pieces;

  private:
    std::size_t fail_at_;
};

// One-cell checkerboard of two colours: every cell is a region of its own.
ImageCore checkerboard(std::uint64_t width, std::uint64_t height) {
    ImageCore image;
    image.width = width;
    image.height = height;
    // Reserves width × height pixels up front. The 2049 x 2048 image needs over four million.
    image.pixels.reserve(width * height);
    for (std::uint64_t r = 0; r < height; ++r) {
        // (r + c) % 2 alternates along every row and column, so no two side-by-side cells share a
        // colour.
        for (std::uint64_t c = 0; c < width; ++c) image.pixels.push_back((r + c) % 2 ? kRed : kBlack);
    }
    return image;
}

TEST(TracedSvg, PiecesJoinIntoTheWholeText) {
    // 65536 regions: a few megabytes of document and of report.
    const ImageCore image = checkerboard(256, 256);
    const TraceOptionsCore options = with([](auto&) {});
    // Runs the streaming form into a recorder. It requires more than one piece, each piece but the
    // last at least kPieceSize long, and the joined pieces equal to the string form's text.
    const auto check = [&](auto whole, auto pieces) {
        PieceRecorder sink;
        ASSERT_TRUE(pieces(sink));
        ASSERT_GT(sink.pieces.size(), 1u);
        // Only the last piece may be shorter than kPieceSize.
        for (std::size_t i = 0; i + 1 < sink.pieces.size(); ++i) EXPECT_GE(sink.pieces[i].size(), TextSink::kPieceSize);
        EXPECT_EQ(sink.joined(), whole());
    };
    check([&] { return svg_of(image, options); },
          [&](TextSink& sink) { return trace_image_to_svg(image, options, sink); });
    check([&] { return components_of(image, options); },
          [&](TextSink& sink) { return trace_components_json(image, options, sink); });
    // A short text comes in one piece.
    PieceRecorder one;
    ASSERT_TRUE(trace_image_to_svg(image_from_rows({"k"}), options, one));
    // A document shorter than kPieceSize arrives as one piece equal to the whole text.
    EXPECT_EQ(one.pieces, std::vector<std::string>{svg_of(image_from_rows({"k"}), options)});
}

TEST(TracedSvg, SinkFailureStopsTheTraceAndAFailingTraceWritesNothing) {
    const ImageCore image = checkerboard(256, 256);
    // Refuses the very first piece handed over.
    PieceRecorder refusing(1);
    Result<void> traced = trace_components_json(image, with([](auto&) {}), refusing);
    ASSERT_FALSE(traced);
    EXPECT_EQ(traced.error().message, "disk full");
    // After the refused write, nothing more is handed over.
    EXPECT_EQ(refusing.pieces.size(), 1u);
    // Every check runs before the first piece.
    PieceRecorder untouched;
    // min_area 2 drops every one-cell region of the checkerboard and fails. The next call fails on
    // the overflowing scale. Neither writes a piece.
    EXPECT_FALSE(trace_image_to_svg(image, with([](auto& o) { o.min_area = 2; }), untouched));
    EXPECT_FALSE(trace_components_json(image, with([](auto& o) { o.scale = 1e308; }), untouched));
    EXPECT_TRUE(untouched.pieces.empty());
}

TEST(TracedSvg, RegionCountIsBounded) {
    // 2049 x 2048 one-cell regions: 2048 more than the bound. Refused before
    // anything is written.
    const ImageCore image = checkerboard(2049, 2048);
    PieceRecorder untouched;
    Result<void> traced = trace_image_to_svg(image, with([](auto&) {}), untouched);
    ASSERT_FALSE(traced);
    // 2049 × 2048 is 4196352, and the bound 4194304 is 2048 × 2048, so the count is 2048 over.
    EXPECT_EQ(traced.error().message, "Too many regions to trace: 4196352 (at most 4194304); raise --min-area");
    EXPECT_TRUE(untouched.pieces.empty());
    // Only the regions that min_area keeps count.
    EXPECT_EQ(svg_of(image, with([](auto& o) { o.min_area = 2; })),
              "error: No traceable components survived --min-area");
}

TEST(TracedSvg, ComponentCountIsBounded) {
    // The report's own, lower bound: 513 x 512 one-cell regions are 512 too
    // many to report, while the document takes them.
    const ImageCore image = checkerboard(513, 512);
    // 513 × 512 is 262656, and the report's bound 262144 is 512 × 512.
    const std::string message = "Too many components to report: 262656 (at most 262144); raise --min-area";
    PieceRecorder untouched;
    Result<void> traced = trace_components_json(image, with([](auto&) {}), untouched);
    ASSERT_FALSE(traced);
    EXPECT_EQ(traced.error().message, message);
    EXPECT_TRUE(untouched.pieces.empty());
    // The string-returning form fails with the same message.
    EXPECT_EQ(trace_components_json(image, with([](auto&) {})).error().message, message);
    // The same regions stay under the document's higher bound of 4194304, so the document traces.
    EXPECT_TRUE(trace_image_to_svg(image, with([](auto&) {})).has_value());
    // Exactly at the bound the report is written.
    EXPECT_TRUE(trace_components_json(checkerboard(512, 512), with([](auto&) {})).has_value());
}

}  // namespace
}  // namespace krelo::trace
