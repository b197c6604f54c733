// The URLs of a CSS text written in their one form: decoded, as the URL
// reader takes them, quoted, and reading back as themselves.
#include "svg/css_url_form.h"

#include <gtest/gtest.h>

#include <string_view>

namespace krelo::svg {
namespace {

TEST(CanonicalCssUrls, WritesEachUrlAsTheBrowserReadsIt) {
    struct Case {
        std::string_view css;
        std::string_view written;
    };
    const Case cases[] = {
        // Without a backslash or a comment marker nothing changes.
        {"fill:url( a b );x:'\x01'", "fill:url( a b );x:'\x01'"},
        {"fill:url(#a)", "fill:url(#a)"},
        // Controls and blanks around a URL trimmed, tabs and line breaks
        // inside dropped, other controls percent-encoded.
        {"fill:url('\\1 http://h/x.svg#g')", "fill:url(\"http://h/x.svg#g\")"},
        {"fill:url(\\1 http://h/x)", "fill:url(\"http://h/x\")"},
        {"fill:url(ht\\9 tp://h/x)", "fill:url(\"http://h/x\")"},
        {"fill:url(a\\1 b)", "fill:url(\"a%01b\")"},
        {"fill:url('\\68  ttp://h/x')", "fill:url(\"h ttp://h/x\")"},
        // Quotes and backslashes in the URL are escaped.
        {"fill:url('a\\27\"b\\\\c')", "fill:url(\"a'\\\"b\\\\c\")"},
        // Comments after the string go with the function (one before it
        // makes a bad URL); the name's escapes are decoded.
        {"fill:url( 'a' /**/)", "fill:url(\"a\")"},
        {"fill:url( /**/'a')", "fill:url( /**/'a')"},
        {"fill:u\\72l('a')", "fill:url(\"a\")"},
        {"src:src('\\61')", "src:src(\"a\")"},
        // @import, its string or url(); image lists.
        {"@\\69mport '\\1 //h/a.css';", "@import \"//h/a.css\";"},
        {"@import url(\\2f/h/a.css);", "@import url(\"//h/a.css\");"},
        {"a{b:image-set('\\1 //h/a.png' 1x, url(b\\2e png) 2x)}",
         "a{b:image-set(\"//h/a.png\" 1x, url(\"b.png\") 2x)}"},
        {"a{b:-webkit-cross-fade(url(\\61), url('b'), 50%)}", "a{b:-webkit-cross-fade(url(\"a\"), url('b'), 50%)}"},
        // Only the URLs not in their one form are rewritten.
        {"a{font:'\\5FAE';fill:url(#a);stroke:url( 'b' );c:url(' c')}",
         "a{font:'\\5FAE';fill:url(#a);stroke:url( 'b' );c:url(\"c\")}"},
        // Strings that hold no URL, and what no browser reads as one, stay.
        {"a{content:'\\1 x';font-family:'\\5FAE'}", "a{content:'\\1 x';font-family:'\\5FAE'}"},
        {"a{b:url('a' x)} /*c*/", "a{b:url('a' x)} /*c*/"},
        {"a{b:url(a'b)} \\", "a{b:url(a'b)} \\"},
        {"a{b:url('a\nb')}\\", "a{b:url('a\nb')}\\"},
        // An unclosed URL or string is written closed, as the browser reads it.
        {"a{b:url(\\61", "a{b:url(\"a\")"},
        {"a{b:url('\\61", "a{b:url(\"a\")"},
        // A closer that matches no open block does not end image-set().
        {"b:image-set(] '\\61' 1x)", "b:image-set(] \"a\" 1x)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canonical_css_urls(c.css), c.written) << c.css;
        EXPECT_EQ(canonical_css_urls(c.written), c.written) << c.css;
    }
}

}  // namespace
}  // namespace krelo::svg
