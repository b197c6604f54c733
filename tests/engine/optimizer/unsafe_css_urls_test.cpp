// The sanitizer reads every CSS text it judges as a browser does: a "/*"
// inside a string or an unquoted url(...) opens no comment, and escapes are
// decoded before a scheme is judged.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "optimizer/fixed_runs.h"

namespace krelo::optimizer {
namespace {

constexpr std::string_view kSvgStart = R"(<svg xmlns="http://www.w3.org/2000/svg">)";

// Each document hides "host/" behind a "/*" that is no comment and a "\68"
// that is an "h"; a browser would load it.
constexpr std::string_view kDocuments[] = {
    R"x(<style>a{stroke:"/*"}b{fill:url(\68ttp://host/g.svg#g)}</style>)x",
    R"x(<path style="stroke:&quot;/*&quot;;fill:url(\68ttp://host/g.svg#g)"/>)x",
    R"x(<path filter="url(/*) url(\68ttp://host/f.svg#f)"/>)x",
    R"x(<path style="fill:image-set('/*' 2x,'\68ttp://host/a.png' 1x)"/>)x",
    R"x(<path style="fill:-webkit-image-set('/*' 2x,'\68ttp://host/a.png' 1x)"/>)x",
    R"x(<path cursor="url('/*'), url(\68ttp://host/c.cur), auto"/>)x",
    R"x(<style>@font-face{font-family:x;src:url("/*"),url(\68ttp://host/f.woff)}</style>)x",
    R"x(<style>@charset "/*";@import "\68ttp://host/s.css";</style>)x",
    R"x(<path><set attributeName="filter" to="url(/*) url(\68ttp://host/f.svg#f)"/></path>)x",
    R"x(<foreignObject><style xmlns="http://www.w3.org/1999/xhtml">p{color:"/*"}p{background:url(\68ttp://host/b.png)}</style></foreignObject>)x",
};

TEST(SanitizeCssUrls, HiddenExternalUrlsAreRemoved) {
    for (std::string_view body : kDocuments) {
        const std::string svg = std::string(kSvgStart) + std::string(body) + "</svg>";
        const Result<std::string> strict =
            sanitize_svg_text(svg, std::nullopt, {.remove_external_refs = true, .allow_data_images = false});
        ASSERT_TRUE(strict.has_value()) << svg;
        EXPECT_EQ(strict->find("host/"), std::string::npos) << svg << "\n" << *strict;
        // Without remove_external_refs the same documents keep their URLs.
        const Result<std::string> lenient = sanitize_svg_text(svg, std::nullopt, {});
        ASSERT_TRUE(lenient.has_value()) << svg;
        EXPECT_NE(lenient->find("host/"), std::string::npos) << svg << "\n" << *lenient;
    }
}

}  // namespace
}  // namespace krelo::optimizer
