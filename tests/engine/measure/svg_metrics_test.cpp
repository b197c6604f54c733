// Document metrics: the walk under transforms, warnings, totals, failure
// objects; and fitting the viewBox to the measured content.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "json/json_writer.h"
#include "measure/fit_viewbox.h"
#include "measure/svg_metrics.h"

namespace krelo::measure {
namespace {

// Tests for two entry points: svg_metrics, which walks a document and returns a JSON report of
// every path's data, length and box with totals and warnings, and fit_viewbox_to_content, which
// sets the root viewBox to the drawn content plus padding. Small helpers reduce results to strings
// so that each test compares exact text. report and member write JSON compactly. paths_of pulls
// out the per-path array. fit folds a failure into "error: " text, and viewbox_of cuts out the
// fitted attribute. Every svg_metrics call passes the same 0.01 third argument, and the two file
// tests clean up the temporary paths they create.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The whole report as compact JSON, so a test pins key order and number formatting at once; the
// expected strings list keys in sorted order.
std::string report(std::string_view svg, Decimals decimals = std::nullopt) {
    return json::write_compact(svg_metrics(svg, decimals, 0.01));
}

// The per-path objects of the report of `svg`.
json::Array paths_of(std::string_view svg, Decimals decimals = std::nullopt) {
    // Gives an empty array when the report has no "paths" array, as in a failure object, so
    // callers check the size with ASSERT before indexing.
    const json::Value value = svg_metrics(svg, decimals, 0.01);
    const json::Value* paths = value.find("paths");
    return paths && paths->is_array() ? paths->as_array() : json::Array{};
}

// Strings come back quoted ("\"rect\"") and numbers as JSON text such as "20.0"; a missing key
// gives "<missing>", which no expected JSON text equals.
std::string member(const json::Value& object, std::string_view key) {
    const json::Value* value = object.find(key);
    return value ? json::write_compact(*value) : "<missing>";
}

// An empty root gives a null box, zero length and empty lists; markup whose <g> is never closed
// gives an object of exactly two members, source and error.
TEST(SvgMetrics, EmptyDocumentAndParseFailure) {
    EXPECT_EQ(report("<svg/>"),
              R"({"bbox":null,"length":0.0,"path_count":0,"paths":[],"source":null,"warnings":[]})");
    const json::Value failure = svg_metrics("<svg><g></svg>", std::nullopt, 0.01);
    ASSERT_TRUE(failure.is_object());
    EXPECT_EQ(failure.as_object().size(), 2u);
    EXPECT_EQ(member(failure, "source"), "null");
    // The streamed text prints the whole message when the prefix check fails.
    EXPECT_TRUE(failure.find("error")->as_string().starts_with("XML parse error: Malformed XML. "))
        << member(failure, "error");
}

// A 3-4-5 segment: length 5, box centre (1.5, 2). The document box equals the single path's box.
TEST(SvgMetrics, OnePathReport) {
    EXPECT_EQ(report(R"(<svg><path id="a" d="M0 0 L3 4"/></svg>)"),
              R"({"bbox":{"cx":1.5,"cy":2.0,"height":4.0,"width":3.0,"x":0.0,"x2":3.0,"y":0.0,"y2":4.0},)"
              R"("length":5.0,"path_count":1,"paths":[{"bbox":{"cx":1.5,"cy":2.0,"height":4.0,"width":3.0,)"
              R"("x":0.0,"x2":3.0,"y":0.0,"y2":4.0},"d":"M0 0 L3 4","element":"path","id":"a","index":0,)"
              R"("length":5.0,"segments":1}],"source":null,"warnings":[]})");
}

TEST(SvgMetrics, TransformsRewriteThePathData) {
    const json::Array scaled = paths_of(R"~(<svg><path d="M0 0 L10 0" transform="scale(2)"/></svg>)~");
    ASSERT_EQ(scaled.size(), 1u);
    // A transform makes the data rewritten in absolute form, and the length is measured after
    // scaling: 10 × 2 = 20.
    EXPECT_EQ(member(scaled[0], "d"), R"("M0 0L20 0")");
    EXPECT_EQ(member(scaled[0], "length"), "20.0");
    // Without a transform the text stays exactly as written.
    const json::Array plain = paths_of(R"(<svg><path d="M0,0 l10,0"/></svg>)");
    EXPECT_EQ(member(plain[0], "d"), R"("M0,0 l10,0")");
    // An inherited transform reaches a shape, whose outline is rewritten.
    const json::Array moved =
        paths_of(R"~(<svg><g transform="translate(10 0)"><rect x="1" y="2" width="3" height="4"/></g></svg>)~");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(member(moved[0], "element"), R"("rect")");
    // translate(10 0) moves x from 1 to 11, while y2 = 2 + 4 = 6 is untouched.
    EXPECT_EQ(member(*moved[0].find("bbox"), "x"), "11.0");
    EXPECT_EQ(member(*moved[0].find("bbox"), "y2"), "6.0");
    // Transforms compose: the parent's applies after the child's own.
    const json::Array composed =
        paths_of(R"~(<svg><g transform="translate(5 0)"><path d="M1 0 L2 0" transform="scale(3)"/></g></svg>)~");
    // The child's scale(3) comes first (1 → 3, 2 → 6), then the parent's +5, giving 8 and 11.
    EXPECT_EQ(member(composed[0], "d"), R"("M8 0L11 0")");
    // The written data takes the report's decimals.
    const json::Array rounded = paths_of(R"~(<svg><path d="M0 0 L1 1" transform="scale(0.333333)"/></svg>)~", 2);
    // 0.333333 at two decimals is .33 with its leading zero dropped, and the dot alone separates
    // the two numbers.
    EXPECT_EQ(member(rounded[0], "d"), R"("M0 0L.33.33")");
    // Attributes in another namespace are no transform, geometry or id.
    const json::Array foreign = paths_of(
        R"~(<svg xmlns:u="urn:x"><path u:transform="scale(2)" u:id="a" d="M0 0 L10 0"/>)~"
        R"~(<rect width="1" height="1" u:x="7"/></svg>)~");
    // Both elements are still measured; only the prefixed attributes are ignored, so the data is
    // as written, the id is empty and the rect keeps x = 0 despite u:x="7".
    ASSERT_EQ(foreign.size(), 2u);
    EXPECT_EQ(member(foreign[0], "d"), R"("M0 0 L10 0")");
    EXPECT_EQ(member(foreign[0], "id"), R"("")");
    EXPECT_EQ(member(*foreign[1].find("bbox"), "x"), "0.0");
}

TEST(SvgMetrics, GeometryIsMeasuredBeforeRounding) {
    // Plainly rounded to 4 decimals, this circle's arcs would become larger
    // than half circles (26.7989), so the written arcs keep more digits;
    // measured from its own numbers it is 2πr (to within the cubic pieces
    // that stand for the arcs). The closing arc still ends on the start as
    // written (a half circle between the written points, its radii rounded
    // down for renderers to scale up).
    const json::Array circle = paths_of(R"(<svg><circle cx="100.62994" cy="0" r="4.2519689"/></svg>)");
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(member(circle[0], "d"), R"("M96.378 0A4.25197 4.25197 0 1 0 104.88194 0A4.2519 4.2519 0 1 0 96.378 0Z")");
    // The length and the box edge come from the unrounded numbers, checked against 2πr to 1e-3 and
    // cx − r to 1e-9.
    EXPECT_NEAR(circle[0].find("length")->as_double(), 2 * M_PI * 4.2519689, 1e-3);
    EXPECT_NEAR(circle[0].find("bbox")->find("x")->as_double(), 100.62994 - 4.2519689, 1e-9);
    // A circle that 4 decimals would collapse onto a point.
    const json::Array tiny = paths_of(R"(<svg><circle r="4e-5"/></svg>)");
    ASSERT_EQ(tiny.size(), 1u);
    // At four decimals every number of this radius writes as 0, yet the length and x2 = 0.00004
    // still come from the real geometry.
    EXPECT_EQ(member(tiny[0], "d"), R"("M0 0A0 0 0 1 0 0 0A0 0 0 1 0 0 0Z")");
    EXPECT_NEAR(tiny[0].find("length")->as_double(), 2 * M_PI * 4e-5, 1e-5);
    EXPECT_EQ(member(*tiny[0].find("bbox"), "x2"), "0.00004");
    // Under a transform, shapes and paths alike.
    const json::Array scaled = paths_of(
        R"~(<svg><g transform="scale(1e-5)"><rect width="3" height="4"/><path d="M0 0 L3 4"/></g></svg>)~");
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(member(scaled[0], "d"), R"("M0 0L0 0L0 0L0 0Z")");
    // The 3 × 4 rect's perimeter 14 scaled by 1e-5 gives 14e-5, and the 3-4-5 path gives 5e-5 with
    // one segment, though both texts are all zeros.
    EXPECT_NEAR(scaled[0].find("length")->as_double(), 14e-5, 1e-15);
    EXPECT_EQ(member(scaled[1], "d"), R"("M0 0L0 0")");
    EXPECT_NEAR(scaled[1].find("length")->as_double(), 5e-5, 1e-15);
    EXPECT_EQ(member(scaled[1], "segments"), "1");
    // With decimals, the numbers are rounded once, in the report.
    const json::Array rounded = paths_of(R"(<svg><circle r="4e-5"/></svg>)", 6);
    // With six decimals, 0.00025133 is rounded once, to 0.000251.
    EXPECT_EQ(member(rounded[0], "length"), "0.000251");  // 2π · 4e-5 = 0.00025133
}

TEST(SvgMetrics, WarningsAndSkippedElements) {
    // An unknown transform name gives a warning, and the path is still measured without it: length
    // 1.
    const json::Value bad_transform = svg_metrics(R"~(<svg><path d="M0 0 L1 0" transform="spin(3)"/></svg>)~",
                                                  std::nullopt, 0.01);
    EXPECT_EQ(member(bad_transform, "warnings"), R"(["Could not parse transform on <path>: Unsupported transform: spin"])");
    EXPECT_EQ(member(bad_transform, "length"), "1.0");

    // Path data whose first command is faulty draws nothing: a warning, no
    // object, its index used up; under a transform it reads as empty path
    // data does (no entry, its children not walked).
    const char* oops = R"(["Drew <path> up to the first error of its path data: )"
                       R"(Invalid path data: unexpected 'o' at offset 0"])";
    const json::Value gap = svg_metrics(R"(<svg><path d="oops"/><path d="M0 0 L2 0"/></svg>)", std::nullopt, 0.01);
    // The faulty first path takes index 0, so the good path is listed with index 1 and the count
    // is 1.
    EXPECT_EQ(member(gap, "warnings"), oops);
    EXPECT_EQ(member(gap, "path_count"), "1");
    EXPECT_EQ(member(gap.find("paths")->as_array()[0], "index"), "1");
    const json::Value placed = svg_metrics(
        R"~(<svg><path d="oops" transform="scale(2)"><rect width="1" height="1"/></path><rect width="2" height="2"/></svg>)~",
        std::nullopt, 0.01);
    EXPECT_EQ(member(placed, "warnings"),
              R"(["Drew <path> up to the first error of its path data: Invalid path data: unexpected 'o' at offset 0",)"
              R"("Could not parse <path> geometry: No SVG path tokens found"])");
    // With a transform, the faulty path's rect child is not walked: only the later 2 × 2 rect is
    // listed, with index 0.
    EXPECT_EQ(member(placed, "path_count"), "1");
    EXPECT_EQ(member(placed.find("paths")->as_array()[0], "index"), "0");
    EXPECT_EQ(member(placed, "bbox"), member(svg_metrics(R"(<svg><rect width="2" height="2"/></svg>)", std::nullopt, 0.01), "bbox"));

    // Path data is drawn up to its first error by SVG's grammar, and the
    // report gives the part drawn: with or without a transform.
    const json::Array prefix = paths_of(
        R"~(<svg><path d="M0 0 L10 0 L10 10 X 100 100"/><path d="m0 0 h5 # h100" transform="translate(1 0)"/></svg>)~");
    ASSERT_EQ(prefix.size(), 2u);
    // Without a transform the drawn prefix keeps its own text up to the error; its length is 10 +
    // 10 = 20.
    EXPECT_EQ(member(prefix[0], "d"), R"("M0 0 L10 0 L10 10")");
    EXPECT_EQ(member(prefix[0], "length"), "20.0");
    // With a transform, the relative "m0 0 h5" before the error becomes absolute and shifted by 1:
    // M1 0L6 0.
    EXPECT_EQ(member(prefix[1], "d"), R"("M1 0L6 0")");

    // The d property in style beats the attribute; none draws nothing.
    const json::Array styled = paths_of(
        R"~(<svg><path style="d:path('M0 0L10 10')" d="M0 0L5 5"/><path style="d:none" d="M0 0L5 5"/>)~"
        R"~(<path style="d:path('M0 0 X')" d="M0 0L7 7" transform="translate(1 1)"/></svg>)~");
    // Of three paths only two are listed, because d:none draws nothing.
    ASSERT_EQ(styled.size(), 2u);
    EXPECT_EQ(member(styled[0], "d"), R"("M0 0L10 10")");
    // The third path's style value holds an error, and the attribute data is what is written,
    // shifted by (1, 1): M0 0L7 7 becomes M1 1L8 8.
    EXPECT_EQ(member(styled[1], "d"), R"("M1 1L8 8")");

    // Geometry that no finite number holds where it is drawn is left out with
    // a warning: the report never writes a number that is not finite.
    const json::Value huge = svg_metrics(
        R"~(<svg><rect width="4" height="4" style="scale:1e308 100"/><rect width="4" height="4" style="translate:1e999px"/>)~"
        R"~(<rect x="-1.7e308" width="1.7e308" height="4"/><rect width="2" height="3"/></svg>)~",
        std::nullopt, 0.01);
    const std::string left_out = R"("Left out <rect>: its geometry is not finite where it is drawn")";
    // Three rects are left out: 4 scaled by 1e308 overflows, 1e999px is infinite, and the third
    // has finite corners but its perimeter overflows; only the 2 × 3 rect remains.
    EXPECT_EQ(member(huge, "warnings"), "[" + left_out + "," + left_out + "," + left_out + "]");
    EXPECT_EQ(member(huge, "path_count"), "1");
    // If the report had no box, the default Value makes member give "<missing>" and the check fail
    // without a crash.
    EXPECT_EQ(member(huge.find("bbox") != nullptr ? *huge.find("bbox") : json::Value(), "x2"), "2.0");

    // A path without d and a group give nothing, but their children count.
    const json::Array nested = paths_of(R"(<svg><path><g><circle r="1"/></g></path><defs><line x2="4"/></defs></svg>)");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(member(nested[0], "element"), R"("circle")");
    EXPECT_EQ(member(nested[1], "element"), R"("line")");
    // Unlike fitting, the report lists the line inside <defs>, here with index 1.
    EXPECT_EQ(member(nested[1], "index"), "1");
}

