// The option records and the image record in JSON: blank text, both forms,
// types, ranges and the reader's messages; the VTracer record's checks, its
// written form and its mapping onto the tracer's options.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "json/json_reader.h"
#include "trace/image_core.h"
#include "trace/trace_options.h"
#include "trace/vtracer_options.h"

namespace krelo::trace {
namespace {

// Missing text, empty text, text made only of blanks (one of them multibyte) and an empty object
// or array all give default_trace_options(). The blank test covers the whole text: a different
// multibyte prefix before '{}' is refused in the next test but one.
TEST(TraceOptionsJson, BlankTextAndEmptyFormsGiveTheDefaults) {
    const std::optional<std::string_view> texts[] = {std::nullopt, "", " \t\n\r", "\xe3\x80\x80", "{}", "[]", " {} "};
    for (const auto& text : texts) {
        Result<TraceOptionsCore> options = parse_trace_options_json(text);
        ASSERT_TRUE(options) << options.error().message;
        EXPECT_EQ(*options, default_trace_options());
    }
}

TEST(TraceOptionsJson, ReadsBothForms) {
    // The array form is positional, with mode first and then alpha_threshold. Fields past the end
    // keep their defaults.
    Result<TraceOptionsCore> options = parse_trace_options_json(R"(["alpha", 0])");
    ASSERT_TRUE(options);
    TraceOptionsCore expected;
    expected.mode = "alpha";
    expected.alpha_threshold = 0;
    EXPECT_EQ(*options, expected);

    // In the object form, field order does not matter and unknown fields are skipped whatever they
    // hold. Values are only type-checked: max_colors 300, the largest u64 for decimals and an
    // unknown mode are all accepted.
    options = parse_trace_options_json(
        R"({"palette": ["#ff0000"], "title": "", "scale": 2, "max_colors": 300, "unknown": [[{"x": null}]],)"
        R"( "decimals": 18446744073709551615, "mode": "Whatever", "drop_white": true})");
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_EQ(options->palette, std::vector<std::string>{"#ff0000"});
    EXPECT_EQ(options->title, std::optional<std::string>(""));
    EXPECT_EQ(options->scale, 2.0);
    EXPECT_EQ(options->max_colors, 300u);
    EXPECT_EQ(options->decimals, 18446744073709551615u);
    EXPECT_EQ(options->mode, "Whatever");
    EXPECT_TRUE(options->drop_white);

    // An explicit null leaves title unset. The empty string above is kept as a present, empty
    // title.
    options = parse_trace_options_json(R"({"title": null})");
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->title);
}

// Columns count from 1 and point at the last character read when the fault was found, so 'null'
// ends at column 4. The thirteen-element array is refused at its thirteenth element, so the array
// form holds at most twelve fields.
TEST(TraceOptionsJson, RefusalsNameTheReadersFault) {
    // An integer one past the u64 range is read as floating point and reported as one. 1e400
    // overflows even a double and gets its own message.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"null", "invalid type: null, expected struct TraceOptionsCore at line 1 column 4"},
        {"\"palette\"", "invalid type: string \"palette\", expected struct TraceOptionsCore at line 1 column 9"},
        {R"(["palette",16,250,false,24,8,4,1.0,3,null,"pixel",[],1])", "trailing characters at line 1 column 54"},
        {R"(["palette",])", "trailing comma at line 1 column 12"},
        {R"({"mode":"a","mode":"b"})", "duplicate field `mode` at line 1 column 18"},
        {R"({"alpha_threshold":300})", "invalid value: integer `300`, expected u8 at line 1 column 22"},
        {R"({"alpha_threshold":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 21"},
        {R"({"alpha_threshold":1.5})", "invalid type: floating point `1.5`, expected u8 at line 1 column 22"},
        {R"({"max_colors":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 16"},
        {R"({"max_colors":18446744073709551616})",
         "invalid type: floating point `18446744073709552000.0`, expected u64 at line 1 column 34"},
        {R"({"scale":"2"})", "invalid type: string \"2\", expected f64 at line 1 column 12"},
        {R"({"scale":1e400})", "number out of range at line 1 column 14"},
        {R"({"drop_white":1})", "invalid type: integer `1`, expected a boolean at line 1 column 15"},
        {R"({"title":5})", "invalid type: integer `5`, expected a string at line 1 column 10"},
        {R"({"palette":null})", "invalid type: null, expected a sequence at line 1 column 15"},
        {R"({"palette":[1]})", "invalid type: integer `1`, expected a string at line 1 column 13"},
        {R"({"unknown":[1,}})", "expected value at line 1 column 15"},
        {"{} x", "trailing characters at line 1 column 4"},
        {"\xc2\xa0{}", "expected value at line 1 column 1"},
    };
    for (const auto& c : cases) {
        Result<TraceOptionsCore> options = parse_trace_options_json(c.text);
        ASSERT_FALSE(options) << c.text;
        // Every refusal carries the same prefix before the reader's own message.
        EXPECT_EQ(options.error().message, "Invalid trace options JSON: " + c.message) << c.text;
    }
}

