// The document variant: colours and opacities in force, the new root,
// transforms, the failure rule with and without keep_failed, and deep
// documents.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
        {"document order", "<svg><g stroke=\"red\"><path " + d + "/><g><path stroke=\"lime\" " + d +
             "/></g></g><path stroke=\"blue\" " + d + "/><rect/></svg>",
         document("", {bar_path("red"), bar_path("lime"), bar_path("blue")})},
        {"a path inside a path is not drawn",
         "<svg><path stroke=\"red\" " + d + "><path stroke=\"lime\" " + d + "/></path></svg>",
         document("", {bar_path("red")})},
        {"colour text escaped", "<svg><path stroke=\"url(&quot;#a&lt;&quot;) red\" " + d + "/></svg>",
         document("", {bar_path("url(&quot;#a&lt;&quot;) red")})},
        {"a colour that does not parse is dropped", "<svg><g stroke=\"red\"><path stroke=\"bogus\" " + d +
             "/></g></svg>",
         document("", {bar_path("red")})},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.svg), c.result) << c.name;
}

// The bar's centerline and width as the walk places it.
struct Placed {
    std::string d;
    std::string width;
};

Placed placed_bar(const std::string& svg) {
    const std::string out = run(svg);
    const auto width_at = out.find("stroke-width: ");
    const auto d_at = out.find(" d=\"");
    if (width_at == std::string::npos || d_at == std::string::npos) return {out, ""};
    const auto width_end = out.find("px", width_at);
    return {out.substr(d_at + 4, out.find('"', d_at + 4) - d_at - 4), out.substr(width_at + 14, width_end - width_at - 14)};
}

TEST(CenterlineDocument, TransformsOfThePathAndItsAncestors) {
    struct Case {
        std::string name;
        std::string svg;
        Placed expected;
    };
    const std::string d = std::string("d=\"") + kBar + "\"";
    const std::vector<Case> cases = {
        // The shape lies at x 100 to 180: so does its centerline.
        {"translated group", "<svg viewBox=\"0 0 200 100\"><g transform=\"translate(100 0)\"><path d=\"M0 40 H80 V60 H0 Z\"/></g></svg>",
         {"M169.75 49.75 L110.25 49.75", "20"}},
        {"own transform", "<svg><path transform=\"translate(10 20)\" " + d + "/></svg>", {"M104.75 24.75 L15.25 24.75", "10"}},
        // Ancestors apply outside in: scale(3), then the path's translate
        // inside it; the width grows with the scale.
        {"composed", "<svg><g transform=\"scale(3)\"><g><path transform=\"translate(0 10)\" " + d + "/></g></g></svg>",
         {"M284.75 44.75 L15.25 44.75", "30"}},
        {"rotated", "<svg><g transform=\"rotate(90)\"><path " + d + "/></g></svg>", {"M-5.25 94.75 L-5.25 5.25", "10"}},
        // A transform that does not read counts as none; the ancestors' stay.
        {"unreadable", "<svg><g transform=\"translate(5 0)\"><path transform=\"spin(3)\" " + d + "/></g></svg>",
         {"M99.75 4.75 L10.25 4.75", "10"}},
    };
    for (const auto& c : cases) {
        const Placed got = placed_bar(c.svg);
        EXPECT_EQ(got.d, c.expected.d) << c.name;
        EXPECT_EQ(got.width, c.expected.width) << c.name;
    }

    // A circle drawn 10 times smaller and scaled up is flattened as finely as
    // one drawn at its full size.
    const std::string ring = "M18 10 A8 8 0 1 1 2 10 A8 8 0 1 1 18 10 Z M17 10 A7 7 0 1 1 3 10 A7 7 0 1 1 17 10 Z";
    const std::string full = "M180 100 A80 80 0 1 1 20 100 A80 80 0 1 1 180 100 Z M170 100 A70 70 0 1 1 30 100 A70 70 0 1 1 170 100 Z";
    EXPECT_EQ(run("<svg><path transform=\"scale(10)\" d=\"" + ring + "\"/></svg>"), run("<svg><path d=\"" + full + "\"/></svg>"));
}