TEST(SvgMetrics, EmptyPathsAndTotals) {
    const json::Value lone_move = svg_metrics(R"(<svg><path d="M0 0"/></svg>)", std::nullopt, 0.01);
    EXPECT_EQ(member(lone_move, "length"), "0.0");
    EXPECT_EQ(member(lone_move, "bbox"), "null");
    // A lone move still gets an entry, with zero length, while the document box stays null.
    EXPECT_EQ(member(lone_move.find("paths")->as_array()[0], "length"), "0.0");
    // Totals come from the rounded per-path numbers: 3 × 0.4 (each 0.35
    // rounded to 0.4), not 1.05 rounded.
    const json::Value rounded = svg_metrics(
        R"(<svg><path d="M0 0 L0.35 0"/><path d="M0 1 L0.35 1"/><path d="M0 2 L0.35 2"/></svg>)", 1, 0.01);
    EXPECT_EQ(member(rounded, "length"), "1.2");
    // The box edge is rounded too: 0.35 becomes 0.4.
    EXPECT_EQ(member(*rounded.find("bbox"), "x2"), "0.4");
    // Boxes merge over every path; the union's width comes from its corners.
    const json::Value two = svg_metrics(R"(<svg><path d="M-5 1 L0 2"/><path d="M3 -4 L7 0"/></svg>)", std::nullopt, 0.01);
    // x runs from −5 to 7 (width 12) and y from −4 to 2 (height 6), so the centre is (1, −1).
    EXPECT_EQ(member(two, "bbox"),
              R"({"cx":1.0,"cy":-1.0,"height":6.0,"width":12.0,"x":-5.0,"x2":7.0,"y":-4.0,"y2":2.0})");
}

