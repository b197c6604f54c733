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

// Each document puts a C0 control written as a CSS escape ("\1 ", "\1f ")
// or a tab ("\9 ") around or inside "http://host/": CSS decodes it, and the
// URL reader trims the controls and spaces around a URL and drops a tab
// anywhere, so a browser would load it.
constexpr std::string_view kControlDocuments[] = {
    R"x(<rect fill="url('\1 http://host/g.svg#g')"/>)x",
    R"x(<rect style="fill:url(\1f http://host/g.svg#g)"/>)x",
    R"x(<rect style="fill:url(ht\9 tp://host/g.svg#g)"/>)x",
    R"x(<rect style="fill:url('http://host/g.svg#g\1 ')"/>)x",
    R"x(<style>@import "\1 http://host/s.css";</style>)x",
    R"x(<style>@font-face{font-family:x;src:url("\1 http://host/f.woff")}</style>)x",
    R"x(<path style="fill:image-set('\1 http://host/a.png' 1x)"/>)x",
    R"x(<path style="fill:cross-fade(url(\1 http://host/a.png),url(#b),50%)"/>)x",
    R"x(<path style="mask-image:url(\1 http://host/m.png)"/>)x",
    R"x(<style>p{list-style-image:url(\1 http://host/l.png)}</style>)x",
    R"x(<style>p{border-image:url(\1 http://host/b.png) 5}</style>)x",
    R"x(<style>p::before{content:url(\1 http://host/c.png)}</style>)x",
    R"x(<style>rect{--u:url(\1 http://host/g.svg#g);fill:var(--u)}</style>)x",
    R"x(<style>svg{rect{fill:url(\1 http://host/g.svg#g)}}</style>)x",
    R"x(<rect><set attributeName="fill" to="url(\1 http://host/g.svg#g)"/></rect>)x",
    R"x(<rect cursor="url(\1 http://host/c.png),auto"/>)x",
    R"x(<foreignObject><style xmlns="http://www.w3.org/1999/xhtml">p{background:url(\1 http://host/b.png)}</style></foreignObject>)x",
};

// Sanitized strictly, no trace of the host is left; by default the URL
// stays. Either output sanitizes to itself.
void expect_hidden_url_removed(std::string_view body) {
    const std::string svg = std::string(kSvgStart) + std::string(body) + "</svg>";
    const SanitizeFlags strict_flags{.remove_external_refs = true, .allow_data_images = false};
    const Result<std::string> strict = sanitize_svg_text(svg, std::nullopt, strict_flags);
    ASSERT_TRUE(strict.has_value()) << svg;
    EXPECT_EQ(strict->find("host/"), std::string::npos) << svg << "\n" << *strict;
    EXPECT_EQ(sanitize_svg_text(*strict, std::nullopt, strict_flags).value_or("failed"), *strict) << svg;
    const Result<std::string> lenient = sanitize_svg_text(svg, std::nullopt, {});
    ASSERT_TRUE(lenient.has_value()) << svg;
    EXPECT_NE(lenient->find("host/"), std::string::npos) << svg << "\n" << *lenient;
    EXPECT_EQ(sanitize_svg_text(*lenient, std::nullopt, {}).value_or("failed"), *lenient) << svg;
}

TEST(SanitizeCssUrls, ControlCharactersAroundTheUrlHideNothing) {
    for (std::string_view body : kControlDocuments) expect_hidden_url_removed(body);
}

TEST(SanitizeCssUrls, HiddenExternalUrlsAreRemoved) {
    for (std::string_view body : kDocuments) expect_hidden_url_removed(body);
}

}  // namespace
}  // namespace krelo::optimizer