TEST(CenterlineDocument, OnlyDrawnPathsWhereTheyAreDrawn) {
    const std::string bar = std::string("d=\"") + kBar + "\"";
    // Never drawn where they stand: no centerline.
    for (const std::string& hidden :
         {"<defs><path " + bar + "/></defs>", "<clipPath id=\"c\"><path " + bar + "/></clipPath>",
          "<symbol id=\"s\"><path " + bar + "/></symbol>", "<g display=\"none\"><path " + bar + "/></g>",
          "<path style=\"display:none\" " + bar + "/>"}) {
        EXPECT_EQ(run("<svg>" + hidden + "</svg>"), "error: No path elements found in SVG input") << hidden;
    }
    // The shape a use draws at x 100 to 180: so does its centerline, with
    // the colour it inherits through the use.
    const std::string used =
        "<svg viewBox=\"0 0 300 100\"><defs><path id=\"p\" d=\"M0 40 H80 V60 H0 Z\"/></defs>"
        "<use href=\"#p\" x=\"100\" stroke=\"red\"/></svg>";
    EXPECT_EQ(run(used), "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 100\">\n"
                         "  <path style=\"fill: none; stroke: red; stroke-linecap: round; stroke-width: 20px; "
                         "stroke-linejoin: round;\" d=\"M169.75 49.75 L110.25 49.75\"/>\n</svg>");
    // Every drawn copy, in drawing order; the defs path itself gives none.
    const std::string twice =
        "<svg><defs><path id=\"p\" " + bar + "/></defs><use href=\"#p\" y=\"100\"/><use href=\"#p\" y=\"200\"/></svg>";
    const std::string out = run(twice);
    EXPECT_EQ(out.find("M94.75 4.75"), std::string::npos) << out;
    const auto first = out.find("d=\"M94.75 104.75 L5.25 104.75\"");
    const auto second = out.find("d=\"M94.75 204.75 L5.25 204.75\"");
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(second, std::string::npos) << out;
    EXPECT_LT(first, second);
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
    // A kept outline stays where its transforms drew it.
    EXPECT_EQ(run("<svg><g transform=\"translate(5 0)\"><path transform=\"scale(0.5 2)\" d=\"M0 0 L10 0 L10 10 L0 10\"/></g></svg>", keep),
              document("", {"<path d=\"M0 0 L10 0 L10 10 L0 10\" fill=\"black\" transform=\"matrix(0.5 0 0 2 5 0)\"/>"}));
    EXPECT_EQ(run("<svg><path transform=\"scale(1e999)\" d=\"M0 0 L10 0 L10 10 L0 10\"/></svg>", keep),
              document("", {"<path d=\"M0 0 L10 0 L10 10 L0 10\" fill=\"black\"/>"}));
    EXPECT_EQ(run("<svg><path"), "error: Could not parse SVG input: Could not parse SVG: Malformed XML. 1:6 unclosed token");
    CenterlineOptionsCore wide;
    wide.decimals = 70000;
    EXPECT_EQ(run("<svg>" + bar + "</svg>", wide), "error: --decimals must be at most 65535");
}

TEST(CenterlineDocument, PathsShareOneRasterBudget) {
    // A bar and a lone far point: at scale 2 without a cap, a raster of 4000
    // by 4000 cells, (4000 + 3)^2 cells of work. Four fit in the 2^26 cells of
    // a document, a fifth does not, however cheap each is to reconstruct.
    const std::string far = "<path d=\"M0 0 H40 V4 H0 Z M2000 2000\"/>";
    CenterlineOptionsCore options;
    options.max_size = 0;
    const std::string spent =
        "Raster budget spent: the paths of the document span more than 67108864 cells in all; lower --scale or "
        "--max-size";
    auto svg_of = [&](int paths) {
        std::string svg = "<svg>";
        for (int i = 0; i < paths; ++i) svg += far;
        return svg + "</svg>";
    };
    EXPECT_FALSE(run(svg_of(4), options).starts_with("error"));
    EXPECT_EQ(run(svg_of(5), options), "error: " + spent);
    EXPECT_EQ(run(svg_of(200), options), "error: " + spent);
    // With keep_failed the paths past the budget stay as filled outlines.
    options.keep_failed = true;
    const std::string kept = run(svg_of(6), options);
    auto count = [&](std::string_view part) {
        std::size_t n = 0;
        for (std::size_t at = kept.find(part); at != std::string::npos; at = kept.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<path style="), 4u);
    EXPECT_EQ(count("<path d=\"M0 0 H40 V4 H0 Z M2000 2000\" fill=\"black\"/>"), 2u);
    // Each document has its own budget.
    options.keep_failed = false;
    EXPECT_FALSE(run(svg_of(4), options).starts_with("error"));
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