TEST(SvgMetrics, HugeDecimalsGiveNullsAndBoundedText) {
    // With the largest decimals, numeric fields come out null, while the path text stays bounded:
    // 0.5 is written ".5".
    const json::Value value = svg_metrics(
        R"~(<svg><rect width="1" height="1"/><path d="M0 0 L1 0" transform="scale(0.5)"/></svg>)~",
        std::numeric_limits<std::uint64_t>::max(), 0.01);
    EXPECT_EQ(member(value, "length"), "null");
    const json::Array& paths = value.find("paths")->as_array();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(member(paths[1], "d"), R"("M0 0L.5 0")");
    EXPECT_EQ(member(paths[1], "length"), "null");
}

TEST(SvgMetrics, FilesAndReadErrors) {
    const auto dir = std::filesystem::temp_directory_path() / "krelo_measure_svg_metrics";
    std::filesystem::create_directories(dir);
    // The markup is written to a temporary file, and its path is passed in place of markup; the
    // report's source then holds that path.
    const std::string file = (dir / "drawing.svg").string();
    std::ofstream(file) << R"(<svg><line x2="3"/></svg>)";
    const json::Value read = svg_metrics(file, std::nullopt, 0.01);
    EXPECT_EQ(member(read, "source"), json::write_compact(json::Value(file)));
    EXPECT_EQ(member(read, "length"), "3.0");
    // A directory exists but cannot be read: the failure object names it.
    const json::Value unreadable = svg_metrics(dir.string(), std::nullopt, 0.01);
    EXPECT_EQ(member(unreadable, "source"), json::write_compact(json::Value(dir.string())));
    EXPECT_TRUE(unreadable.find("error")->is_string());
    EXPECT_EQ(unreadable.as_object().size(), 2u);
    // Removes the temporary directory and the file in it.
    std::filesystem::remove_all(dir);
}

