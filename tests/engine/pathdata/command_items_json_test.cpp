// The command-items JSON listing.

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <span>
#include <string>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "operations_test_support.h"
#include "pathdata/command_items_json.h"

namespace krelo::pathdata {
namespace {

using testing::parsed;

// Parses the text with the shared test helper and lists the items it yields. Expected strings in
// this file write each object's keys in the order args, command, index, with no blanks.
std::string listing(std::string_view path_text) {
    return command_items_json(parsed(path_text).items);
}

// Integral arguments are still written with a fraction part (0 as 0.0). Z lists no arguments. The
// index counts items from 0.
TEST(CommandItemsJsonTest, ListsEveryCommandWithFloatArgs) {
    EXPECT_EQ(listing("M0 0 L10 0 Z"),
              R"([{"args":[0.0,0.0],"command":"M","index":0},)"
              R"({"args":[10.0,0.0],"command":"L","index":1},)"
              R"({"args":[],"command":"Z","index":2}])");
    EXPECT_EQ(listing("M0 0 C1 2 3 4 5.5 -6 Q7 8 9 10"),
              R"([{"args":[0.0,0.0],"command":"M","index":0},)"
              R"({"args":[1.0,2.0,3.0,4.0,5.5,-6.0],"command":"C","index":1},)"
              R"({"args":[7.0,8.0,9.0,10.0],"command":"Q","index":2}])");
    // The arc's radius -6 is listed as 6.0, so the listing shows the radius as the parsed item
    // holds it. The flags 0 and 1 appear as 0.0 and 1.0 among the floats.
    EXPECT_EQ(listing("M0 0 A5 -6 30 0 1 10 0"),
              R"([{"args":[0.0,0.0],"command":"M","index":0},)"
              R"({"args":[5.0,6.0,30.0,0.0,1.0,10.0,0.0],"command":"A","index":1}])");
}

// Traced from (1,1): h4 gives L5 1 and v4 gives L5 5. S follows a line, so its first control is
// the current point (5,5), giving C5 5 0 0 2 2. T follows a C, so its control is the current point
// (2,2), giving Q2 2 5 5.
TEST(CommandItemsJsonTest, ShorthandsAndRelativeCommandsAreListedAbsolute) {
    EXPECT_EQ(listing("M1 1 h4 v4 S0 0 2 2 T5 5"),
              R"([{"args":[1.0,1.0],"command":"M","index":0},)"
              R"({"args":[5.0,1.0],"command":"L","index":1},)"
              R"({"args":[5.0,5.0],"command":"L","index":2},)"
              R"({"args":[5.0,5.0,0.0,0.0,2.0,2.0],"command":"C","index":3},)"
              R"({"args":[2.0,2.0,5.0,5.0],"command":"Q","index":4}])");
}

TEST(CommandItemsJsonTest, UnknownLettersAndMismatchedKindsAreQuestionMarks) {
    // Hand-built items the parser would not produce. X is a letter the listing does not know. C, Q
    // and A sit over segment kinds that do not match their letters. L over a cubic segment still
    // lists only its end point. Index 9 shows that the stored index is written, not the item's
    // position.
    const PathCommandItem items[] = {
        {PointSegment{}, {}, {1, 1}, 0, 'X'},
        {PointSegment{}, {}, {1, 1}, 1, 'C'},
        {CubicSegment{}, {}, {1, 1}, 2, 'Q'},
        {QuadSegment{}, {}, {1, 1}, 3, 'A'},
        {CubicSegment{}, {}, {2, 3}, 9, 'L'},
    };
    EXPECT_EQ(command_items_json(items),
              R"([{"args":[],"command":"?","index":0},)"
              R"({"args":[],"command":"?","index":1},)"
              R"({"args":[],"command":"?","index":2},)"
              R"({"args":[],"command":"?","index":3},)"
              R"({"args":[2.0,3.0],"command":"L","index":9}])");
}

TEST(CommandItemsJsonTest, IndexIsAnIntegerAndArgsAreFloats) {
    // Reads the listing back to check number kinds: an integer index, float arguments. An empty
    // span lists as "[]".
    const auto value = json::parse_json(command_items_json(parsed("M1 2").items));
    ASSERT_TRUE(value.has_value());
    const json::Value& item = value->as_array().at(0);
    EXPECT_TRUE(item.find("index")->is_integer());
    for (const json::Value& arg : item.find("args")->as_array()) EXPECT_TRUE(arg.is_float());
    EXPECT_EQ(command_items_json({}), "[]");
}

// The text is written straight from the items: the same bytes as the JSON
// writer gives for the equal value, however the items are handed over and
// the text drained.
TEST(CommandItemsJsonTest, SameBytesAsTheJsonWriterInAnyInstallments) {
    // The values stress number writing: negative zero, 1e16, a small exponent, NaN, and an index
    // that is the largest 64-bit unsigned value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PathCommandItem items[] = {
        {PointSegment{}, {}, {-0.0, 1e16}, 0, 'M'},
        {CubicSegment{{1.5e-7, 0.1}, {1e15, nan}}, {}, {2, 3}, 1, 'C'},
        {ArcSegment{1, 2, -30.5, 1, 0}, {}, {0.00001, 123456789.125}, 18446744073709551615u, 'A'},
        {PointSegment{}, {}, {}, 3, 'Z'},
        {QuadSegment{{1, 2}}, {}, {3, 4}, 4, 'Q'},
    };
    json::Array expected;
    const auto floats = [](std::initializer_list<double> numbers) {
        json::Array args;
        for (double n : numbers) args.emplace_back(n);
        return json::Value(std::move(args));
    };
    const json::Value args[] = {floats({-0.0, 1e16}), floats({1.5e-7, 0.1, 1e15, nan, 2, 3}),
                                floats({1, 2, -30.5, 1, 0, 0.00001, 123456789.125}), floats({}),
                                floats({1, 2, 3, 4})};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        json::Object object;
        object.emplace("args", args[i]);
        object.emplace("command", std::string(1, items[i].command));
        // The index is widened to unsigned long long so the writer emits it as an integer, as the
        // listing does.
        object.emplace("index", json::Value(static_cast<unsigned long long>(items[i].index)));
        expected.emplace_back(std::move(object));
    }
    const std::string whole = json::write_compact(json::Value(std::move(expected)));
    EXPECT_EQ(command_items_json(items), whole);

    // Each cut, from 0 up to all items, splits the items over two write calls. Text drained after
    // the first call is cleared, and finish closes the array. Matching the whole text at every cut
    // requires the separators and brackets to come out right across calls and after clear_text.
    for (std::size_t cut = 0; cut <= std::size(items); ++cut) {
        CommandItemsJsonWriter writer;
        std::string drained;
        writer.write(std::span(items).first(cut));
        drained += writer.text();
        writer.clear_text();
        writer.write(std::span(items).subspan(cut));
        writer.finish();
        drained += writer.text();
        EXPECT_EQ(drained, whole) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace krelo::pathdata
