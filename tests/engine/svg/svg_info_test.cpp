// The document info report: exact compact JSON, counts, fonts from the three
// sources, file arguments and failure objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "json/json_writer.h"
#include "svg/svg_info.h"
#include "svg/svg_source.h"

namespace krelo::svg {
namespace {

// Sends the argument through the same path a caller uses, where it may be markup or a file path,
// and writes the report compact; the expected strings list object keys in byte order, so that key
// order is part of what each comparison checks.
std::string info(std::string_view argument) { return json::write_compact(get_svg_info(argument)); }

// The "fonts" member of the report of `svg`, as compact JSON.
std::string fonts(std::string_view svg) {
    // A failure report has no "fonts" member, so the helper returns a fixed text that no font list
    // matches instead of dereferencing a null pointer.
    const json::Value report = get_svg_info(svg);
    const json::Value* list = report.find("fonts");
    return list ? json::write_compact(*list) : "<no fonts>";
}

// Counts here: elements 5 (svg, g, two paths, rect), paths 2, shapes 1 for the rect alone; absent
// root attributes and a markup argument give null, and width stays the string "10".
TEST(SvgInfo, ReportOfMarkup) {
    const std::string svg = R"(<svg width="10"><g><path/><path/><rect/></g></svg>)";
    // The byte count comes from the literal's size, so the expectation follows any edit to the
    // markup.
    EXPECT_EQ(info(svg), R"({"bytes":)" + std::to_string(svg.size()) +
                             R"(,"element_counts":{"g":1,"path":2,"rect":1,"svg":1},"elements":5,"fonts":[],)"
                             R"("height":null,"images":0,"paths":2,"shapes":1,"source":null,"text":0,)"
                             R"("viewBox":null,"width":"10"})");
}

// A prefixed element counts under its local name ("s:rect" as "rect"), and xmlns declarations add
// nothing to any count.
TEST(SvgInfo, CountsAndRootAttributes) {
    // Bytes count the argument as given, surrounding blanks and all.
    const std::string svg =
        "  <svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:s=\"http://www.w3.org/2000/svg\" width=\"1\" "
        "height=\"2em\" viewBox=\"0 0 1 2\">\n"
        "<text>a<tspan>b</tspan></text><image/><s:rect/><circle/><ellipse/><line/><polyline/><polygon/>"
        "<foreignObject/></svg>\n";
    // Shapes are 6 (rect, circle, ellipse, line, polyline, polygon): path counts only under paths,
    // and foreignObject under none. Text is 2 for text plus tspan, and height keeps its unit
    // verbatim.
    EXPECT_EQ(info(svg),
              R"({"bytes":)" + std::to_string(svg.size()) +
                  R"(,"element_counts":{"circle":1,"ellipse":1,"foreignObject":1,"image":1,"line":1,)"
                  R"("polygon":1,"polyline":1,"rect":1,"svg":1,"text":1,"tspan":1},"elements":11,"fonts":[],)"
                  R"("height":"2em","images":1,"paths":0,"shapes":6,"source":null,"text":2,)"
                  R"("viewBox":"0 0 1 2","width":"1"})");
}

// Root attributes are read from whatever element is the root, and an empty viewBox is reported as
// "" rather than null, so presence is what decides null.
TEST(SvgInfo, RootNeedNotBeSvg) {
    // 40 bytes: 5 for "<html", 10 for the width attribute, 11 for the viewBox, 1 for ">", 6 for
    // "<svg/>" and 7 for "</html>".
    EXPECT_EQ(info(R"(<html width="3" viewBox=""><svg/></html>)"),
              R"({"bytes":40,"element_counts":{"html":1,"svg":1},"elements":2,"fonts":[],"height":null,)"
              R"("images":0,"paths":0,"shapes":0,"source":null,"text":0,"viewBox":"","width":"3"})");
}

TEST(SvgInfo, FontFamilies) {
    struct Case {
        const char* label;
        const char* svg;
        const char* fonts;
    };
    // Quotes and surrounding blanks are stripped, repeats merged and empty items from ",,"
    // dropped. Families from all three sources land in one list, sorted by bytes, so "B" (0x42)
    // comes before "_" (0x5F) and "a" (0x61). An !important declaration decides over a later plain
    // one.
    const std::vector<Case> cases = {
        {"attribute repeats, quoted and bare",
         R"(<svg font-family="Arial, 'Open Sans', serif"><text font-family=' "Arial" ,,'/></svg>)",
         R"(["Arial","Open Sans","serif"])"},
        {"style attribute and style element merge",
         R"(<svg style="fill:red; font-family: Zed, Alpha"><style>text{font-family: Mono}</style></svg>)",
         R"(["Alpha","Mono","Zed"])"},
        // Names in any case, as CSS compares them; the deciding declaration,
        // a font shorthand's family included, without its importance marker.
        {"style attribute name in any case", R"(<svg style="Font-Family: Zed"/>)", R"(["Zed"])"},
        {"font shorthand in style", R"(<svg style="font: bold 12px Zed, serif"/>)", R"(["Zed","serif"])"},
        {"deciding declaration", R"(<svg style="font-family: A !important; font-family: B"/>)", R"(["A"])"},
        {"style element name is not", R"(<svg><style>a{FONT-FAMILY : Zed}</style></svg>)", R"(["Zed"])"},
        {"a sheet named in another case, as a page reads it", R"(<svg><STYLE>a{font-family:Zed}</STYLE></svg>)",
         R"(["Zed"])"},
        // Fault: the sheet was cut at every ";" without its rules, so a
        // selector hid the first declaration and a brace stuck to the last.
        {"a rule's first declaration", R"(<svg><style>text { font-family: Zed }</style></svg>)", R"(["Zed"])"},
        {"a rule's last declaration",
         R"(<svg><style>text { fill: red; font-family: Zed, Mono }</style></svg>)", R"(["Mono","Zed"])"},
        {"style element in CDATA", R"(<svg><style><![CDATA[a{x:y;font-family:Q}]]></style></svg>)",
         R"(["Q"])"},
        {"piece without colon skipped", R"(<svg><style>a{font-family; font-family:A}</style></svg>)", R"(["A"])"},
        {"a declaration outside rules is none", R"(<svg><style>font-family: Mono</style></svg>)", "[]"},
        {"rules inside @media, declarations of @font-face",
         R"(<svg><style>@media screen{.b{font-family:B, C}}@font-face{font-family:F}</style></svg>)",
         R"(["B","C","F"])"},
        {"strings and comments", R"(<svg><style>a{font-family:"x;}y"/*;font-family:Z*/}</style></svg>)",
         R"(["x;}y"])"},
        {"sorted by bytes", R"(<svg font-family="b,B,a,_"/>)", R"(["B","_","a","b"])"},
    };
    // The label goes into the failure message so a failing row can be named.
    for (const auto& c : cases) EXPECT_EQ(fonts(c.svg), c.fonts) << c.label;
}

