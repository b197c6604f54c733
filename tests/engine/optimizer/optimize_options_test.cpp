// The optimizer's option records read from JSON: both forms, defaults, and
// the refusals that belong to these records.
#include "optimizer/optimize_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace krelo::optimizer {
namespace {

// On failure, records a test failure naming the text and the message, then returns a default
// record. The comparison that follows still runs and fails instead of dereferencing an empty
// Result.
OptimizeOptionsCore read_ok(std::string_view text) {
    Result<OptimizeOptionsCore> options = deserialize_optimize_options(text);
    EXPECT_TRUE(options.has_value()) << text << ": " << (options ? "" : options.error().message);
    return options ? *options : OptimizeOptionsCore{};
}

// A default record has preset "default", empty plugin and disabled lists, unset optional fields,
// false flags and an indent of 2. The empty object, the empty array and whitespace-padded braces
// with CR LF all read as exactly that record.
TEST(OptimizeOptionsJson, EmptyFormsGiveTheDefaults) {
    const OptimizeOptionsCore defaults;
    EXPECT_EQ(defaults.preset, "default");
    EXPECT_TRUE(defaults.plugins.empty() && defaults.disabled.empty());
    EXPECT_FALSE(defaults.float_precision || defaults.eol || defaults.datauri);
    EXPECT_FALSE(defaults.multipass || defaults.pretty || defaults.final_newline);
    EXPECT_EQ(defaults.indent, 2u);
    for (std::string_view text : {"{}", "[]", " \t\n{ }\r\n"}) EXPECT_EQ(read_ok(text), defaults) << text;
}

// The array form is positional, in this order: preset, plugins, disabled, float_precision,
// multipass, pretty, indent, eol, final_newline and datauri. The object form lists its keys in the
// opposite order, so key order does not matter. A plugin in array form is a [name, params] pair.
TEST(OptimizeOptionsJson, ObjectAndArrayFormsFillTheSameRecord) {
    OptimizeOptionsCore expected;
    expected.preset = "none";
    expected.plugins = {PluginSpecCore{"removeAttrs", json::Object{{"attrs", json::Value("fill")}}},
                        PluginSpecCore{"removeTitle", nullptr}};
    expected.disabled = {"removeComments"};
    expected.float_precision = 3;
    expected.multipass = true;
    expected.pretty = true;
    expected.indent = 0;
    expected.eol = "CRLF";  // not checked while reading
    expected.final_newline = true;
    expected.datauri = "hex";
    EXPECT_EQ(read_ok(R"({"datauri":"hex","final_newline":true,"eol":"CRLF","indent":0,"pretty":true,
        "multipass":true,"float_precision":3,"disabled":["removeComments"],
        "plugins":[{"name":"removeAttrs","params":{"attrs":"fill"}},{"name":"removeTitle"}],"preset":"none"})"),
              expected);
    EXPECT_EQ(read_ok(R"(["none",[["removeAttrs",{"attrs":"fill"}],["removeTitle"]],["removeComments"],3,true,
        true,0,"CRLF",true,"hex"])"),
              expected);
    // A shorter array fills only its leading fields; the rest keep their defaults.
    EXPECT_EQ(read_ok(R"(["none"])").preset, "none");
    // A null float_precision reads as unset rather than being refused.
    EXPECT_FALSE(read_ok(R"({"float_precision":null})").float_precision);
    // Unknown keys are skipped, also twice and whatever their value; the key
    // "Preset" is unknown.
    EXPECT_EQ(read_ok(R"({"Preset":"none","x":[1,{"y":null}],"x":2})").preset, "default");
    // 127 levels in all, the options object included, are allowed.
    EXPECT_EQ(read_ok(R"({"x":)" + std::string(126, '[') + std::string(126, ']') + "}").preset, "default");
}

// Each message ends with a one-based line and column. {"x": takes five characters, so the 127
// brackets fill columns 6 to 132, and the limit trips on the last one. The eleven-element array
// fails at column 53, where its extra 0 sits. ["a",{},3] fails at column 21, its third element,
// because a spec holds at most two. Duplicates are refused for known fields even when null.
TEST(OptimizeOptionsJson, RefusalsNameWhatIsWrongAndWhere) {
    // The options object counts as one level: 127 arrays inside it are one too many.
    const std::string too_deep = R"({"x":)" + std::string(127, '[') + std::string(127, ']') + "}";
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"null", "invalid type: null, expected struct OptimizeOptionsCore at line 1 column 4"},
        {"{} []", "trailing characters at line 1 column 4"},
        {R"({"preset":"none","preset":"none"})", "duplicate field `preset` at line 1 column 25"},
        {R"({"eol":null,"eol":null})", "duplicate field `eol` at line 1 column 17"},
        {R"({"indent":-1})", "invalid value: integer `-1`, expected usize at line 1 column 12"},
        {R"({"float_precision":3.0})", "invalid type: floating point `3.0`, expected usize at line 1 column 22"},
        {R"({"multipass":"yes"})", "invalid type: string \"yes\", expected a boolean at line 1 column 18"},
        {R"({"disabled":"x"})", "invalid type: string \"x\", expected a sequence at line 1 column 15"},
        {R"({"plugins":["removeTitle"]})",
         "invalid type: string \"removeTitle\", expected struct PluginSpecCore at line 1 column 25"},
        {R"({"plugins":[{"params":{}}]})", "missing field `name` at line 1 column 25"},
        {R"({"plugins":[{"name":"a","name":"b"}]})", "duplicate field `name` at line 1 column 30"},
        {R"({"plugins":[[]]})", "invalid length 0, expected struct PluginSpecCore with 2 elements at line 1 column 14"},
        {R"({"plugins":[["a",{},3]]})", "trailing characters at line 1 column 21"},
        {R"(["default",[],[],null,false,false,2,null,false,null,0])", "trailing characters at line 1 column 53"},
        {"{\n  \"x\": [1,\n}", "expected value at line 3 column 1"},
        {too_deep, "recursion limit exceeded at line 1 column 132"},
    };
    // ASSERT_FALSE ends the whole test on an unexpected success, before error() could be read from
    // a Result that holds a value.
    for (auto [text, message] : cases) {
        SCOPED_TRACE(text);
        Result<OptimizeOptionsCore> options = deserialize_optimize_options(text);
        ASSERT_FALSE(options.has_value());
        EXPECT_EQ(options.error().message, message);
    }
}

// The object form skips the unknown "extra" key, and a missing params reads as null. The array
// form takes params from its second element, and a one-element array leaves them null.
TEST(PluginSpecJson, BothFormsAndParams) {
    Result<PluginSpecCore> object = deserialize_plugin_spec(R"({"name":"prefixIds","extra":1})");
    ASSERT_TRUE(object);
    EXPECT_EQ(*object, (PluginSpecCore{"prefixIds", nullptr}));
    Result<PluginSpecCore> pair = deserialize_plugin_spec(R"(["prefixIds",{"prefix":"p"}])");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->params, json::Value(json::Object{{"prefix", json::Value("p")}}));
    Result<PluginSpecCore> one = deserialize_plugin_spec(R"(["a"])");
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->params.is_null());
}

}  // namespace
}  // namespace krelo::optimizer
