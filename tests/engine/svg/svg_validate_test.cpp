// The validation report: exact compact JSON, the order of findings, each
// check's trigger and non-trigger, strictness and the failure form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "json/json_writer.h"
#include "svg/svg_source.h"
#include "svg/svg_validate.h"

namespace krelo::svg {
namespace {

// Non-strict unless the caller asks; strictness only changes "valid", as the cases below show.
std::string report(std::string_view svg, bool strict = false) {
    return json::write_compact(validate_svg(svg, strict));
}

// Issue texts "level: reason", in report order.
std::vector<std::string> issues(std::string_view svg) {
    // Flattens each finding to "level: reason" so a case can compare order and text in one vector.
    std::vector<std::string> out;
    const json::Value r = validate_svg(svg, false);
    // The failure form also carries an "issues" array, so this lookup holds for unparsable text
    // too.
    for (const json::Value& issue : r.find("issues")->as_array()) {
        out.push_back(issue.find("level")->as_string() + ": " + issue.find("reason")->as_string());
    }
    return out;
}

using Issues = std::vector<std::string>;

TEST(ValidateSvg, CleanDocument) {
    // A markup argument gives a null source, and a document with no findings is valid in either
    // mode. Keys come out in byte order.
    EXPECT_EQ(report(R"#(<svg viewBox="0 0 1 1"/>)#"), R"#({"error":null,"issues":[],"source":null,"valid":true})#");
    EXPECT_EQ(report(R"#(<svg viewBox="0 0 1 1"/>)#", true), R"#({"error":null,"issues":[],"source":null,"valid":true})#");
}

// The same warning is listed in both modes. Only "valid" flips to false when strict.
TEST(ValidateSvg, WarningsCountOnlyWhenStrict) {
    const char* svg = R"#(<svg width="10"/>)#";
    const char* warning = R"#({"level":"warning","reason":"SVG has neither viewBox nor width/height dimensions"})#";
    EXPECT_EQ(report(svg), std::string(R"#({"error":null,"issues":[)#") + warning + R"#(],"source":null,"valid":true})#");
    EXPECT_EQ(report(svg, true),
              std::string(R"#({"error":null,"issues":[)#") + warning + R"#(],"source":null,"valid":false})#");
}

// Document checks come first (root name, then dimensions) and the element walk after, which is why
// the unknown-element warning for html is last.
TEST(ValidateSvg, DocumentChecks) {
    EXPECT_EQ(issues("<html/>"), (Issues{"error: Root element is not <svg>",
                                         "warning: SVG has neither viewBox nor width/height dimensions",
                                         "warning: Unknown or uncommon SVG element: html"}));
    EXPECT_EQ(report("<html/>"),
              R"#({"error":null,"issues":[{"level":"error","reason":"Root element is not <svg>"},)#"
              R"#({"level":"warning","reason":"SVG has neither viewBox nor width/height dimensions"},)#"
              R"#({"level":"warning","reason":"Unknown or uncommon SVG element: html"}],"source":null,"valid":false})#");
    // Presence alone counts, and width with height is enough.
    EXPECT_EQ(issues(R"#(<svg viewBox=""/>)#"), Issues{});
    // Presence decides: empty width and height are enough, but height alone is not.
    EXPECT_EQ(issues(R"#(<svg width="" height=""/>)#"), Issues{});
    EXPECT_EQ(issues(R"#(<svg height="1"/>)#"),
              Issues{"warning: SVG has neither viewBox nor width/height dimensions"});
    // A prefixed svg root is an svg root.
    EXPECT_EQ(issues(R"#(<s:svg xmlns:s="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>)#"), Issues{});
    // Sizes in another namespace are not the document's; a handler there is still one.
    EXPECT_EQ(issues(R"#(<svg xmlns:u="urn:x" u:viewBox="0 0 1 1" u:width="1" u:height="1" u:onload="x"/>)#"),
              (Issues{"warning: SVG has neither viewBox nor width/height dimensions",
                      "error: Event handler attribute on <svg>: onload"}));
}

// Each case is the body of a root that already has a viewBox, so only findings from the body
// appear.
TEST(ValidateSvg, ElementChecks) {
    struct Case {
        const char* label;
        const char* body;
        Issues expected;
    };
    // Element names are matched case-sensitively: "script" is an error and "SCRIPT" only unknown.
    // Every occurrence is reported, with no deduplication, and the walk is depth-first pre-order,
    // so a parent's finding precedes its children's.
    const std::vector<Case> cases = {
        {"script is known", "<script/>", {"error: SVG contains a <script> element"}},
        {"SCRIPT is unknown", "<SCRIPT/>", {"warning: Unknown or uncommon SVG element: SCRIPT"}},
        {"every unknown occurrence", "<filter/><foreignObject/><textPath/><filter/>",
         {"warning: Unknown or uncommon SVG element: filter",
          "warning: Unknown or uncommon SVG element: foreignObject",
          "warning: Unknown or uncommon SVG element: textPath",
          "warning: Unknown or uncommon SVG element: filter"}},
        {"the known names",
         "<g/><defs/><path/><rect/><circle/><ellipse/><line/><polyline/><polygon/><text/><tspan/><image/>"
         "<style/><metadata/><desc/><title/><linearGradient/><radialGradient/><stop/><clipPath/><mask/>"
         "<pattern/><symbol/><use/><marker/><a/><svg viewBox=\"0 0 1 1\"/>",
         {}},
        {"depth-first pre-order", "<g><foo/><bar><baz/></bar></g><qux/>",
         {"warning: Unknown or uncommon SVG element: foo", "warning: Unknown or uncommon SVG element: bar",
          "warning: Unknown or uncommon SVG element: baz", "warning: Unknown or uncommon SVG element: qux"}},
    };
    for (const auto& c : cases) {
        // The viewBox on the wrapper keeps the dimension warning out of each expected list.
        EXPECT_EQ(issues(std::string(R"#(<svg viewBox="0 0 1 1">)#") + c.body + "</svg>"), c.expected) << c.label;
    }
}

TEST(ValidateSvg, AttributeChecks) {
    struct Case {
        const char* label;
        const char* element;
        Issues expected;
    };
    // Handlers are names starting with "on" in any case, so "on" and "onion" count and "o" does
    // not. The href check looks for lowercase "href" anywhere in the full name, prefix included,
    // and takes a value that, trimmed and compared in any case, starts with javascript: (a quoted
    // value or vbscript: passes). Style flags expression(), javascript: and data: except image
    // data. Editor attributes are found by namespace or by a lowercase marker in the key, with one
    // warning per attribute. Per attribute, the order is handler, href, style, editor.
    const std::vector<Case> cases = {
        {"event handler as written", R"#(<rect ONCLICK="x()"/>)#", {"error: Event handler attribute on <rect>: ONCLICK"}},
        {"bare on", R"#(<rect on="x"/>)#", {"error: Event handler attribute on <rect>: on"}},
        {"o alone", R"#(<rect o="x"/>)#", {}},
        {"onion is a handler too", R"#(<g onion="1"/>)#", {"error: Event handler attribute on <g>: onion"}},
        {"javascript href, prefixed and padded",
         R"#(<a xmlns:xlink="http://www.w3.org/1999/xlink" xlink:href="  JavaScript:alert(1)"/>)#",
         {"error: Potentially unsafe href on <a>"}},
        {"href anywhere in the name", R"#(<use myhrefx="javascript:x"/>)#", {"error: Potentially unsafe href on <use>"}},
        {"HREF is not href", R"#(<use HREF="javascript:x"/>)#", {}},
        {"vbscript href passes", R"#(<a href="vbscript:x"/>)#", {}},
        {"quoted javascript href passes", R"#(<a href="'javascript:x'"/>)#", {}},
        {"unsafe style", R"#(<rect style="width: expression(alert(1))"/>)#", {"error: Potentially unsafe style on <rect>"}},
        {"style with a data image", R"#(<rect style="background:url(data:image/png;base64,AA)"/>)#", {}},
        {"style with other data", R"#(<rect style="data:text/html,x"/>)#", {"error: Potentially unsafe style on <rect>"}},
        {"external style reference allowed", R"#(<rect style="fill:url(https://x/y)"/>)#", {}},
        {"editor attribute named by its key",
         R"#(<g xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" inkscape:label="L"/>)#",
         {"warning: Editor-specific attribute on <g>: inkscape:label"}},
        {"editor namespace under another prefix",
         R"#(<g xmlns:ns1="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" ns1:role="line"/>)#",
         {"warning: Editor-specific attribute on <g>: ns1:role"}},
        {"xlink attributes are no editor data",
         R"#(<use xmlns:xlink="http://www.w3.org/1999/xlink" xlink:href="#a" xlink:title="t"/>)#", {}},
        {"href and xlink:href both tested",
         R"#(<a xmlns:x="http://www.w3.org/1999/xlink" href="#a" x:href="javascript:x"/>)#",
         {"error: Potentially unsafe href on <a>"}},
        {"marker in the key, first marker wins", R"#(<g sodipodi-inkscape="1"/>)#",
         {"warning: Editor-specific attribute on <g>: sodipodi-inkscape"}},
        {"marker is case-sensitive", R"#(<g Figma="1" xfigma="2"/>)#",
         {"warning: Editor-specific attribute on <g>: xfigma"}},
        {"four checks in order on one attribute", R"#(<g onsketchhref="javascript:x"/>)#",
         {"error: Event handler attribute on <g>: onsketchhref", "error: Potentially unsafe href on <g>",
          "warning: Editor-specific attribute on <g>: onsketchhref"}},
        {"attributes in document order", R"#(<path sketch="1" onload="x" style="x:javascript:y"/>)#",
         {"warning: Editor-specific attribute on <path>: sketch", "error: Event handler attribute on <path>: onload",
          "error: Potentially unsafe style on <path>"}},
        {"element findings before attribute findings", R"#(<script onload="x"/>)#",
         {"error: SVG contains a <script> element", "error: Event handler attribute on <script>: onload"}},
    };
    // Same wrapper as the element cases, so the expected lists hold only attribute and element
    // findings.
    for (const auto& c : cases) {
        EXPECT_EQ(issues(std::string(R"#(<svg viewBox="0 0 1 1">)#") + c.element + "</svg>"), c.expected) << c.label;
    }
}

TEST(ValidateSvg, RootAttributesFollowDocumentChecks) {
    // The root's own attribute findings come after the document-level dimension warning.
    EXPECT_EQ(issues(R"#(<svg onload="x" inkscape-version="1"/>)#"),
              (Issues{"warning: SVG has neither viewBox nor width/height dimensions",
                      "error: Event handler attribute on <svg>: onload",
                      "warning: Editor-specific attribute on <svg>: inkscape-version"}));
}

TEST(ValidateSvg, TextThatDoesNotParse) {
    // The failure form is the same whatever strict says.
    for (const bool strict : {false, true}) {
        const json::Value r = validate_svg("not markup", strict);
        // The message is checked only by prefix, since the rest comes from the parser.
        const std::string& error = r.find("error")->as_string();
        EXPECT_TRUE(error.starts_with("XML parse error: Malformed XML. ")) << error;
        // Failure form: the message appears as "error" and as the reason of the single error
        // issue, and there is no "source" member.
        EXPECT_EQ(json::write_compact(r), R"#({"error":)#" + json::write_compact(json::Value(error)) +
                                              R"#(,"issues":[{"level":"error","reason":)#" +
                                              json::write_compact(json::Value(error)) + R"#(}],"valid":false})#");
    }
}

class ValidateSvgFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Seed and test name keep each test's directory apart across runs.
        dir_ = std::filesystem::temp_directory_path() /
               ("krelo_svg_validate_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(ValidateSvgFiles, FileGivesItsNameAsSource) {
    const std::string path = (dir_ / "ok.svg").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // validation reads it.
    std::ofstream(path) << R"#(<svg viewBox="0 0 1 1"/>)#";
    // A file argument reports its path as the source.
    EXPECT_EQ(report(path), R"#({"error":null,"issues":[],"source":)#" + json::write_compact(json::Value(path)) +
                                R"#(,"valid":true})#");
}

TEST_F(ValidateSvgFiles, DirectoryGivesTheFailureForm) {
    const std::string path = dir_.string();
    const SvgSource source = read_svg_source(path);
    ASSERT_TRUE(source.read_error);
    const std::string message = json::write_compact(json::Value(*source.read_error));
    // A read failure uses the same form as a parse failure, with no "source" even though a path
    // was given. The message is taken from read_svg_source rather than written out.
    EXPECT_EQ(report(path, true), R"#({"error":)#" + message + R"#(,"issues":[{"level":"error","reason":)#" + message +
                                      R"#(}],"valid":false})#");
}

}  // namespace
}  // namespace krelo::svg