TEST(SvgMetrics, DeepDocumentsWalkWithoutRecursion) {
    // Each of the kDepth − 1 = 1022 groups translates by 1, so the composed offset moves the path
    // to M1022 0L1023 0.
    constexpr int kDepth = 1023;
    std::string svg = "<svg>";
    for (int i = 0; i < kDepth - 1; ++i) svg += "<g transform=\"translate(1 0)\">";
    svg += "<path d=\"M0 0 L1 0\"/>";
    for (int i = 0; i < kDepth - 1; ++i) svg += "</g>";
    svg += "</svg>";
    const json::Array paths = paths_of(svg);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(member(paths[0], "d"), R"("M1022 0L1023 0")");
}

// A failure must be of kind ValueError (an EXPECT, so the test goes on) and returns as "error: "
// plus its message, so success and failure compare as one string.
std::string fit(std::string_view svg, double padding, std::optional<std::size_t> precision = std::nullopt,
                bool remove_dimensions = false) {
    auto text = fit_viewbox_to_content(svg, padding, precision, remove_dimensions);
    if (!text) {
        EXPECT_EQ(text.error().kind, ErrorKind::ValueError);
        return "error: " + text.error().message;
    }
    return *text;
}

TEST(FitViewBox, GrowsTheContentBoxByThePadding) {
    const char* svg = R"(<svg width="100" height="100"><rect x="10" y="20" width="30" height="40"/></svg>)";
    // Padding 5 grows the content box 10 20 30 40 to 5 15 40 50, and the root's other attributes
    // stay as written.
    EXPECT_EQ(fit(svg, 5), R"(<svg width="100" height="100" viewBox="5 15 40 50"><rect x="10" y="20" width="30" height="40"/></svg>)");
    // Negative, zero, NaN and −∞ padding all act as none, whereas +∞ is an error (see Failures).
    for (double padding : {-5.0, 0.0, kNaN, -kInf}) {
        EXPECT_EQ(fit(svg, padding),
                  R"(<svg width="100" height="100" viewBox="10 20 30 40"><rect x="10" y="20" width="30" height="40"/></svg>)")
            << padding;
    }
    // With remove_dimensions the root loses width and height and keeps only the viewBox.
    EXPECT_EQ(fit(svg, 0, std::nullopt, true), R"(<svg viewBox="10 20 30 40"><rect x="10" y="20" width="30" height="40"/></svg>)");
    // At most six decimals, fewer with the caller's precision, rounded
    // outward so that the content stays inside.
    EXPECT_EQ(fit(R"(<svg><path d="M0 0 L1.23456789 1"/></svg>)", 0),
              R"(<svg viewBox="0 0 1.234568 1"><path d="M0 0 L1.23456789 1"/></svg>)");
    // A precision of 9 is still capped at six decimals.
    EXPECT_EQ(fit(R"(<svg><path d="M0 0 L1.23456781 1"/></svg>)", 0, 9),
              R"(<svg viewBox="0 0 1.234568 1"><path d="M0 0 L1.23456781 1"/></svg>)");
    // At two decimals, 1.23456789 rounds outward to 1.24.
    EXPECT_EQ(fit(R"(<svg><path d="M0 0 L1.23456789 1"/></svg>)", 0, 2),
              R"(<svg viewBox="0 0 1.24 1"><path d="M0 0 L1.23456789 1"/></svg>)");
}

// The viewBox text of a fitted document (or the error text).
std::string viewbox_of(const std::string& svg) {
    // The offset 9 skips the nine characters of viewBox="; with no attribute the whole text
    // returns, so an error message is compared as is.
    const std::size_t at = svg.find("viewBox=\"");
    if (at == std::string::npos) return svg;
    return svg.substr(at + 9, svg.find('"', at + 9) - (at + 9));
}

TEST(FitViewBox, RoundsOutward) {
    // Rounded to the nearest, 10.4 20.4 30.4 40.4 would become 10 20 30 40
    // and cut 0.8 units off the right and the bottom.
    const char* rect = R"(<svg><rect x="10.4" y="20.4" width="30.4" height="40.4"/></svg>)";
    // The right edge 10.4 + 30.4 = 40.8 rounds up to 41 and the left down to 10, giving width 31;
    // the bottom 60.8 rounds to 61, giving height 41.
    EXPECT_EQ(viewbox_of(fit(rect, 0, 0)), "10 20 31 41");
    EXPECT_EQ(viewbox_of(fit(rect, 0, 1)), "10.4 20.4 30.4 40.4");
    // Padding 0.05 gives 10.35 → 10.3 and 40.85 → 40.9 (width 30.6); vertically 20.35 → 20.3 and
    // 60.85 → 60.9 (height 40.6).
    EXPECT_EQ(viewbox_of(fit(rect, 0.05, 1)), "10.3 20.3 30.6 40.6");
    // Below zero the minimum still goes down.
    EXPECT_EQ(viewbox_of(fit(R"(<svg><path d="M-0.25 -1.75 L0.5 0.5"/></svg>)", 0, 0)), "-1 -2 2 3");
    // Exact values stay.
    EXPECT_EQ(viewbox_of(fit(R"(<svg><path d="M-1 -2 L3 4"/></svg>)", 0, 0)), "-1 -2 4 6");
}

