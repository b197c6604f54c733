// Typed reading of records: both JSON forms, duplicate, missing and unknown
// keys, wrong types, ranges, lengths, positions and the depth rule, on test
// records shaped like the system's option and image records.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json_reader.h"
#include "json/json_writer.h"

namespace jsontest {

namespace json = krelo::json;

// Shaped like the optimizer's plugin entry: a required name, free-form params.
struct PluginSpec {
    // Required, so an entry without it fails with "missing field `name`".
    std::string name;
    // Free-form and optional; an entry that omits it leaves a null value.
    json::Value params;
};

// The Tag argument selects this overload for PluginSpec. The static schema is built once on first
// call. The name given to RecordSchema is what error messages print. Array-form entries follow the
// order of the calls, so ["b", {...}] sets name then params. An empty array fails with "expected
// ... with 2 elements", and a third element gives trailing characters.
const json::RecordSchema<PluginSpec>& json_schema(json::Tag<PluginSpec>) {
    static const auto schema = json::RecordSchema<PluginSpec>("PluginSpecCore")
                                   .required("name", &PluginSpec::name)
                                   .field("params", &PluginSpec::params);
    return schema;
}

// Shaped like the optimizer's options: every field optional.
struct OptimizeOptions {
    // These initializers are what an empty object, an empty array or an absent key leaves in
    // place.
    std::string preset = "default";
    std::vector<PluginSpec> plugins;
    std::vector<std::string> disabled;
    std::optional<std::uint64_t> float_precision;
    bool multipass = false;
    bool pretty = false;
    std::uint64_t indent = 2;
    std::optional<std::string> eol;
    bool final_newline = false;
    std::optional<std::string> datauri;
};

// The order of the field calls is the array-form order, ten slots from preset to datauri; an
// eleventh element is reported as trailing characters. Passing usize_codec makes messages say
// "usize" and rejects every float, even integral ones like 1.0, -0 or 1e2. optional_of wraps it so
// that null leaves float_precision unset.
const json::RecordSchema<OptimizeOptions>& json_schema(json::Tag<OptimizeOptions>) {
    using O = OptimizeOptions;
    static const auto schema = json::RecordSchema<O>("OptimizeOptionsCore")
                                   .field("preset", &O::preset)
                                   .field("plugins", &O::plugins)
                                   .field("disabled", &O::disabled)
                                   .field("float_precision", &O::float_precision, json::optional_of(json::usize_codec))
                                   .field("multipass", &O::multipass)
                                   .field("pretty", &O::pretty)
                                   .field("indent", &O::indent, json::usize_codec)
                                   .field("eol", &O::eol)
                                   .field("final_newline", &O::final_newline)
                                   .field("datauri", &O::datauri);
    return schema;
}

// Shaped like the tracer's options: small unsigned, float and text fields.
struct TraceOptions {
    // Uses no codec, so the member types set the bounds and names in messages. A uint8 field
    // reports "u8" and rejects 300 and -1, a uint64 reports "u64", and the double reports "f64"
    // while accepting integer text such as 2.
    std::string mode = "palette";
    std::uint8_t alpha_threshold = 16;
    std::uint64_t max_colors = 8;
    double scale = 1.0;
    std::optional<std::string> title;
    std::vector<std::string> palette;
};

const json::RecordSchema<TraceOptions>& json_schema(json::Tag<TraceOptions>) {
    using T = TraceOptions;
    static const auto schema = json::RecordSchema<T>("TraceOptionsCore")
                                   .field("mode", &T::mode)
                                   .field("alpha_threshold", &T::alpha_threshold)
                                   .field("max_colors", &T::max_colors)
                                   .field("scale", &T::scale)
                                   .field("title", &T::title)
                                   .field("palette", &T::palette);
    return schema;
}

// Shaped like the image record: every field required.
struct Image {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // Each pixel must be a JSON array of exactly four values in 0..255. Three values give an
    // "invalid length" fault, and a fifth gives trailing characters.
    std::vector<std::array<std::uint8_t, 4>> pixels;
};

// Every field is required in both forms. The object form reports the first missing key in
// declaration order at its closing brace, and the array form needs all three elements.
const json::RecordSchema<Image>& json_schema(json::Tag<Image>) {
    static const auto schema = json::RecordSchema<Image>("ImageCore")
                                   .required("width", &Image::width)
                                   .required("height", &Image::height)
                                   .required("pixels", &Image::pixels);
    return schema;
}

}  // namespace jsontest

