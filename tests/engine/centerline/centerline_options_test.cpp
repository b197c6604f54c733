// The centerline option record: defaults, both JSON forms, field types and
// the message wrapper. (The JSON reader's general rules have their own tests.)
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "centerline/centerline_options.h"

namespace {

using krelo::centerline::CenterlineOptionsCore;
using krelo::centerline::default_centerline_options;
using krelo::centerline::parse_centerline_options_json;

CenterlineOptionsCore read_ok(std::optional<std::string_view> text) {
    auto r = parse_centerline_options_json(text);
    EXPECT_TRUE(r) << (text ? *text : "<none>") << ": " << (r ? "" : r.error().message);
    return r ? *r : CenterlineOptionsCore{};
}

TEST(CenterlineOptions, DefaultsFromAbsentBlankAndEmptyForms) {
    const CenterlineOptionsCore d = default_centerline_options();
    EXPECT_EQ(d.emit, "path");
    EXPECT_EQ(d.mode, "longest");
    EXPECT_EQ(d.scale, 2.0);
    EXPECT_EQ(d.max_size, 1600u);
    EXPECT_EQ(d.curve_samples, 24u);
    EXPECT_EQ(d.simplify, 6.0);
    EXPECT_EQ(d.min_length, 20.0);
    EXPECT_EQ(d.stroke_width, "auto");
    EXPECT_EQ(d.linecap, "round");
    EXPECT_EQ(d.linejoin, "round");
    EXPECT_EQ(d.decimals, 3u);
    EXPECT_FALSE(d.polyline);
    EXPECT_EQ(d.fill_rule, "evenodd");
    EXPECT_EQ(d.svg_paths, "first");
    EXPECT_FALSE(d.keep_failed);
    EXPECT_EQ(d.bridge_gap, 0.0);
    // An absent text yields exactly the defaults listed above.
    EXPECT_EQ(read_ok(std::nullopt), d);
    // Blank text, white space alone, an empty object and an empty array all give the same
    // defaults. So an array may stop before its first field.
    for (const char* text : {"", " \t\n", "\u3000", "{}", "[]", " {} "}) EXPECT_EQ(read_ok(text), d) << text;
}

TEST(CenterlineOptions, ObjectFormSetsEveryField) {
    // The reader accepts values that later stages refuse, such as decimals 65536, and values like
    // min_length -1. A key that names no field is skipped without error.
    const auto o = read_ok(
        "{\"emit\":\"svg\",\"mode\":\"all\",\"scale\":3,\"max_size\":0,\"curve_samples\":7,\"simplify\":0.5,"
        "\"min_length\":-1,\"stroke_width\":\"3\",\"linecap\":\"butt\",\"linejoin\":\"miter\",\"decimals\":65536,"
        "\"polyline\":true,\"fill_rule\":\"nonzero\",\"svg_paths\":\"all\",\"keep_failed\":true,\"bridge_gap\":1e2,"
        "\"bridge-gap\":5}");
    EXPECT_EQ(o.emit, "svg");
    EXPECT_EQ(o.mode, "all");
    EXPECT_EQ(o.scale, 3.0);
    EXPECT_EQ(o.max_size, 0u);
    EXPECT_EQ(o.curve_samples, 7u);
    EXPECT_EQ(o.simplify, 0.5);
    EXPECT_EQ(o.min_length, -1.0);
    EXPECT_EQ(o.stroke_width, "3");
    EXPECT_EQ(o.linecap, "butt");
    EXPECT_EQ(o.linejoin, "miter");
    EXPECT_EQ(o.decimals, 65536u);  // refused later, by the stages that write numbers
    EXPECT_TRUE(o.polyline);
    EXPECT_EQ(o.fill_rule, "nonzero");
    EXPECT_EQ(o.svg_paths, "all");
    EXPECT_TRUE(o.keep_failed);
    EXPECT_EQ(o.bridge_gap, 100.0);  // the hyphenated key names no field
}

TEST(CenterlineOptions, ArrayFormFollowsDeclarationOrder) {
    // Array elements fill fields in declaration order. A single element sets only emit, even when
    // its value reads like a mode, and the rest keep their defaults.
    const auto only_emit = read_ok("[\"all\"]");
    EXPECT_EQ(only_emit.emit, "all");
    EXPECT_EQ(only_emit.mode, "longest");
    // Sixteen elements set every field, from emit through bridge_gap.
    const auto all = read_ok(
        "[\"d\",\"all\",1.5,10,4,0,0,\"auto\",\"square\",\"bevel\",2,true,\"evenodd\",\"all\",true,2.5]");
    EXPECT_EQ(all.emit, "d");
    EXPECT_EQ(all.scale, 1.5);
    EXPECT_EQ(all.max_size, 10u);
    EXPECT_EQ(all.linejoin, "bevel");
    EXPECT_TRUE(all.keep_failed);
    EXPECT_EQ(all.bridge_gap, 2.5);
}

TEST(CenterlineOptions, Messages) {
    const std::string prefix = "Invalid centerline options JSON: ";
    // Each message is the common prefix plus the reader's text, ending with the line and column
    // where reading stopped. The first case adds a seventeenth element, one more than there are
    // fields. Duplicate keys, wrong JSON types, a negative or fractional count, an overflowing
    // number and a bare null are each refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[\"d\",\"all\",1.5,10,4,0,0,\"auto\",\"square\",\"bevel\",2,true,\"evenodd\",\"all\",true,2.5,1]",
         "trailing characters at line 1 column 81"},
        {"{\"scale\":1,\"scale\":2}", "duplicate field `scale` at line 1 column 18"},
        {"{\"stroke_width\":3}", "invalid type: integer `3`, expected a string at line 1 column 17"},
        {"{\"max_size\":-1}", "invalid value: integer `-1`, expected u64 at line 1 column 14"},
        {"{\"decimals\":1.5}", "invalid type: floating point `1.5`, expected u64 at line 1 column 15"},
        {"{\"polyline\":1}", "invalid type: integer `1`, expected a boolean at line 1 column 13"},
        {"{\"scale\":\"2\"}", "invalid type: string \"2\", expected f64 at line 1 column 12"},
        {"{\"scale\":1e999}", "number out of range at line 1 column 14"},
        {"null", "invalid type: null, expected struct CenterlineOptionsCore at line 1 column 4"},
        {"\u00a0{}", "expected value at line 1 column 1"},
    };
    for (const auto& [text, message] : cases) {
        auto r = parse_centerline_options_json(text);
        // ASSERT rather than EXPECT, so error() is never read from a successful result.
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error().message, prefix + message) << text;
    }
    EXPECT_EQ(read_ok("{\"scale\":0}").scale, 0.0);  // read fine, refused when the driver runs
}

}  // namespace