TEST(FitViewBox, StrokesReachBeyondTheGeometry) {
    struct Case {
        const char* label;
        const char* body;
        const char* viewbox;
    };
    // Each side grows by half the stroke width: 4 gives 8 8 84 84, and unset or unreadable widths
    // count as 1. 3pt is 4 units and 2em at a 16 font size is 32, so 10 − 16 = −6. Under scale(4
    // 1), a width of 2 adds 4 across and 1 down. After rotate(90) the line from (0, 0) to (0,
    // −100) lies along x.
    const std::vector<Case> cases = {
        {"no stroke", R"(<rect x="10" y="10" width="80" height="80"/>)", "10 10 80 80"},
        {"stroke none", R"(<rect x="10" y="10" width="80" height="80" stroke="none" stroke-width="4"/>)",
         "10 10 80 80"},
        {"attribute", R"(<rect x="10" y="10" width="80" height="80" stroke="black" stroke-width="4"/>)",
         "8 8 84 84"},
        {"width 1 when unset", R"(<rect x="10" y="10" width="80" height="80" stroke="black"/>)",
         "9.5 9.5 81 81"},
        {"unreadable width", R"(<rect x="10" y="10" width="80" height="80" stroke="black" stroke-width="thick"/>)",
         "9.5 9.5 81 81"},
        {"style beats attribute",
         R"(<rect x="10" y="10" width="80" height="80" stroke="red" stroke-width="2" style="stroke-width: 6px"/>)",
         "7 7 86 86"},
        {"absolute unit", R"(<rect x="10" y="10" width="80" height="80" stroke="red" stroke-width="3pt"/>)",
         "8 8 84 84"},
        {"em of the font size", R"(<rect x="10" y="10" width="80" height="80" stroke="red" stroke-width="2em"/>)",
         "-6 -6 112 112"},
        {"style says none", R"(<rect x="10" y="10" width="80" height="80" stroke="red" style="stroke:none"/>)",
         "10 10 80 80"},
        {"inherited", R"(<g stroke="blue" stroke-width="10"><path d="M0 0 L100 0"/></g>)", "-5 -5 110 10"},
        {"inherit keyword", R"(<g stroke="blue" stroke-width="10"><path d="M0 0 L100 0" stroke-width="inherit"/></g>)",
         "-5 -5 110 10"},
        {"child turns it off", R"(<g stroke="blue" stroke-width="10"><path d="M0 0 L100 0" stroke="none"/></g>)",
         "0 0 100 0"},
        {"scaled with its element", R"~(<g transform="scale(2)"><path d="M0 0 L50 0" stroke="#000" stroke-width="3"/></g>)~",
         "-3 -3 106 6"},
        {"stretched on one axis", R"~(<path transform="scale(4 1)" d="M0 0 L25 0" stroke="#000" stroke-width="2"/>)~",
         "-4 -1 108 2"},
        {"turned", R"~(<path transform="rotate(90)" d="M0 0 L0 -100" stroke="#000" stroke-width="2"/>)~",
         "-1 -1 102 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(viewbox_of(fit(std::string("<svg>") + c.body + "</svg>", 0)), c.viewbox) << c.label;
    }
    // A stroke too wide to fit.
    EXPECT_EQ(fit(R"~(<svg><path d="M0 0 L1 0" stroke="#000" stroke-width="1e308" transform="scale(10)"/></svg>)~", 0),
              "error: Cannot fit viewBox: padded box is not finite");
}

// A non-scaling stroke is as wide in the host's pixels wherever it is
// drawn; how wide in the root's units depends on the root viewport the fit
// sets: its size where the document fixes it, else one pixel per unit.
TEST(FitViewBox, StrokesInHostUnitsKeepTheirWidthOnTheFittedViewport) {
    const std::string square = R"~(<rect x="100" y="100" width="1000" height="1000" fill="none" stroke="#000" )~"
                               R"~(stroke-width="4" vector-effect="non-scaling-stroke"/>)~";
    // With no fixed size, one pixel per unit: the scaled-down square spans 10..110 with a 4-unit
    // stroke, giving 8 8 104 104. The scaled-up rect also spans 10..110, and its stroke stays 4
    // rather than 40.
    const struct {
        const char* label;
        std::string svg;
        const char* viewbox;
    } cases[] = {
        {"scaled down", R"~(<svg><g transform="scale(0.1)">)~" + square + "</g></svg>", "8 8 104 104"},
        {"scaled up", R"~(<svg><g transform="scale(10)"><rect x="1" y="1" width="10" height="10" stroke="#000" )~"
                      R"~(stroke-width="4" style="vector-effect: Non-Scaling-Stroke"/></g></svg>)~",
         "8 8 104 104"},
        // 400 pixels for 100 + 4 / s units at s pixels per unit: s = 3.96.
        {"a size the document fixes", R"~(<svg width="400" height="400"><g transform="scale(0.1)">)~" + square + "</g></svg>",
         "9.494949 9.494949 101.010102 101.010102"},
        {"the narrower side decides", R"~(<svg width="400" height="200"><g transform="scale(0.1)">)~" + square + "</g></svg>",
         "8.979591 8.979591 102.040818 102.040818"},
        {"each side on its own", R"~(<svg width="400" height="200" preserveAspectRatio="none"><g transform="scale(0.1)">)~" +
                                     square + "</g></svg>",
         "9.494949 8.979591 101.010102 102.040818"},
        {"a size the host decides", R"~(<svg width="100%" height="400"><g transform="scale(0.1)">)~" + square + "</g></svg>",
         "9.494949 9.494949 101.010102 101.010102"},
        {"not inherited", R"~(<svg><g transform="scale(0.1)" vector-effect="non-scaling-stroke">)~"
                          R"~(<path d="M100 100H1100" stroke="#000" stroke-width="40"/></g></svg>)~",
         "8 8 104 4"},
    };
    // In the 400 × 200 case, 200 = 100s + 4 gives s = 1.96, so each side grows by 2 / 1.96 =
    // 1.020408. With preserveAspectRatio="none" each axis uses its own side. A percentage width
    // leaves the fixed 400 height to decide. A group's vector-effect does not reach the path, so
    // its 40 scales to 4.
    for (const auto& c : cases) EXPECT_EQ(viewbox_of(fit(c.svg, 0)), c.viewbox) << c.label;
    // Removing the dimensions drops the fixed size, so one pixel per unit applies again.
    EXPECT_EQ(viewbox_of(fit(R"~(<svg width="400" height="400"><g transform="scale(0.1)">)~" + square + "</g></svg>", 0,
                             std::nullopt, true)),
              "8 8 104 104");
    // The padding is in root units, counted in the size the stroke must fit.
    EXPECT_EQ(viewbox_of(fit(R"~(<svg width="400" height="400"><g transform="scale(0.1)">)~" + square + "</g></svg>", 10)),
              "-0.606061 -0.606061 121.212122 121.212122");
    // A stroke wider than the viewport can hold at any scale: measured at
    // the scale the content would have without it.
    EXPECT_EQ(viewbox_of(fit(R"~(<svg width="10" height="10"><path d="M0 0H10" stroke="#000" stroke-width="40" )~"
                             R"~(vector-effect="non-scaling-stroke"/></svg>)~",
                             0)),
              "-20 -20 50 40");
}

TEST(FitViewBox, Failures) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<svg/>", "Cannot fit viewBox: SVG has no measurable geometry"},
        {R"(<svg><path d="M0 0"/></svg>)", "Cannot fit viewBox: SVG has no measurable geometry"},
        {R"(<g><rect width="1" height="1"/></g>)", "Root element is not <svg>"},
        // Path data holds no number beyond the doubles: a renderer draws it
        // up to that number.
        {R"(<svg><path d="M0 0 L1e400 0"/></svg>)", "Cannot fit viewBox: SVG has no measurable geometry"},
        {R"(<svg><path d="M0 0 C1e400 0 0 0 10 0"/></svg>)", "Cannot fit viewBox: SVG has no measurable geometry"},
        {R"~(<svg><path d="M0 0 L1e300 0" transform="scale(1e30)"/></svg>)~",
         "Cannot fit viewBox: SVG geometry has non-finite coordinates"},
        // A transform that carries the content past the largest double.
        {R"~(<svg><rect width="1e300" height="1" transform="scale(1e30)"/></svg>)~",
         "Cannot fit viewBox: SVG geometry has non-finite coordinates"},
        {R"~(<svg><rect width="1" height="1" style="translate:1e999px"/></svg>)~",
         "Cannot fit viewBox: SVG geometry has non-finite coordinates"},
        // Finite corners whose length overflows.
        {R"(<svg><rect x="-1.7e308" width="1.7e308" height="4"/></svg>)",
         "Cannot fit viewBox: SVG geometry has non-finite coordinates"},
    };
    // Every case is fitted with padding 1, and the message must match exactly.
    for (const auto& [svg, message] : cases) EXPECT_EQ(fit(svg, 1), "error: " + message) << svg;
    const char* rect = R"(<svg><rect width="1" height="1"/></svg>)";
    // Only +∞ is refused; −∞ and NaN act as no padding.
    EXPECT_EQ(fit(rect, kInf), "error: Cannot fit viewBox: padding must be finite");
    // A finite padding of 1e308 on each side overflows the padded box.
    EXPECT_EQ(fit(rect, 1e308), "error: Cannot fit viewBox: padded box is not finite");
    // Parse failures also come back with kind ValueError, as fit requires.
    EXPECT_TRUE(fit("<svg><g></svg>", 1).starts_with("error: XML parse error: "));
}