namespace {

namespace json = krelo::json;
using jsontest::Image;
using jsontest::OptimizeOptions;
using jsontest::TraceOptions;

struct MessageCase {
    std::string text;
    std::string message;
};

// Collapses success to "<ok>", so a case wrongly accepted fails with that text rather than with a
// message.
template <class T>
std::string message_of(const std::string& text) {
    auto r = json::read_json<T>(text);
    return r ? "<ok>" : r.error().message;
}

template <class T>
void expect_messages(const std::vector<MessageCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(message_of<T>(c.text), c.message) << c.text;
}

// A failure is recorded together with its message, but T{} is still returned so the caller's later
// expectations run against defaults.
template <class T>
T read_ok(const std::string& text) {
    auto r = json::read_json<T>(text);
    EXPECT_TRUE(r) << text << ": " << (r ? "" : r.error().message);
    return r ? *r : T{};
}

// Compares each field with its default initializer in OptimizeOptions.
void expect_default(const OptimizeOptions& o) {
    EXPECT_EQ(o.preset, "default");
    EXPECT_TRUE(o.plugins.empty());
    EXPECT_TRUE(o.disabled.empty());
    EXPECT_FALSE(o.float_precision);
    EXPECT_FALSE(o.multipass || o.pretty || o.final_newline);
    EXPECT_EQ(o.indent, 2u);
    EXPECT_FALSE(o.eol);
    EXPECT_FALSE(o.datauri);
}

// Both forms leave defaults when empty. In the last input, keys are matched by case, so "Preset"
// is unknown and skipped. Unknown keys may repeat ("x" twice) without a duplicate fault, and their
// values are never typed.
TEST(JsonRecordForms, EmptyObjectAndArrayGiveDefaults) {
    for (const char* text : {"{}", "[]", " \n{ }\t", "{\"Preset\":\"none\",\"x\":1,\"x\":[{}]}"}) {
        SCOPED_TRACE(text);
        expect_default(read_ok<OptimizeOptions>(text));
    }
}

TEST(JsonRecordForms, ObjectFormSetsNamedFields) {
    auto o = read_ok<OptimizeOptions>(
        "{\"indent\":0,\"pre\\u0073et\":\"none\",\"plugins\":[{\"name\":\"a\"},[\"b\",{\"k\":[1,2.5]}],"
        "{\"params\":3,\"name\":\"c\",\"other\":{}}],\"disabled\":[\"x\",\"y\"],\"float_precision\":null,"
        "\"multipass\":true,\"eol\":\"LF\",\"datauri\":\"word\",\"final_newline\":true}");
    EXPECT_EQ(o.indent, 0u);
    EXPECT_EQ(o.preset, "none");
    ASSERT_EQ(o.plugins.size(), 3u);
    EXPECT_EQ(o.plugins[0].name, "a");
    EXPECT_TRUE(o.plugins[0].params.is_null());
    EXPECT_EQ(o.plugins[1].name, "b");
    EXPECT_EQ(json::write_compact(o.plugins[1].params), "{\"k\":[1,2.5]}");
    EXPECT_EQ(o.plugins[2].name, "c");
    EXPECT_EQ(json::write_compact(o.plugins[2].params), "3");
    EXPECT_EQ(o.disabled, (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(o.float_precision);
    EXPECT_TRUE(o.multipass);
    EXPECT_EQ(o.eol, "LF");
    EXPECT_EQ(o.datauri, "word");
    EXPECT_TRUE(o.final_newline);
}

// A short array sets only its leading slots; ["none"] sets preset and leaves the rest at defaults.
// In ["alpha",0] the 0 lands in alpha_threshold, the second TraceOptions field, and max_colors
// keeps 8.
TEST(JsonRecordForms, ArrayFormFollowsDeclarationOrder) {
    EXPECT_EQ(read_ok<OptimizeOptions>("[\"none\"]").preset, "none");
    auto o = read_ok<OptimizeOptions>("[\"p\",[[\"a\"]],[\"d\"],3,true,true,4,\"crlf\",true,\"enc\"]");
    EXPECT_EQ(o.preset, "p");
    ASSERT_EQ(o.plugins.size(), 1u);
    EXPECT_EQ(o.disabled, std::vector<std::string>{"d"});
    EXPECT_EQ(o.float_precision, 3u);
    EXPECT_TRUE(o.multipass && o.pretty && o.final_newline);
    EXPECT_EQ(o.indent, 4u);
    EXPECT_EQ(o.eol, "crlf");
    EXPECT_EQ(o.datauri, "enc");
    auto t = read_ok<TraceOptions>("[\"alpha\",0]");
    EXPECT_EQ(t.mode, "alpha");
    EXPECT_EQ(t.alpha_threshold, 0);
    EXPECT_EQ(t.max_colors, 8u);
}

// A type fault names what was found and what was expected. The column is that of the value's last
// character: "null" gives 4 and "3" gives 1. A duplicate key is reported before its value is read,
// so the malformed "[}" after the second "preset" never surfaces. A null eol still counts as set.
// A sequence given for preset is refused at its '[', column 10, before its broken contents are
// read. The out-of-range integer is printed as a float in shortest digits, 18446744073709552000.0.
TEST(JsonRecordMessages, OptionsRecord) {
    expect_messages<OptimizeOptions>({
        {"null", "invalid type: null, expected struct OptimizeOptionsCore at line 1 column 4"},
        {"\"none\"", "invalid type: string \"none\", expected struct OptimizeOptionsCore at line 1 column 6"},
        {"3", "invalid type: integer `3`, expected struct OptimizeOptionsCore at line 1 column 1"},
        {"{} {}", "trailing characters at line 1 column 4"},
        {"{\"preset\":\"a\",\"preset\":\"a\"}", "duplicate field `preset` at line 1 column 22"},
        {"{\"preset\":\"a\",\"preset\" :[}", "duplicate field `preset` at line 1 column 23"},
        {"{\"eol\":null,\"eol\":\"lf\"}", "duplicate field `eol` at line 1 column 17"},
        {"{\"x\":[1,}", "expected value at line 1 column 9"},
        {"{\"x\":{\"a\":1,}}", "key must be a string at line 1 column 13"},
        {"{\"x\":tru}", "expected ident at line 1 column 9"},
        {"{\"x\":\"\\q\"}", "invalid escape at line 1 column 8"},
        {"{\"indent\":-1}", "invalid value: integer `-1`, expected usize at line 1 column 12"},
        {"{\"indent\":1.0}", "invalid type: floating point `1.0`, expected usize at line 1 column 13"},
        {"{\"indent\":-0}", "invalid type: floating point `-0.0`, expected usize at line 1 column 12"},
        {"{\"indent\":1e2}", "invalid type: floating point `100.0`, expected usize at line 1 column 13"},
        {"{\"indent\":18446744073709551616}",
         "invalid type: floating point `18446744073709552000.0`, expected usize at line 1 column 30"},
        {"{\"float_precision\":3.0}", "invalid type: floating point `3.0`, expected usize at line 1 column 22"},
        {"{\"float_precision\":\"3\"}", "invalid type: string \"3\", expected usize at line 1 column 22"},
        {"{\"multipass\":1}", "invalid type: integer `1`, expected a boolean at line 1 column 14"},
        {"{\"pretty\":null}", "invalid type: null, expected a boolean at line 1 column 14"},
        {"{\"disabled\":\"x\"}", "invalid type: string \"x\", expected a sequence at line 1 column 15"},
        {"{\"disabled\":[1]}", "invalid type: integer `1`, expected a string at line 1 column 14"},
        {"{\"disabled\":[\"a\",]}", "trailing comma at line 1 column 18"},
        {"{\"preset\":{}}", "invalid type: map, expected a string at line 1 column 10"},
        {"{\"preset\":[1,}", "invalid type: sequence, expected a string at line 1 column 10"},
        {"{\"eol\":false}", "invalid type: boolean `false`, expected a string at line 1 column 12"},
        {"{\"preset\":\"a\",}", "trailing comma at line 1 column 15"},
        {"{\"preset\" \"a\"}", "expected `:` at line 1 column 11"},
        {"{\"preset\":\"a\"", "EOF while parsing an object at line 1 column 13"},
        {"{\"preset\":\"a\" \"b\"}", "expected `,` or `}` at line 1 column 15"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{\n  \"indent\": \"x\"\n}", "invalid type: string \"x\", expected usize at line 2 column 15"},
        {"[\"default\",[],[],null,false,false,2,null,false,null,1]", "trailing characters at line 1 column 53"},
        {"[\"default\",[],[],null,false,false,2,null,false,null,]", "trailing comma at line 1 column 53"},
        {"[\"a\" \"b\"]", "expected `,` or `]` at line 1 column 6"},
        {"[null]", "invalid type: null, expected a string at line 1 column 5"},
    });
}

// Skipped values are still read for syntax; the first input covers nesting, exponents and escapes.
// Where the dynamic reader reports an EOF fault for "1." or "-", a skipped value ending there is
// reported as an invalid number.
TEST(JsonRecordUnknownKeys, SkippedWithWellFormedValues) {
    auto o = read_ok<OptimizeOptions>(
        "{\"x\":{\"a\":[1,-2.5e-3,{\"b\":null}],\"c\":\"\\u00e9\\\"\"},\"x\":true,\"pretty\":true,\"y\":[]}");
    EXPECT_TRUE(o.pretty);
    expect_messages<OptimizeOptions>({
        {"{\"x\":[1,]}", "expected value at line 1 column 9"},
        {"{\"x\":[1 2]}", "expected `,` or `]` at line 1 column 9"},
        {"{\"x\":{\"a\" 1}}", "expected `:` at line 1 column 11"},
        {"{\"x\":{\"a\":1 \"b\":2}}", "expected `,` or `}` at line 1 column 13"},
        {"{\"x\":[", "EOF while parsing a list at line 1 column 6"},
        {"{\"x\":{", "EOF while parsing an object at line 1 column 6"},
        {"{\"x\":-", "invalid number at line 1 column 6"},
        {"{\"x\":1.", "invalid number at line 1 column 7"},
        {"{\"x\":01}", "invalid number at line 1 column 7"},
        {"{\"x\":\"a", "EOF while parsing a string at line 1 column 7"},
        {"{\"x\":", "EOF while parsing a value at line 1 column 5"},
        {"{\"x\":1", "EOF while parsing an object at line 1 column 6"},
    });
}

TEST(JsonRecordMessages, PluginEntries) {
    // Array-form entries set name and then params; ["b"] alone leaves params null.
    auto two = read_ok<OptimizeOptions>("{\"plugins\":[[\"a\",{\"k\":1}],[\"b\"]]}");
    ASSERT_EQ(two.plugins.size(), 2u);
    EXPECT_EQ(json::write_compact(two.plugins[0].params), "{\"k\":1}");
    EXPECT_TRUE(two.plugins[1].params.is_null());
    // A missing name is reported at the entry's closing brace, column 24. The third element in
    // ["a",{},3] is trailing characters at column 21. Unlike skipped values, params is fully read
    // as a value, so 1e400 and a lone surrogate fail there.
    expect_messages<OptimizeOptions>({
        {"{\"plugins\":[{\"params\":1}]}", "missing field `name` at line 1 column 24"},
        {"{\"plugins\":[{\"name\":\"a\",\"name\":\"a\"}]}", "duplicate field `name` at line 1 column 30"},
        {"{\"plugins\":[{\"name\":\"a\",\"params\":1,\"params\":2}]}", "duplicate field `params` at line 1 column 43"},
        {"{\"plugins\":[[]]}", "invalid length 0, expected struct PluginSpecCore with 2 elements at line 1 column 14"},
        {"{\"plugins\":[[\"a\",{},3]]}", "trailing characters at line 1 column 21"},
        {"{\"plugins\":[\"removeDesc\"]}",
         "invalid type: string \"removeDesc\", expected struct PluginSpecCore at line 1 column 24"},
        {"{\"plugins\":{}}", "invalid type: map, expected a sequence at line 1 column 11"},
        {"{\"plugins\":[{\"name\":\"a\",\"params\":1e400}]}", "number out of range at line 1 column 38"},
        {"{\"plugins\":[{\"name\":\"a\",\"params\":{\"k\":\"\\ud800\"}}]}",
         "unexpected end of hex escape at line 1 column 46"},
    });
}

TEST(JsonRecordMessages, TraceLikeRecord) {
    // Integer text fills a double field; 2 reads as 2.0.
    EXPECT_EQ(read_ok<TraceOptions>("{\"scale\":2}").scale, 2.0);
    EXPECT_EQ(read_ok<TraceOptions>("{\"max_colors\":300}").max_colors, 300u);
    EXPECT_EQ(read_ok<TraceOptions>("{\"alpha_threshold\":255}").alpha_threshold, 255);
    // null leaves the optional title empty, while "" makes it present and empty.
    EXPECT_FALSE(read_ok<TraceOptions>("{\"title\":null}").title);
    EXPECT_EQ(read_ok<TraceOptions>("{\"title\":\"\"}").title, "");
    EXPECT_EQ(read_ok<TraceOptions>("{\"mode\":\"a\\u00e9\\ud83d\\ude00\"}").mode, "a\xc3\xa9\xf0\x9f\x98\x80");
    // Skipped values are checked for syntax only.
    EXPECT_EQ(read_ok<TraceOptions>("{\"zzz\":1e400,\"yyy\":\"\\ud800\",\"mode\":\"x\"}").mode, "x");
    expect_messages<TraceOptions>({
        {"{\"alpha_threshold\":300}", "invalid value: integer `300`, expected u8 at line 1 column 22"},
        {"{\"alpha_threshold\":-1}", "invalid value: integer `-1`, expected u8 at line 1 column 21"},
        {"{\"alpha_threshold\":1.5}", "invalid type: floating point `1.5`, expected u8 at line 1 column 22"},
        {"{\"max_colors\":-1}", "invalid value: integer `-1`, expected u64 at line 1 column 16"},
        {"{\"max_colors\":01}", "invalid number at line 1 column 16"},
        {"{\"max_colors\":\"a\\\"b\\n\\u0001\\u00a0\"}",
         "invalid type: string \"a\\\"b\\n\\u{1}\\u{a0}\", expected u64 at line 1 column 34"},
        {"{\"scale\":\"2\"}", "invalid type: string \"2\", expected f64 at line 1 column 12"},
        {"{\"scale\":1e400}", "number out of range at line 1 column 14"},
        {"{\"scale\":1.}", "invalid number at line 1 column 12"},
        {"{\"scale\":-}", "invalid number at line 1 column 11"},
        {"{\"scale\":true}", "invalid type: boolean `true`, expected f64 at line 1 column 13"},
        {"{\"palette\":null}", "invalid type: null, expected a sequence at line 1 column 15"},
        {"{\"title\":1}", "invalid type: integer `1`, expected a string at line 1 column 10"},
        {"{\"mode\":\"a\",\"mode\":\"a\"}", "duplicate field `mode` at line 1 column 18"},
        {"{\"mode\":\"\\udc00\"}", "lone leading surrogate in hex escape at line 1 column 15"},
        {"{\"mode\":nul}", "expected ident at line 1 column 12"},
        {"{\"mode\":tru", "EOF while parsing a value at line 1 column 11"},
        {"{\"mode\":\"a\"} x", "trailing characters at line 1 column 14"},
        {"\xc2\xa0{}", "expected value at line 1 column 1"},
        {"{}\xc2\xa0", "trailing characters at line 1 column 3"},
        {"[\"a\",1,2,1.0,null,[],3]", "trailing characters at line 1 column 22"},
    });
}

TEST(JsonRecordImage, AllFieldsRequired) {
    // Keys may come in any order in the object form.
    auto image = read_ok<Image>("{\"pixels\":[[1,2,3,4],[5,6,7,255]],\"height\":1,\"width\":2}");
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 1u);
    ASSERT_EQ(image.pixels.size(), 2u);
    EXPECT_EQ(image.pixels[1], (std::array<std::uint8_t, 4>{5, 6, 7, 255}));
    EXPECT_EQ(read_ok<Image>("[0,0,[]]").pixels.size(), 0u);
    expect_messages<Image>({
        {"{\"width\":1,\"height\":1}", "missing field `pixels` at line 1 column 22"},
        {"{\"height\":1}", "missing field `width` at line 1 column 12"},
        {"{}", "missing field `width` at line 1 column 2"},
        {"[]", "invalid length 0, expected struct ImageCore with 3 elements at line 1 column 2"},
        {"[1,2]", "invalid length 2, expected struct ImageCore with 3 elements at line 1 column 5"},
        {"[1,2, ]", "trailing comma at line 1 column 7"},
        {"[1,2,[],4]", "trailing characters at line 1 column 9"},
        {"[1,1,[[1,2,3]]]", "invalid length 3, expected an array of length 4 at line 1 column 13"},
        {"[1,1,[[1,2,3,4,5]]]", "trailing characters at line 1 column 16"},
        {"[1,1,[[1,2,3,4,]]]", "trailing comma at line 1 column 16"},
        {"[1,1,[[1,2,3,256]]]", "invalid value: integer `256`, expected u8 at line 1 column 16"},
        {"[1,1,[[1,2,3,-1]]]", "invalid value: integer `-1`, expected u8 at line 1 column 15"},
        {"[1,1,[{}]]", "invalid type: map, expected an array of length 4 at line 1 column 6"},
        {"{\"width\":-1}", "invalid value: integer `-1`, expected u64 at line 1 column 11"},
        {"\"x\"", "invalid type: string \"x\", expected struct ImageCore at line 1 column 3"},
        {"", "EOF while parsing a value at line 1 column 0"},
    });
}

// Sequences read at the top level without a schema. In the "{}" case the map is rejected before
// its brace is consumed, so the column is 0.
TEST(JsonRecordTypedSequences, ListOfListsOfFloats) {
    using Points = std::vector<std::vector<double>>;
    auto points = read_ok<Points>("[[0,0],[10,0.5],[-1e2,3]]");
    EXPECT_EQ(points, (Points{{0, 0}, {10, 0.5}, {-100, 3}}));
    expect_messages<Points>({
        {"[1, 2]", "invalid type: integer `1`, expected a sequence at line 1 column 2"},
        {"{}", "invalid type: map, expected a sequence at line 1 column 0"},
        {"[[0,\"x\"]]", "invalid type: string \"x\", expected f64 at line 1 column 7"},
        {"[[0,0]] x", "trailing characters at line 1 column 9"},
    });
}

// read_options_json treats text made only of whitespace as blank, including the Unicode spaces
// that the dynamic reader rejects, and gives defaults for it. A missing text also gives defaults.
// "null" is not blank and still fails the type check.
TEST(JsonRecordOptionsText, BlankTextGivesDefaults) {
    const auto& schema = json_schema(json::Tag<TraceOptions>{});
    for (const char* text : {"", " \t\n\r", "\xe3\x80\x80", "\xc2\x85\xc2\xa0"}) {
        auto r = json::read_options_json<TraceOptions>(std::string_view(text), schema);
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r->mode, "palette");
    }
    EXPECT_TRUE(json::read_options_json<TraceOptions>(std::nullopt, schema));
    auto bad = json::read_options_json<TraceOptions>(std::string_view("null"), schema);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "invalid type: null, expected struct TraceOptionsCore at line 1 column 4");
}

// Wraps inner in depth brackets on each side; nest(2, "{}") gives "[[{}]]".
std::string nest(std::size_t depth, std::string_view inner = "") {
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

// The record is level 1, so 126 arrays under "x" fit and a 127th is level 128. That opener sits at
// column 5 + 127 = 132, after the five characters of "{\"x\":". A million bare braces fail early,
// since the second one stands where a key is due. Nested "{\"a\":" objects hit the limit at 636,
// as in the dynamic reader.
TEST(JsonRecordDepth, CountsEveryLevelIncludingSkippedValues) {
    // The record itself is the first level.
    EXPECT_TRUE(json::read_json<OptimizeOptions>("{\"x\":" + nest(126) + "}"));
    EXPECT_EQ(message_of<OptimizeOptions>("{\"x\":" + nest(127) + "}"),
              "recursion limit exceeded at line 1 column 132");
    EXPECT_EQ(message_of<OptimizeOptions>("{\"x\":" + std::string(1'000'000, '[') + "}"),
              "recursion limit exceeded at line 1 column 132");
    EXPECT_EQ(message_of<OptimizeOptions>("{\"x\":" + std::string(1'000'000, '{') + "}"),
              "key must be a string at line 1 column 7");
    std::string deep_objects = "{\"x\":";
    for (int i = 0; i < 1'000'000; ++i) deep_objects += "{\"a\":";
    EXPECT_EQ(message_of<OptimizeOptions>(deep_objects), "recursion limit exceeded at line 1 column 636");
    // Options object, plugins array and entry take three levels; params may
    // nest 124 more.
    const std::string head = "{\"plugins\":[{\"name\":\"a\",\"params\":";
    EXPECT_TRUE(json::read_json<OptimizeOptions>(head + nest(124) + "}]}"));
    EXPECT_EQ(message_of<OptimizeOptions>(head + nest(125) + "}]}"),
              "recursion limit exceeded at line 1 column " + std::to_string(head.size() + 125));
    // In array form the outer array is the record, and the inner array lands in preset, which
    // refuses a sequence.
    EXPECT_EQ(message_of<OptimizeOptions>(nest(2, "{}")),
              "invalid type: sequence, expected a string at line 1 column 1");
}

}  // namespace
