// The command-items JSON listing.

#include <gtest/gtest.h>

#include <string>

#include "json/json_writer.h"
#include "operations_test_support.h"
#include "pathdata/command_items_json.h"

namespace krelo::pathdata {
namespace {

using testing::parsed;

std::string listing(std::string_view path_text) {
    return json::write_compact(command_items_to_json(parsed(path_text).items));
}

TEST(CommandItemsJsonTest, ListsEveryCommandWithFloatArgs) {
    EXPECT_EQ(listing("M0 0 L10 0 Z"),
              R"([{"args":[0.0,0.0],"command":"M","index":0},)"
              R"({"args":[10.0,0.0],"command":"L","index":1},)"
              R"({"args":[],"command":"Z","index":2}])");
    EXPECT_EQ(listing("M0 0 C1 2 3 4 5.5 -6 Q7 8 9 10"),
              R"([{"args":[0.0,0.0],"command":"M","index":0},)"
              R"({"args":[1.0,2.0,3.0,4.0,5.5,-6.0],"command":"C","index":1},)"
              R"({"args":[7.0,8.0,9.0,10.0],"command":"Q","index":2}])");
    EXPECT_EQ(listing("M0 0 A5 -6 30 0 1 10 0"),
              R"([{"args":[0.0,0.0],"command":"M","index":0},)"
              R"({"args":[5.0,6.0,30.0,0.0,1.0,10.0,0.0],"command":"A","index":1}])");
}

TEST(CommandItemsJsonTest, ShorthandsAndRelativeCommandsAreListedAbsolute) {
    EXPECT_EQ(listing("M1 1 h4 v4 S0 0 2 2 T5 5"),
              R"([{"args":[1.0,1.0],"command":"M","index":0},)"
              R"({"args":[5.0,1.0],"command":"L","index":1},)"
              R"({"args":[5.0,5.0],"command":"L","index":2},)"
              R"({"args":[5.0,5.0,0.0,0.0,2.0,2.0],"command":"C","index":3},)"
              R"({"args":[2.0,2.0,5.0,5.0],"command":"Q","index":4}])");
}

TEST(CommandItemsJsonTest, UnknownLettersAndMismatchedKindsAreQuestionMarks) {
    const PathCommandItem items[] = {
        {PointSegment{}, {}, {1, 1}, 0, 'X'},
        {PointSegment{}, {}, {1, 1}, 1, 'C'},
        {CubicSegment{}, {}, {1, 1}, 2, 'Q'},
        {QuadSegment{}, {}, {1, 1}, 3, 'A'},
        {CubicSegment{}, {}, {2, 3}, 9, 'L'},
    };
    EXPECT_EQ(json::write_compact(command_items_to_json(items)),
              R"([{"args":[],"command":"?","index":0},)"
              R"({"args":[],"command":"?","index":1},)"
              R"({"args":[],"command":"?","index":2},)"
              R"({"args":[],"command":"?","index":3},)"
              R"({"args":[2.0,3.0],"command":"L","index":9}])");
}

TEST(CommandItemsJsonTest, IndexIsAnIntegerAndArgsAreFloats) {
    const json::Value value = command_items_to_json(parsed("M1 2").items);
    const json::Value& item = value.as_array().at(0);
    EXPECT_TRUE(item.find("index")->is_integer());
    for (const json::Value& arg : item.find("args")->as_array()) EXPECT_TRUE(arg.is_float());
    EXPECT_EQ(json::write_compact(command_items_to_json({})), "[]");
}

}  // namespace
}  // namespace krelo::pathdata