// The fitted viewBox of a body inside a 500 × 500 viewport.
std::string fitted_box(const std::string& body) {
    // The root viewBox 0 0 500 500 sets the base for percentages, and xlink is declared so that
    // xlink:href parses.
    return viewbox_of(fit(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                          R"(viewBox="0 0 500 500">)" + body + "</svg>", 0));
}

// label names the failing case in the streamed message.
struct FitCase {
    const char* label;
    const char* body;
    const char* viewbox;
};

TEST(FitViewBox, LengthsInUserUnits) {
    // Percentages: 10% of 500 is 50 and 20% is 100. The radius uses the diagonal √((w² + h²) / 2)
    // = 500, so r = 50 around 250. 280mm is 280 · 96 / 25.4 = 1058.267717 and 40Q is 10mm =
    // 37.795276. With a font size of 20, 1ex counts as half of 1em; 15pt is 20. 1% stroke is 5,
    // adding 2.5 per side.
    const std::vector<FitCase> cases = {
        {"full-page background", R"(<rect width="100%" height="100%"/><circle cx="10" cy="10" r="5"/>)",
         "0 0 500 500"},
        {"percent of width and height", R"(<rect x="10%" y="20%" width="10%" height="5%"/>)", "50 100 50 25"},
        {"r by the normalised diagonal", R"(<circle cx="50%" cy="50%" r="10%"/>)", "200 200 100 100"},
        {"millimetres", R"(<rect width="280mm" height="10"/>)", "0 0 1058.267717 10"},
        {"inch on a line", R"(<line x2="1in" y2="0" stroke="#000" stroke-width="0"/>)", "0 0 96 0"},
        {"cm pt pc Q", R"(<rect x="2.54cm" y="72pt" width="6pc" height="40Q"/>)", "96 96 96 37.795276"},
        {"em of the font size", R"(<g font-size="20"><rect width="2em" height="1ex"/></g>)", "0 0 40 10"},
        {"font size in a style, in points", R"(<g style="font-size:15pt"><rect width="1em" height="1"/></g>)",
         "0 0 20 1"},
        {"em without a font size", R"(<rect width="1em" height="1em"/>)", "0 0 16 16"},
        {"unresolved left out", R"(<rect width="5vw" height="10"/><rect x="1" width="2" height="3"/>)",
         "1 0 2 3"},
        {"plain numbers as they are", R"(<rect x="1.5" y="2" width="3" height="4"/>)", "1.5 2 3 4"},
        {"stroke width in percent", R"(<path d="M0 0 H100" stroke="#000" stroke-width="1%"/>)",
         "-2.5 -2.5 105 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(fitted_box(c.body), c.viewbox) << c.label;
}

TEST(FitViewBox, OnlyWhatIsDrawn) {
    const char* rect = R"(<rect x="50" y="50" width="10" height="10"/>)";
    // Content in these containers, or under display none, is not drawn, so only the 50 50 10 10
    // rect appended to each body is boxed.
    const std::vector<std::pair<const char*, const char*>> hidden = {
        {"defs", R"(<defs><rect width="1000" height="1000"/></defs>)"},
        {"clipPath", R"(<clipPath id="c"><rect width="1000" height="1000"/></clipPath>)"},
        {"mask", R"(<mask id="m"><rect width="1000" height="1000"/></mask>)"},
        {"symbol", R"(<symbol id="s"><rect width="1000" height="1000"/></symbol>)"},
        {"pattern", R"(<pattern id="p"><rect width="1000" height="1000"/></pattern>)"},
        {"marker", R"(<marker id="m"><path d="M0 0 L1000 1000"/></marker>)"},
        {"display attribute", R"(<g display="none"><rect width="1000" height="1000"/></g>)"},
        {"display style", R"(<rect width="1000" height="1000" style="display:none"/>)"},
    };
    for (const auto& [label, body] : hidden) {
        EXPECT_EQ(fitted_box(std::string(body) + rect), "50 50 10 10") << label;
    }
    // x and y of a use offset the referenced content inside the use's own transform: (0 + 10) × 2
    // = 20 with width 16. A symbol with viewBox 0 0 10 10 shown at 50 × 50 scales by 5. Nested
    // uses add up to 110. The use back to its own group and the missing id add nothing, and an
    // inherited width 2 adds 1 per side.
    const std::vector<FitCase> uses = {
        {"use with x", R"(<defs><path id="p" d="M0 0H80V10H0Z"/></defs><use href="#p" x="100"/>)", "100 0 80 10"},
        {"xlink:href, x and y", R"(<defs><path id="p" d="M0 0H80V10H0Z"/></defs><use xlink:href="#p" x="1" y="2"/>)",
         "1 2 80 10"},
        {"use transform then x", R"~(<defs><path id="p" d="M0 0H8V1H0Z"/></defs><use href="#p" x="10" transform="scale(2)"/>)~",
         "20 0 16 2"},
        {"symbol without viewBox", R"(<symbol id="s"><rect width="10" height="10"/></symbol><use href="#s" x="100"/>)",
         "100 0 10 10"},
        {"symbol with viewBox", R"(<symbol id="s" viewBox="0 0 10 10"><rect width="10" height="10"/></symbol>)"
                                R"(<use href="#s" x="100" width="50" height="50"/>)",
         "100 0 50 50"},
        {"nested use", R"(<defs><rect id="r" width="10" height="10"/><use id="u" href="#r" x="10"/></defs>)"
                       R"(<use href="#u" x="100"/>)",
         "110 0 10 10"},
        {"cyclic use", R"(<g id="g"><rect width="10" height="10"/><use href="#g" x="20"/></g>)", "0 0 10 10"},
        {"use to a missing id", R"(<use href="#nothing" x="20"/><rect width="1" height="1"/>)", "0 0 1 1"},
        {"stroke inherited through the use",
         R"(<defs><path id="p" d="M0 0H10"/></defs><use href="#p" stroke="#000" stroke-width="2"/>)", "-1 -1 12 2"},
    };
    for (const auto& c : uses) EXPECT_EQ(fitted_box(c.body), c.viewbox) << c.label;
}

TEST(FitViewBox, ContentNoRendererDrawsAndNestedViewports) {
    // Shapes in flow regions, unknown elements and text are not drawn, and a switch draws only its
    // first child that holds (the 20 × 20 rect). A nested svg maps its 10-unit viewBox onto 20 ×
    // 20 at (50, 50).
    const std::vector<FitCase> cases = {
        {"flowed text region",
         R"(<rect width="20" height="20"/><flowRoot><flowRegion><rect x="100" y="100" width="80" height="80"/>)"
         R"(</flowRegion><flowPara>x</flowPara></flowRoot>)",
         "0 0 20 20"},
        {"shape in an unknown element", R"(<rect width="20" height="20"/><box><rect width="90" height="90"/></box>)",
         "0 0 20 20"},
        {"shape in text", R"(<rect width="20" height="20"/><text><rect width="90" height="90"/></text>)", "0 0 20 20"},
        {"switch: the first child that holds",
         R"(<switch><rect width="90" height="90" systemLanguage="fr"/><rect width="20" height="20"/>)"
         R"(<rect width="70" height="70"/></switch>)",
         "0 0 20 20"},
        {"nested svg through its viewBox",
         R"(<svg x="50" y="50" width="20" height="20" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)",
         "50 50 20 20"},
        {"use of an svg",
         R"(<defs><svg id="s" viewBox="0 0 10 10"><rect width="10" height="10"/></svg></defs>)"
         R"(<use href="#s" x="100" width="40" height="40"/>)",
         "100 0 40 40"},
        {"calc() left out", R"~(<rect width="calc(50% - 10px)" height="9"/><rect width="2" height="3"/>)~",
         "0 0 2 3"},
        {"unit in points left out", R"(<polyline points="0,0 1in,0 0,10" stroke="#000"/><rect width="2" height="3"/>)",
         "0 0 2 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(fitted_box(c.body), c.viewbox) << c.label;
    // The same unresolved values produce one warning per element, and with nothing else drawn the
    // box is null.
    const json::Value value =
        svg_metrics(R"~(<svg><rect width="calc(10px + 20px)" height="1"/><polygon points="0,0 1in,0 0,10"/></svg>)~",
                    std::nullopt, 0.01);
    EXPECT_EQ(member(value, "warnings"), R"~(["Could not resolve length on <rect>: width=\"calc(10px + 20px)\"",)~"
                                         R"~("Could not resolve length on <polygon>: points=\"0,0 1in,0 0,10\""])~");
    EXPECT_EQ(member(value, "bbox"), "null");
}

// A value that may not parse (browsers part, or the grammar cannot tell)
// may leave an earlier one in force: what it decides is not known, and the
// element is left out with the warning, as one whose length does not
// resolve.
TEST(SvgMetrics, ValuesThatMayNotParseAreWarnedOf) {
    // Each element's later value may not parse, so the earlier one in force is unknown, as the
    // test's comment says.
    const struct {
        const char* element;
        const char* warning;
    } cases[] = {
        {R"(<rect width="9" height="9" style="display:none;display:-moz-box"/>)",
         R"(Could not resolve length on <rect>: display=\"-moz-box\")"},
        {R"(<rect height="9" style="width:20px;width:stretch"/>)", R"(Could not resolve length on <rect>: width=\"stretch\")"},
        {R"~(<rect width="9" height="9" style="transform:scale(2);transform:scale(calc(3))"/>)~",
         R"~(Could not resolve length on <rect>: transform=\"scale(calc(3))\")~"},
        {R"(<rect width="9" height="9" style="stroke:red;stroke:-webkit-link"/>)",
         R"(Could not resolve length on <rect>: stroke=\"-webkit-link\")"},
        {R"(<g style="stroke:red;stroke:ActiveBorder"><rect width="9" height="9"/></g>)",
         R"(Could not resolve length on <rect>: stroke=\"ActiveBorder\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const json::Value value =
            svg_metrics(std::string("<svg><rect width=\"2\" height=\"3\"/>") + c.element + "</svg>", std::nullopt, 0.01);
        EXPECT_EQ(member(value, "warnings"), std::string("[\"") + c.warning + "\"]");
        EXPECT_EQ(member(*value.find("bbox"), "x2"), "2.0");
    }
    // A value the grammar is sure of decides.
    const json::Value sure =
        svg_metrics(R"(<svg><rect width="9" height="9" style="display:none;display:bogus"/><rect width="2" height="3"/></svg>)",
                    std::nullopt, 0.01);
    EXPECT_EQ(member(sure, "warnings"), "[]");
    EXPECT_EQ(member(*sure.find("bbox"), "x2"), "2.0");
}

TEST(SvgMetrics, ListsEveryPathButBoxesWhatIsDrawn) {
    // The report lists the defs path (index 0) and the 50% rect (250 of the 500-unit width), but
    // not the use's copy, and warns of the 1vw rect.
    const json::Value value = svg_metrics(
        R"(<svg viewBox="0 0 500 10"><defs><path id="p" d="M0 0H80V10H0Z"/></defs><use href="#p" x="100"/>)"
        R"(<rect id="far" width="1vw" height="1"/><rect id="pct" width="50%" height="1"/></svg>)",
        std::nullopt, 0.01);
    EXPECT_EQ(member(value, "path_count"), "2");
    const json::Array& paths = value.find("paths")->as_array();
    EXPECT_EQ(member(paths[0], "id"), R"("p")");
    EXPECT_EQ(member(paths[1], "id"), R"("pct")");
    EXPECT_EQ(member(paths[1], "d"), R"("M0 0H250V1H0Z")");
    EXPECT_EQ(member(paths[1], "index"), "1");
    EXPECT_EQ(member(value, "warnings"), R"(["Could not resolve length on <rect>: width=\"1vw\""])");
    const json::Value* box = value.find("bbox");
    // The box spans the use's copy (100..180, down to 10) and the 250-unit rect from 0.
    EXPECT_EQ(member(*box, "x"), "0.0");
    EXPECT_EQ(member(*box, "x2"), "250.0");
    EXPECT_EQ(member(*box, "y2"), "10.0");
    // The total length is that of the listed paths.
    EXPECT_EQ(member(value, "length"), "682.0");
}

TEST(FitViewBox, NothingLeftButLengthsItCannotResolve) {
    // When only unresolved lengths remain, the warning is appended in parentheses; content in defs
    // alone gives the bare message.
    EXPECT_EQ(fit(R"(<svg><rect width="5vw" height="4"/></svg>)", 0),
              R"(error: Cannot fit viewBox: SVG has no measurable geometry (Could not resolve length on <rect>: width="5vw"))");
    EXPECT_EQ(fit(R"(<svg><defs><rect width="5" height="4"/></defs></svg>)", 0),
              "error: Cannot fit viewBox: SVG has no measurable geometry");
}

TEST(FitViewBox, FileNamesAreMeasuredButNotRewritten) {
    const auto file = std::filesystem::temp_directory_path() / "krelo_measure_fit.svg";
    std::ofstream(file) << R"(<svg><rect width="1" height="1"/></svg>)";
    // fit_viewbox_to_content reads its argument as markup, so a file name fails to parse; the
    // streamed text shows the message if the prefix check fails.
    EXPECT_TRUE(fit(file.string(), 0).starts_with("error: Could not parse SVG: ")) << fit(file.string(), 0);
    // Removes the temporary file.
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace krelo::measure
