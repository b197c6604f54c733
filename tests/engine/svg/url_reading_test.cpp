#include "svg/url_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {
namespace {

// The strictness settings the URL tests use.
constexpr UrlSafetyFlags kLocalOnly{.remove_external_refs = false, .allow_data_images = true};
constexpr UrlSafetyFlags kNoExternal{.remove_external_refs = true, .allow_data_images = true};
constexpr UrlSafetyFlags kNoDataImages{.remove_external_refs = false, .allow_data_images = false};

TEST(IsUnsafeUrlValue, Rules) {
    struct Case {
        std::string_view value;
        bool external;  // remove_external_refs
        bool images;    // allow_data_images
        bool unsafe;
    };
    const Case cases[] = {
        {"  'JavaScript:alert(1)' ", false, true, true},
        {"\"'javascript:x'\"", false, false, true},
        {"x vbscript:y", false, true, true},
        {"EXPRESSION(1)", false, true, true},
        {"data:image/png;base64,AA", false, true, false},
        {"data:image/png;base64,AA", true, true, false},
        {"data:image/png;base64,AA", false, false, true},
        {"data:text/html,x", false, true, true},
        {"https://example.org/a.png", false, true, false},
        {"https://example.org/a.png", true, true, true},
        {"http://x", true, true, true},
        {"//cdn/x", true, true, true},
        {"//cdn/x", false, true, false},
        {"url(HTTP://x)", true, true, true},
        {"fill: url(//x)", true, true, true},
        {"url(#grad)", true, true, false},
        {"#frag", true, false, false},
        {"", true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_unsafe_url_value(c.value, {.remove_external_refs = c.external, .allow_data_images = c.images}), c.unsafe)
            << c.value << " external=" << c.external << " images=" << c.images;
    }
}

// A browser drops tabs and line breaks anywhere in a URL, trims blanks and
// control characters around it and reads the scheme in any case; CSS decodes
// escapes. The test reads values the same way. An SVG data image can hold
// script, so it is no safe image.
TEST(IsUnsafeUrlValue, ReadsUrlsAsABrowserDoes) {
    for (std::string_view value : {
             "java\tscript:alert(1)",
             "jav\na\rscript:alert(1)",
             "\n\t javascript:alert(1)",
             "\x01\x1f JaVaScRiPt:alert(1)",
             "url(java\\73 cript:alert(1))",
             "url(\\6a\\61vascript:x)",
             "url(java\\script:x)",
             "vb\tscript:x",
             "expres\nsion(x)",
             " DATA:text/html,x",
             "data:image/svg+xml;base64,AA",
             "Data:Image/SVG+XML,x",
             "' data:text/html,x'",
         }) {
        EXPECT_TRUE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
    for (std::string_view value : {"java script:x", "#javascript", "data:image/png;base64,AA", "\\", "url(x\\"}) {
        EXPECT_FALSE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
}

// With remove_external_refs, CSS loads an external URL however it is
// quoted: url() with quotes or blanks, @import of a string, image-set().
TEST(IsUnsafeUrlValue, ExternalReferencesInAnyCssForm) {
    for (std::string_view value : {
             "fill:url(\"https://x/a.png\")",
             "fill:url( 'HTTP://x/a.png' )",
             "fill:url( //x/a.png)",
             "@import 'https://x/a.css';",
             "@import\t\"//x/a.css\";",
             "a{background:image-set(\"https://x/a.png\" 1x)}",
         }) {
        EXPECT_TRUE(is_unsafe_url_value(value, kNoExternal)) << value;
        EXPECT_FALSE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
    for (std::string_view value : {"fill:url('#a')", "font-family:'Open Sans'", "''", "url(", "@import"}) {
        EXPECT_FALSE(is_unsafe_url_value(value, kNoExternal)) << value;
    }
}

// For the web's schemes a browser reads a backslash as a slash, so these all
// name "//host/x"; CSS decodes its escapes first ("\9 " is a tab, which the
// URL reader then drops) and skips the comments between its tokens.
TEST(IsUnsafeUrlValue, BackslashesEscapesAndCommentsReachTheExternalTest) {
    for (std::string_view value : {
             "\\\\host/x",
             "/\\host/x",
             "\\/host/x",
             "http:\\\\host/x",
             "fill:url(/\\9 /host/x)",
             "fill:url(\\\\\\\\host/x)",
             "fill:url(\\2f\\2fhost/x)",
             "@import '\\2f\\2f host/a.css';",
             "@import url( \\/\\/host/a.css);",
             "@import /**/ url(\\/\\/host/a.css);",
             "a{background:URL(\\68ttp://host/a.png)}",
             // The URL reader trims C0 controls and spaces around a URL,
             // however CSS wrote them.
             "fill:url('\\1 http://host/x')",
             "fill:url(\\1f\\20 //host/x)",
             "@import \"\\7 \\1 //host/a.css\";",
             "a{b:image-set('\\1 http://host/a.png' 1x)}",
         }) {
        EXPECT_TRUE(is_unsafe_url_value(value, kNoExternal)) << value;
        EXPECT_FALSE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
    // A control inside a scheme is no scheme: the URL is relative.
    for (std::string_view value : {"\\host/x", "/x\\y", "url(a\\/b)", "fill:url(#a\\9 )", "fill:url(h\\1 ttp://host/x)"}) {
        EXPECT_FALSE(is_unsafe_url_value(value, kNoExternal)) << value;
    }
    EXPECT_TRUE(is_unsafe_url_value("java/**/script:x", kLocalOnly));
    // Inside an unquoted url(...) there is no comment: the first names the
    // relative URL "java/**/script:x", the second is a bad URL, which a
    // browser ignores.
    EXPECT_FALSE(is_unsafe_url_value("url(java/**/script:x)", kLocalOnly));
    EXPECT_FALSE(is_unsafe_url_value("@import url( /**/ \\/\\/host/a.css);", kNoExternal));
}

// A picture's source may be any data image, an SVG one too (a picture runs
// no script), and untyped data whose bytes are a raster image.
TEST(IsUnsafeImageSource, KeepsPicturesOnly) {
    struct Case {
        std::string_view value;
        bool unsafe_with_images;  // allow_data_images true
    };
    const Case cases[] = {
        {"data:image/svg+xml;base64,PHN2Zz48c2NyaXB0Lz48L3N2Zz4=", false},
        {"data:image/svg+xml,<svg onload='javascript:x'/>", false},
        {" Data:Image/PNG;base64,AAAA", false},
        {"data:;base64,iVBORw0KGgoAAAANSUhEUg==", false},                          // PNG
        {"data:application/octet-stream;base64,/9j/4AAQSkZJRg==", false},         // JPEG
        {"data:APPLICATION/OCTET-STREAM;base64,R0lG ODlhAQABAAAAACw=", false},    // GIF, a blank inside
        {"data:;base64,UklGRiQAAABXRUJQVlA4IA==", false},                         // WebP
        {"data:,%89PNG%0D%0A%1A%0A", false},                                       // percent-encoded PNG
        {"data:;base64,PHN2Zz48L3N2Zz4=", true},                                   // SVG text, untyped
        {"data:application/octet-stream;base64,UklGRiQAAABBVkkgTElTVA==", true},  // a RIFF video
        {"data:application/octet-stream;base64,iVBO!", true},
        {"data:text/html;base64,iVBORw0KGgoAAAANSUhEUg==", true},
        {"data:;base64", true},
        {"javascript:x", true},
        {"#a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_unsafe_image_source(c.value, kLocalOnly), c.unsafe_with_images) << c.value;
        const bool data = c.value.find("ata:") != std::string_view::npos;
        EXPECT_EQ(is_unsafe_image_source(c.value, kNoDataImages), c.unsafe_with_images || data) << c.value;
    }
    EXPECT_TRUE(is_unsafe_image_source("//host/a.png", kNoExternal));
    EXPECT_FALSE(is_unsafe_image_source("//host/a.png", kLocalOnly));
    // Elsewhere an SVG data image can run as a document.
    EXPECT_TRUE(is_unsafe_url_value("data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=", kLocalOnly));
}

// CSS texts that hide an external URL behind a "/*" that opens no comment
// (it stands in a string or an unquoted url(...)) and an escaped scheme
// ("\68" is "h"): the CSS reading finds every URL, in every function that
// loads one.
constexpr std::string_view kHiddenExternalCss[] = {
    R"(stroke:"/*";fill:url(\68ttp://host/g.svg#g))",
    R"(url(/*) url(\68ttp://host/f.svg#f))",
    R"(background:image-set('/*' 2x,'\68ttp://host/a.png' 1x))",
    R"(background:-webkit-image-set('/*' 2x,'\68ttp://host/a.png' 1x))",
    R"(background:image('/*','\68ttp://host/a.png'))",
    R"(background:cross-fade(url('/*'),url(\68ttp://host/a.png)))",
    R"(url('/*'), url(\68ttp://host/c.cur), auto)",
    R"(@font-face{font-family:x;src:url("/*"),url(\68ttp://host/f.woff)})",
    R"(@charset "/*";@import "\68ttp://host/s.css";)",
    R"(@charset "/*";@import url(\68ttp://host/s.css);)",
    R"(a{stroke:"/*"}b{fill:url("\68ttp://host/g.svg#g")})",
    "a{content:'/*\n';fill:url(\\68ttp://host/g.svg#g)}",
};

TEST(IsUnsafeUrlValue, CommentMarkersInStringsAndUrlsHideNothing) {
    for (std::string_view css : kHiddenExternalCss) {
        EXPECT_TRUE(is_unsafe_url_value(css, kNoExternal)) << css;
        EXPECT_FALSE(is_unsafe_url_value(css, kLocalOnly)) << css;
        EXPECT_TRUE(calls_css_loader(css)) << css;
    }
    // The same with a script scheme, under every flag.
    EXPECT_TRUE(is_unsafe_url_value(R"(stroke:"/*";fill:url(\6a avascript:x()))", kLocalOnly));
    EXPECT_TRUE(is_unsafe_url_value(R"(x:url(/*);y:url(java\73 cript:x()))", kLocalOnly));
}

// What calls a CSS loader, in either reading: each name in any case,
// escaped or prefixed; "@import" loads a plain string.
TEST(CallsCssLoader, FunctionsAndRulesThatLoad) {
    const std::pair<std::string_view, bool> cases[] = {
        {"url(a.png)", true},
        {"URL(a.png)", true},
        {"src(\"a.png\")", true},
        {"image('a.png')", true},
        {"-webkit-image-set('a.png' 1x)", true},
        {"-webkit-cross-fade(url(a),url(b),50%)", true},
        {"@import 'a.css'", true},
        {"@IMPORT \"a.css\"", true},
        {"\\75rl(a.png)", true},
        {"@\\69mport 'a.css'", true},
        {"an image, a source", false},
        {"rgb(1 2 3)", false},
        {"ur/**/l(a.png)", false},
        {"#a", false},
    };
    for (auto [value, loads] : cases) EXPECT_EQ(calls_css_loader(value), loads) << value;
}

}  // namespace
}  // namespace krelo::svg
