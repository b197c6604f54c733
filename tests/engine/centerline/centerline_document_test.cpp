// The document variant: colours and opacities in force, the new root, the
// failure rule with and without keep_failed, and deep documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "centerline/centerline_document.h"

namespace {

using krelo::centerline::centerline_svg_document;
using krelo::centerline::CenterlineOptionsCore;

constexpr const char* kBar = "M0 0 L100 0 L100 10 L0 10 Z";
constexpr const char* kBarCenterline = "M94.75 4.75 L5.25 4.75";

// The style text of a bar's centerline with the given colour and extra text.
std::string bar_path(const std::string& colour, const std::string& extra = "") {
    return "<path style=\"fill: none; stroke: " + colour +
           "; stroke-linecap: round; stroke-width: 10px; stroke-linejoin: round;" + extra + "\" d=\"" +
           kBarCenterline + "\"/>";
}

std::string document(const std::string& root_attributes, const std::vector<std::string>& paths) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\"" + root_attributes + ">";
    for (const auto& p : paths) out += "\n  " + p;
    return out + "\n</svg>";
}

std::string run(const std::string& svg, const CenterlineOptionsCore& options = {}) {
    auto r = centerline_svg_document(svg, options);
    return r ? *r : "error: " + r.error().message;
}

TEST(CenterlineDocument, ColoursOpacitiesAndRoot) {
    const std::string d = std::string("d=\"") + kBar + "\"";
    struct Case {
        std::string name;
        std::string svg;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"nothing in force", "<svg><path " + d + "/></svg>", document("", {bar_path("currentColor")})},
        {"group stroke", "<svg><g stroke=\"red\"><path " + d + "/></g></svg>", document("", {bar_path("red")})},
        {"fill when stroke none", "<svg><path fill=\"blue\" stroke=\"none\" " + d + "/></svg>",
         document("", {bar_path("blue")})},
        {"style over attribute", "<svg><path style=\"stroke:green\" stroke=\"red\" " + d + "/></svg>",
         document("", {bar_path("green")})},
        {"fill none", "<svg fill=\"none\"><path " + d + "/></svg>", document("", {bar_path("currentColor")})},
        {"own fill-opacity first",
         "<svg><g opacity=\"0.5\"><path fill-opacity=\"0.8\" " + d + "/></g></svg>",
         document("", {bar_path("currentColor", " stroke-opacity: 0.8;")})},
        {"inherited opacity", "<svg><g opacity=\"0.5\"><path " + d + "/></g></svg>",
         document("", {bar_path("currentColor", " stroke-opacity: 0.5;")})},
        {"stroke-opacity wins",
         "<svg style=\"stroke-opacity: .3\"><g opacity=\"0.5\"><path fill-opacity=\"0.8\" " + d + "/></g></svg>",
         document("", {bar_path("currentColor", " stroke-opacity: .3;")})},
        {"root attributes in order, escaped",
         "<svg height=\"5&amp;\" width=\"10mm\" viewBox=\"0 0 10 10\" id=\"x\"><path " + d + "/></svg>",
         document(" viewBox=\"0 0 10 10\" width=\"10mm\" height=\"5&amp;\"", {bar_path("currentColor")})},
        {"document order, transforms ignored",
         "<svg><g transform=\"scale(3)\" stroke=\"a\"><path " + d + "><path stroke=\"b\" " + d +
             "/></path></g><path stroke=\"c\" " + d + "/><rect/></svg>",
         document("", {bar_path("a"), bar_path("b"), bar_path("c")})},
        {"colour text escaped", "<svg><path stroke=\"&quot;&lt;\" " + d + "/></svg>",
         document("", {bar_path("&quot;&lt;")})},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.svg), c.result) << c.name;
}

TEST(CenterlineDocument, Failures) {
    const std::string open = "<path d=\"M0 0 L10 0 L10 10 L0 10\"/>";  // fills nothing
    CenterlineOptionsCore keep;
    keep.keep_failed = true;
    const std::string bar = std::string("<path fill=\"#0f0\" d=\"") + kBar + "\"/>";
    EXPECT_EQ(run("<svg><path/><rect/><circle r=\"3\"/></svg>"), "error: No path elements found in SVG input");
    EXPECT_EQ(run("<svg>" + open + bar + "</svg>"), "error: Rasterization produced an empty mask");
    EXPECT_EQ(run("<svg>" + open + bar + "</svg>", keep),
              document("", {"<path d=\"M0 0 L10 0 L10 10 L0 10\" fill=\"black\"/>", bar_path("#0f0")}));
    EXPECT_EQ(run("<svg fill=\"none\">" + open + "</svg>", keep),
              document("", {"<path d=\"M0 0 L10 0 L10 10 L0 10\" fill=\"none\"/>"}));
    EXPECT_EQ(run("<svg><path"), "error: Could not parse SVG input: Could not parse SVG: Malformed XML. 1:6 unclosed token");
    CenterlineOptionsCore wide;
    wide.decimals = 70000;
    EXPECT_EQ(run("<svg>" + bar + "</svg>", wide), "error: --decimals must be at most 65535");
}

TEST(CenterlineDocument, DeepDocument) {
    std::string svg = "<svg>";
    for (int i = 0; i < 1022; ++i) svg += "<g>";
    svg += std::string("<path d=\"") + kBar + "\"/>";
    for (int i = 0; i < 1022; ++i) svg += "</g>";
    svg += "</svg>";
    EXPECT_EQ(run(svg), document("", {bar_path("currentColor")}));
    EXPECT_TRUE(run("<svg><g>" + svg.substr(5) + "</g>").starts_with("error: Could not parse SVG input: "));
}

}  // namespace