TEST(ImageJson, ReadsBothFormsAndRefusesWithTheReadersFault) {
    // Fields may come in any order. The array form is width, height and pixels, and each pixel is
    // an array of four channels.
    Result<ImageCore> image = read_image_json(R"({"pixels": [[1, 2, 3, 4]], "height": 1, "width": 1})");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<Rgba>{{1, 2, 3, 4}}));
    // [2, 0, []] is accepted: the reader does not compare the pixel count with width × height,
    // which grouping checks later.
    image = read_image_json(R"([2, 0, []])");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2u);

    // Unlike the option readers, these messages have no prefix. The array form needs exactly three
    // elements, and each pixel exactly four.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"({"width":1,"height":1})", "missing field `pixels` at line 1 column 22"},
        {R"({"height":1})", "missing field `width` at line 1 column 12"},
        {R"([1,2])", "invalid length 2, expected struct ImageCore with 3 elements at line 1 column 5"},
        {R"([1,1,[],4])", "trailing characters at line 1 column 9"},
        {R"([1,1,[[1,2,3]]])", "invalid length 3, expected an array of length 4 at line 1 column 13"},
        {R"([1,1,[[1,2,3,4,5]]])", "trailing characters at line 1 column 16"},
        {R"([1,1,[[1,2,3,256]]])", "invalid value: integer `256`, expected u8 at line 1 column 16"},
        {R"("image")", "invalid type: string \"image\", expected struct ImageCore at line 1 column 7"},
    };
    for (const auto& c : cases) {
        Result<ImageCore> refused = read_image_json(c.text);
        ASSERT_FALSE(refused) << c.text;
        EXPECT_EQ(refused.error().message, c.message) << c.text;
    }
}

// Like with() for the trace options, this edits a default VTracer record through the given
// callable.
VTracerOptionsCore vtracer_with(auto change) {
    VTracerOptionsCore options;
    change(options);
    return options;
}

// The record is read first, then checked field by field in a fixed order, and only the first
// failed check is reported. With both hierarchical and color_precision bad, the hierarchical
// message wins. Empty text gives the defaults, and the mode strings are case-sensitive and may not
// be empty.
TEST(VTracerOptions, ChecksInOrderFirstFailureOnly) {
    const struct {
        std::string text;
        std::string message;  // empty: accepted
    } cases[] = {
        {"", ""},
        {R"({"color_mode":"binary","hierarchical":"cutout","curve_mode":"polygon","color_precision":8})", ""},
        {R"({"segment_length":0.001,"gradient_step":18446744073709551615,"path_precision":65535})", ""},
        {R"({"color_mode":"Color"})", "--color-mode must be color or binary"},
        {R"({"color_mode":""})", "--color-mode must be color or binary"},
        {R"({"hierarchical":"x","color_precision":0})", "--hierarchical must be stacked or cutout"},
        {R"({"curve_mode":"Spline"})", "--curve-mode must be pixel, polygon, or spline"},
        {R"({"color_precision":0})", "--color-precision must be between 1 and 8"},
        {R"({"color_precision":9})", "--color-precision must be between 1 and 8"},
        {R"({"segment_length":0})", "--segment-length must be greater than zero"},
        {R"({"segment_length":-1})", "--segment-length must be greater than zero"},
        {R"({"path_precision":65536})", "--path-precision must be at most 65535"},
        {R"({"segment_length":null})",
         "Invalid VTracer options JSON: invalid type: null, expected f64 at line 1 column 22"},
        {R"({"corner_threshold":-1})",
         "Invalid VTracer options JSON: invalid value: integer `-1`, expected u64 at line 1 column 22"},
        {"[\"color\",\"stacked\",6,16,4,\"spline\",60,4.0,10,45,8,1]",
         "Invalid VTracer options JSON: trailing characters at line 1 column 51"},
        {"7", "Invalid VTracer options JSON: invalid type: integer `7`, expected struct VTracerOptionsCore at line 1 column 1"},
    };
    // Check messages come bare, while reader faults carry the 'Invalid VTracer options JSON'
    // prefix. The twelve-element array is refused at its twelfth element, so the array form holds
    // at most eleven fields.
    for (const auto& c : cases) {
        Result<VTracerOptionsCore> options = parse_vtracer_options_json(c.text);
        // An empty expected message means the record was accepted.
        EXPECT_EQ(options ? "" : options.error().message, c.message) << c.text;
    }
}

