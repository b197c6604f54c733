// Data URLs that a browser reads as a sheet or a document: found, decoded,
// and judged by the unsafe-value test like the value that holds them.
#include "svg/data_url_content.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "svg/url_reading.h"

namespace krelo::svg {
namespace {

std::vector<std::string> decoded_contents(std::string_view reading) {
    std::vector<std::string> out;
    for (const DataUrlContent& content : data_urls_read_as_documents(reading)) {
        out.push_back(content.too_long ? "(too long)" : content.decoded);
    }
    return out;
}

TEST(DataUrlsReadAsDocuments, FoundAndDecoded) {
    struct Case {
        std::string_view reading;
        std::vector<std::string> contents;
    };
    const Case cases[] = {
        {"data:text/css,a%20b", {"a b"}},
        {"DATA:Text/CSS;base64,YSBi", {"a b"}},
        // Base64 text is percent-decoded first, and white space is skipped.
        {"data:image/svg+xml;base64,%59SB i", {"a b"}},
        // A URL runs to the next "data:" or the end, whatever follows it.
        {"url(data:text/html,x) url(data:text/xml,y)", {"x) url(", "y)"}},
        // Base64 is read up to its first character outside the alphabet.
        {"url(\"data:text/css;base64,YSBi\")", {"a b"}},
        // After @import any type is read as a sheet; elsewhere pictures,
        // fonts and the like are not read as documents.
        {"@import url( 'data:image/png,x');", {"x');"}},
        {"@import \"data:,x\";", {"x\";"}},
        {"background:url(data:image/png,x)", {}},
        {"src:url(data:font/woff2;base64,AAAA)", {}},
        {"data:text/css", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(decoded_contents(c.reading), c.contents) << c.reading;
    const std::string huge = "data:text/css," + std::string(kMaxJudgedDataUrlBytes + 1, 'a');
    EXPECT_EQ(decoded_contents(huge), std::vector<std::string>{"(too long)"});
}

TEST(IsUnsafeUrlValue, JudgesWhatDataUrlsCarry) {
    constexpr UrlSafetyFlags kLocalOnly{.remove_external_refs = true, .allow_data_images = true};
    constexpr UrlSafetyFlags kDefault{};
    struct Case {
        std::string_view value;
        bool unsafe_local_only;
        bool unsafe_default;
    };
    const Case cases[] = {
        {"@import url(\"data:text/css,@import%20url(%68ttp://host/a.css);\");", true, false},
        {"@import 'data:image/png;base64,QGltcG9ydCAiLy9ob3N0L2EuY3NzIjs=';", true, false},
        // The CSS escapes of the outer sheet are decoded before the URL's
        // percent escapes, as a browser does: "\25 68" is "%68", an "h".
        {"@import url(\"data:text/css,*{background:url(\\25 68ttp://host/a.png)}\");", true, false},
        // Nested data URLs are judged in turn.
        {"@import url(\"data:text/css,@import%20url('data:text/css,@import%2520url(//host/a.css);');\");", true,
         false},
        {"background:url(data:image/svg+xml,%3Csvg%20onload='javascript:x()'/%3E)", true, true},
        // Pictures carry nothing that loads.
        {"background:url(data:image/png,%68ttp://host/a.png)", false, false},
        {"@import url(\"data:text/css,a{fill:red}\");", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_unsafe_url_value(c.value, kLocalOnly), c.unsafe_local_only) << c.value;
        EXPECT_EQ(is_unsafe_url_value(c.value, kDefault), c.unsafe_default) << c.value;
    }
    // Each level hides the next one's "data:" from itself by a percent
    // escape: a sheet harmless at every level is safe four levels down,
    // and taken for unsafe below that.
    auto nested = [](int levels) {
        std::string sheet = "a{fill:red}";
        for (int level = 0; level < levels; ++level) {
            std::string escaped;
            for (char c : sheet) escaped += c == '%' ? std::string("%25") : std::string(1, c);
            for (std::size_t at = escaped.find("data:"); at != std::string::npos; at = escaped.find("data:", at)) {
                escaped.replace(at, 5, "d%61ta:");
            }
            sheet = "@import url(data:text/css," + escaped + ");";
        }
        return sheet;
    };
    EXPECT_FALSE(is_unsafe_url_value(nested(4), kDefault));
    EXPECT_TRUE(is_unsafe_url_value(nested(6), kDefault));
}

}  // namespace
}  // namespace krelo::svg