TEST(SvgInfo, Failures) {
    // Malformed input yields an object with a single "error" member and no counts.
    const json::Value report = get_svg_info("not markup");
    const std::string text = json::write_compact(report);
    // Only the fixed prefix is compared, because the rest of the message comes from the XML
    // parser.
    EXPECT_TRUE(text.starts_with(R"({"error":"XML parse error: Malformed XML. )")) << text;
    EXPECT_EQ(report.as_object().size(), 1u);

    // An empty argument names no file, so it is parsed as markup and fails in the same way.
    EXPECT_TRUE(info("").starts_with(R"({"error":"XML parse error: Malformed XML. )"));
}

class SvgInfoFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name make the directory unique to one run of one test, so
        // repeated or parallel runs do not share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("krelo_svg_info_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Removes the directory with everything written into it, even after a failed expectation.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write_file(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = dir_ / name;
        // Binary mode writes the bytes unchanged. The stream is a temporary, so it is closed, and
        // its contents are on disk, before the path is returned.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }
    std::filesystem::path dir_;
};

TEST_F(SvgInfoFiles, ReadableFile) {
    const std::string contents = "<svg viewBox=\"0 0 1 1\"><path/></svg>\n";
    const std::string path = write_file("a.svg", contents);
    // A path that names a readable file is reported as the source. Its contents are what get
    // measured.
    const json::Value report = get_svg_info(path);
    EXPECT_EQ(json::write_compact(*report.find("source")), json::write_compact(json::Value(path)));
    // Bytes count the file's contents, not the length of the path string.
    EXPECT_EQ(report.find("bytes")->as_double(), static_cast<double>(contents.size()));
    EXPECT_EQ(report.find("paths")->as_double(), 1.0);
}

TEST_F(SvgInfoFiles, DirectoryGivesOnlyTheReadError) {
    const std::string path = dir_.string();
    // The expected message comes from read_svg_source itself, so the test does not depend on the
    // operating system's wording for a directory.
    const SvgSource source = read_svg_source(path);
    ASSERT_TRUE(source.read_error);
    json::Object expected;
    expected.emplace("error", *source.read_error);
    // A read error replaces the whole report with a one-member error object.
    EXPECT_EQ(get_svg_info(path), json::Value(expected));
}

TEST_F(SvgInfoFiles, FileThatDoesNotParse) {
    const std::string path = write_file("bad.svg", "<svg>");
    // A file that is read but does not parse gives the same error form as bad markup passed
    // directly.
    EXPECT_TRUE(info(path).starts_with(R"({"error":"XML parse error: Malformed XML. )")) << info(path);
}

}  // namespace
}  // namespace krelo::svg
