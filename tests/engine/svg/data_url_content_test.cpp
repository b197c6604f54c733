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
        bool unclear = false;
    };
    const Case cases[] = {
        {"data:text/css,a", "text/css", "", false, "a"},
        {"DATA: Text/CSS ;charset=UTF-16LE; base64 ,QQA=", "Text/CSS", "UTF-16LE", true, "QQA="},
        {"data:text/css;charset=\"utf-8\";x=y,a,b", "text/css", "utf-8", false, "a,b", true},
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
        EXPECT_EQ(parts->unclear_header, c.unclear) << c.url;
    }
    EXPECT_FALSE(read_data_url("data:text/css").has_value());
    EXPECT_FALSE(read_data_url("dat:x,y").has_value());
}

// A header read as the fetch standard's data: URL reader and its MIME type
// reader read it (Chromium's reading of each of these was checked), and
// unclear where readers part.
TEST(ReadDataUrl, HeadersAsTheBrowserReadsThem) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view header;
        std::string_view charset;
        bool base64;
        bool unclear;
    };
    const Case cases[] = {
        // The first valid charset wins; a second one is unclear.
        {"text/css;charset=utf-16le", "utf-16le", false, false},
        {"text/css;CHARSET=UTF-16LE", "UTF-16LE", false, false},
        {"text/css;charset=utf-8;charset=utf-16le", "utf-8", false, true},
        {"text/css;charset=;charset=utf-16le", "utf-16le", false, false},
        {"text/css;charset;charset=utf-16le", "utf-16le", false, false},
        {"text/css;charset=utf-16le;charset=", "utf-16le", false, false},
        {"text/css;x=1;;charset=utf-16le;y", "utf-16le", false, false},
        // Blanks before a name and after a value are skipped; one before
        // "=" makes no parameter, one after it is read apart.
        {"text/css ; charset=utf-16le ", "utf-16le", false, false},
        {"text/css;charset=utf-16le ;x", "utf-16le", false, false},
        {"text/css;charset =utf-16le", "", false, true},
        {"text/css;charset= utf-16le", "", false, true},
        // Controls: the URL reader writes them as percent escapes (Chromium
        // a tab too); quotes and backslashes.
        {"text/css;charset=\tutf-16le", "\tutf-16le", false, true},
        {"text/css;\fcharset=utf-16le", "", false, true},
        {"text/css;charset=\"utf-16le\"", "utf-16le", false, true},
        {"text/css;charset=utf\\2d 16le", "utf\\2d 16le", false, true},
        // Base64: the header ends in ";", spaces and "base64", in any case.
        {"text/css;base64", "", true, false},
        {"text/css; BASE64 ", "", true, false},
        {"text/css;charset=utf-8;base64", "utf-8", true, false},
        {"text/css;base64;charset=utf-8", "utf-8", false, true},
        {"text/css;\fbase64", "", false, true},
        {"text/css;x=base64", "", false, false},
        {"text/css;base64;base64", "", true, true},
        {"text/css;%62ase64", "", false, false},
        // Parameters after a media type that is not type/subtype.
        {"text/css x;charset=utf-16le", "utf-16le", false, true},
        {";charset=utf-16le", "utf-16le", false, false},
        {"text/css x", "", false, false},
    };
    for (const Case& c : cases) {
        const std::string url = "data:" + std::string(c.header) + ",a";
        const std::optional<DataUrlParts> parts = read_data_url(url);
        ASSERT_TRUE(parts.has_value()) << c.header;
        EXPECT_EQ(parts->charset, c.charset) << c.header;
        EXPECT_EQ(parts->base64, c.base64) << c.header;
        EXPECT_EQ(parts->unclear_header, c.unclear) << c.header;
    }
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
        // A sheet named nothing takes the encoding of what imports it, which
        // may be UTF-16 or ISO-2022-JP: with a NUL or an ESC its text is
        // not known; a charset or a mark decides it.
        {"@\0i\0"sv, "", true, std::nullopt},
        {"a\x1B(Bb"sv, "", true, std::nullopt},
        {"@\0i\0"sv, "utf-8", true, std::string("@\0i\0"sv)},
        {"\xFF\xFE@\0i\0"sv, "", true, "@i"},
        {"a\x1B(Bb"sv, "", false, "a\x1B(Bb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data_url_text(c.bytes, c.charset, c.sheet), c.text) << c.bytes << " / " << c.charset;
    }
}

// Each byte of `text` in UTF-16LE (ASCII only), percent-encoded.
std::string percent_encoded_utf16le(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        out += '%';
        out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
        out += kHex[static_cast<unsigned char>(c) & 0xF];
        out += "%00";
    }
    return out;
}

// Sheets whose data: URL headers readers part on, and sheets whose encoding
// comes from what imports them: each hides from a UTF-8 reading what
// Chromium reads and loads.
TEST(IsUnsafeUrlValue, DataUrlHeadersReadersPartOn) {
    constexpr UrlSafetyFlags kLocalOnly{.remove_external_refs = true, .allow_data_images = true};
    constexpr UrlSafetyFlags kDefault{};
    // "@import url(//h/a.css);" in UTF-8, percent-encoded so that no
    // reading of the outer text sees it.
    constexpr std::string_view kUtf8Sheet = "%40import%20url(%2F%2Fh/a.css);";
    const std::string inner = "data:text/css," + percent_encoded_utf16le("@import url(//h/a.css);");
    const std::string outer_utf16 =
        "@import url(\"data:text/css;charset=utf-16le," + percent_encoded_utf16le("@import url(\"" + inner + "\");") +
        "\");";
    const std::string cases[] = {
        "@import url(\"data:text/css;charset=utf-8;charset=utf-16le," + std::string(kUtf8Sheet) + "\");",
        "@import url(\"data:text/css;charset =utf-16le," + std::string(kUtf8Sheet) + "\");",
        "@import url(\"data:text/css;charset=\tutf-16le," + std::string(kUtf8Sheet) + "\");",
        // "\c " is a form feed, which the URL reader writes as "%0C": no Base64.
        "@import url(\"data:text/css;\\c base64," + std::string(kUtf8Sheet) + "\");",
        "@import url(\"data:text/css;\\9 charset=utf-16le," + std::string(kUtf8Sheet) + "\");",
        "@import url(\"data:text/css;base64;charset=utf-8,QGltcG9ydCB1cmwoLy9oL2EuY3NzKTs=\");",
        // A sheet inside a UTF-16 sheet is UTF-16 too unless it says otherwise.
        outer_utf16,
    };
    for (const std::string& value : cases) {
        EXPECT_TRUE(is_unsafe_url_value(value, kLocalOnly)) << value;
        EXPECT_TRUE(is_unsafe_url_value(value, kDefault)) << value;
    }
    // A clear header is judged by what it carries: a harmless sheet in the
    // first charset, or in UTF-8 left to its importer, is safe.
    EXPECT_FALSE(is_unsafe_url_value("@import url(\"data:text/css;charset=utf-8;x=y,a%7Bfill:red%7D\");", kLocalOnly));
    EXPECT_FALSE(is_unsafe_url_value("@import url(\"data:text/css; charset=utf-8 ,a%7Bfill:red%7D\");", kLocalOnly));
    EXPECT_TRUE(is_unsafe_url_value("@import url(\"data:text/css;charset=utf-8," + std::string(kUtf8Sheet) + "\");",
                                    kLocalOnly));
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
