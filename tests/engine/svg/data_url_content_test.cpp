// Data URLs that a browser reads as a sheet or a document: found, decoded,
// and judged by the unsafe-value test like the value that holds them.
#include "svg/data_url_content.h"

#include <gtest/gtest.h>

#include <optional>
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
        // A URL ends where CSS ends its string or url(...), a backslash
        // escaping the closer; elsewhere it runs to the next "data:" or the
        // end, whatever follows it.
        {"url(data:text/html,x) url(data:text/xml,y)", {"x", "y"}},
        {"url(\"data:text/css,a\\\"b\") x", {"a\\\"b"}},
        {"url(data:text/css,a\\)b) x", {"a\\)b"}},
        {"data:text/css,x) data:text/css,y", {"x) ", "y"}},
        // Base64 is read up to its first character outside the alphabet.
        {"url(\"data:text/css;base64,YSBi\")", {"a b"}},
        // After @import any type is read as a sheet; elsewhere pictures,
        // fonts and the like are not read as documents.
        {"@import url( 'data:image/png,x');", {"x"}},
        {"@import \"data:,x\";", {"x"}},
        {"background:url(data:image/png,x)", {}},
        {"src:url(data:font/woff2;base64,AAAA)", {}},
        {"data:text/css", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(decoded_contents(c.reading), c.contents) << c.reading;
    const std::string huge = "data:text/css," + std::string(kMaxJudgedDataUrlBytes + 1, 'a');
    EXPECT_EQ(decoded_contents(huge), std::vector<std::string>{"(too long)"});
    // A small URL in a huge sheet ends where its string ends.
    const std::string sheet = "a{fill:url(\"data:image/svg+xml,x\")}" + std::string(kMaxJudgedDataUrlBytes, ' ');
    EXPECT_EQ(decoded_contents(sheet), std::vector<std::string>{"x"});
    EXPECT_FALSE(is_unsafe_url_value(sheet, {.remove_external_refs = true, .allow_data_images = true}));
    // URLs that overlap (each inside the string an escaped quote leaves
    // open) share one budget: each is short enough to be judged, but once
    // what they hold in all passes the budget, the next is too long.
    std::string overlapping;
    constexpr std::size_t kCopies = 20;
    for (std::size_t i = 0; i < kCopies; ++i) {
        overlapping += "\\\"data:text/css," + std::string(kMaxJudgedDataUrlBytes * 9 / 10 / kCopies, 'a');
    }
    static_assert(kCopies * kMaxJudgedDataUrlBytes * 9 / 10 / 2 > kMaxJudgedDataUrlBytesInAll);
    const std::vector<std::string> found = decoded_contents(overlapping);
    EXPECT_FALSE(found.empty());
    EXPECT_EQ(found.back(), "(too long)");
}

TEST(ReadDataUrl, Parts) {
    struct Case {
        std::string_view url;
        std::string_view media_type;
        std::string_view charset;
        bool base64;
        std::string_view body;
    };
    const Case cases[] = {
        {"data:text/css,a", "text/css", "", false, "a"},
        {"DATA: Text/CSS ;charset=UTF-16LE; base64 ,QQA=", "Text/CSS", "UTF-16LE", true, "QQA="},
        {"data:text/css;charset=\"utf-8\";x=y,a,b", "text/css", "utf-8", false, "a,b"},
        {"data:;base64,", "", "", true, ""},
        {"data:base64,x", "base64", "", false, "x"},
    };
    for (const Case& c : cases) {
        const std::optional<DataUrlParts> parts = read_data_url(c.url);
        ASSERT_TRUE(parts.has_value()) << c.url;
        EXPECT_EQ(parts->media_type, c.media_type) << c.url;
        EXPECT_EQ(parts->charset, c.charset) << c.url;
        EXPECT_EQ(parts->base64, c.base64) << c.url;
        EXPECT_EQ(parts->body, c.body) << c.url;
    }
    EXPECT_FALSE(read_data_url("data:text/css").has_value());
    EXPECT_FALSE(read_data_url("dat:x,y").has_value());
}

// The encoding a browser picks: a byte-order mark, the charset parameter,
// a sheet's "@charset", else UTF-8; one not decoded here gives none.
TEST(DataUrlText, DecodesAsTheBrowserPicks) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;
        std::string_view charset;
        bool sheet;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"a{}", "", true, "a{}"},
        {"\xEF\xBB\xBF" "a"sv, "", true, "a"},
        {"\xFF\xFE@\0i\0"sv, "", true, "@i"},
        {"\xFE\xFF\0@\0i"sv, "", true, "@i"},
        // The mark wins over the parameter.
        {"\xFE\xFF\0@\0i"sv, "utf-8", true, "@i"},
        {"@\0i\0"sv, "UTF-16LE", true, "@i"},
        {"\0@\0i"sv, "utf-16be", false, "@i"},
        {"@\0i\0"sv, "utf-16", true, "@i"},
        {"a", "iso-8859-1", true, "a"},
        {"a", "windows-1252", false, "a"},
        {"a", "iso-2022-jp", true, std::nullopt},
        {"a", "shift_jis", false, std::nullopt},
        {"a", "no-such-label", true, std::nullopt},
        // A lone surrogate and an odd last byte read as U+FFFD.
        {"\xFF\xFE\x00\xD8" "a"sv, "", true, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xFF\xFE\x3D\xD8\x00\xDE"sv, "", true, "\xF0\x9F\x98\x80"},
        // A sheet's own label: UTF-16 there means UTF-8.
        {"@charset \"utf-16le\";a", "", true, "@charset \"utf-16le\";a"},
        {"@charset \"ISO-2022-JP\";a", "", true, std::nullopt},
        {"@charset \"ISO-2022-JP\";a", "utf-8", true, "@charset \"ISO-2022-JP\";a"},
        // A document that names an encoding of its own.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg/>", "", false,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg/>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><svg/>", "", false, std::nullopt},
        {"<meta charset=shift_jis><p>", "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data_url_text(c.bytes, c.charset, c.sheet), c.text) << c.bytes << " / " << c.charset;
    }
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
        // Sheets in other encodings, decoded as a browser decodes them:
        // UTF-16LE with a mark, Base64; UTF-16BE with a mark and the
        // charset parameter, percent-encoded; an encoding not decoded.
        {"@import url(\"data:text/css;base64,//5AAGkAbQBwAG8AcgB0ACAAIgAvAC8AaAAvAGEAIgA7AA==\");", true, false},
        {"@import url(\"data:text/css,%FE%FF%00@%00i%00m%00p%00o%00r%00t%00%20%00%22%00/%00/%00h%00/%00a%00%22\");",
         true, false},
        {"@import url(\"data:text/css;charset=utf-16le,@%00i%00m%00p%00o%00r%00t%00%20%00%22%00/%00/%00h%00%22%00\");",
         true, false},
        {"@import url('data:text/css;charset=iso-2022-jp,@import%20url(h%1B(Bttp://h/a.css);');", true, true},
        {"@import url('data:text/css;charset=utf-16le,a%00');", false, false},
        // Escapes in the outer sheet are decoded before the URL ends: the
        // escaped quote does not end the string, and "\25 28" is "%28".
        {"@import url(\"d\\61ta:text/css,x\\\"%40import%20url\\25 28//h/a.css\\25 29\");", true, false},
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