TEST(VTracerOptions, WrittenFormReadsBackEqual) {
    // The default record is written compactly in this field order. segment_length keeps its '.0'
    // while the other numbers are written as integers.
    EXPECT_EQ(write_vtracer_options_json(default_vtracer_options()),
              R"({"color_mode":"color","hierarchical":"stacked","color_precision":6,"gradient_step":16,)"
              R"("filter_speckle":4,"curve_mode":"spline","corner_threshold":60,"segment_length":4.0,)"
              R"("max_iterations":10,"splice_threshold":45,"path_precision":8})");
    // These records would fail the option checks: an escaped colour mode and a curve mode outside
    // the list. So they are read back through json::read_record with the record's schema instead
    // of parse_vtracer_options_json. They cover escaping of quote, backslash and newline, 1e300,
    // the smallest subnormal double, the largest u64 and a multibyte string.
    const VTracerOptionsCore records[] = {
        vtracer_with([](auto& o) { o.segment_length = 0.1; o.color_mode = "bin\"ary\\\n"; }),
        vtracer_with([](auto& o) { o.segment_length = 1e300; o.gradient_step = 18446744073709551615u; }),
        vtracer_with([](auto& o) { o.segment_length = 5e-324; o.curve_mode = "\xe2\x82\xac"; }),
    };
    for (const VTracerOptionsCore& record : records) {
        const std::string text = write_vtracer_options_json(record);
        Result<VTracerOptionsCore> back = json::read_record(text, json_schema(json::Tag<VTracerOptionsCore>{}));
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, record) << text;
    }
    // NaN has no JSON form, so it is written as null. The reader then refuses null as not an f64,
    // so NaN does not survive a round trip.
    const std::string nan_text =
        write_vtracer_options_json(vtracer_with([](auto& o) { o.segment_length = std::nan(""); }));
    EXPECT_NE(nan_text.find("\"segment_length\":null"), std::string::npos);
    Result<VTracerOptionsCore> refused = parse_vtracer_options_json(nan_text);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message.starts_with("Invalid VTracer options JSON: invalid type: null, expected f64"));
}

// color_precision p gives quantize 2^(8−p) and max_colors 2^p, capped at 16. Precision 3 gives
// quantize 32 and 8 colours; precision 6 gives 4 and 16.
TEST(VTracerOptions, MapsOntoTheTracersOptions) {
    const struct {
        std::uint64_t precision;
        std::uint64_t max_colors;
        std::uint8_t quantize;
    } steps[] = {{1, 2, 128}, {2, 4, 64}, {3, 8, 32}, {4, 16, 16}, {5, 16, 8}, {6, 16, 4}, {7, 16, 2}, {8, 16, 1}};
    for (const auto& s : steps) {
        const TraceOptionsCore t = vtracer_to_trace_options(vtracer_with([&](auto& o) { o.color_precision = s.precision; }));
        EXPECT_EQ(t.max_colors, s.max_colors) << s.precision;
        EXPECT_EQ(t.quantize, s.quantize) << s.precision;
    }
    // With the VTracer defaults, only these three fields differ from the trace defaults, and
    // decimals takes path_precision 8.
    TraceOptionsCore expected = default_trace_options();
    expected.max_colors = 16;
    expected.quantize = 4;
    expected.decimals = 8;
    EXPECT_EQ(vtracer_to_trace_options(default_vtracer_options()), expected);

    // Binary colour mode becomes alpha mode and polygon curves become pixel curves. filter_speckle
    // becomes min_area but never below 1, and path_precision becomes decimals.
    const TraceOptionsCore binary = vtracer_to_trace_options(vtracer_with([](auto& o) {
        o.color_mode = "binary";
        o.curve_mode = "polygon";
        o.filter_speckle = 0;
        o.path_precision = 2;
    }));
    EXPECT_EQ(binary.mode, "alpha");
    EXPECT_EQ(binary.curve_mode, "pixel");
    EXPECT_EQ(binary.min_area, 1u);
    EXPECT_EQ(binary.decimals, 2u);
    EXPECT_EQ(vtracer_to_trace_options(vtracer_with([](auto& o) { o.filter_speckle = 25; })).min_area, 25u);
}

}  // namespace
}  // namespace krelo::trace
