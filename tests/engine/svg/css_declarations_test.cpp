#include "svg/css_declarations.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace krelo::svg {
namespace {

std::vector<StringMapEntry> names_and_values(std::string_view block) {
    std::vector<StringMapEntry> out;
    for (Declaration& declaration : read_css_declarations(block)) {
        out.push_back(StringMapEntry{std::move(declaration.name), std::move(declaration.value)});
    }
    return out;
}

// Comments go outside strings before the text is cut, as CSS reads it:
// a comment never stays in a name or a value.
TEST(CssDeclarations, CommentsAreDroppedOutsideStrings) {
    using Entries = std::vector<StringMapEntry>;
    const std::pair<std::string_view, Entries> cases[] = {
        {"/**/filter:url(#f)", {{"filter", "url(#f)"}}},
        {"fill:/* red */blue /*x*/;/*;stroke:red*/x:1", {{"fill", "blue"}, {"x", "1"}}},
        {"content:'/*';fill:red;y:'*/'", {{"content", "'/*'"}, {"fill", "red"}, {"y", "'*/'"}}},
        {"fill:red/* never closed;stroke:blue", {{"fill", "red"}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(names_and_values(text), expected) << text;
        EXPECT_EQ(parse_style_declarations(text).entries(), expected) << text;
    }
}

TEST(CssDeclarations, ImportanceIsReadFromTheValue) {
    const std::vector<Declaration> read = read_css_declarations("a:1 ! IMPORTANT;b:1!important;c:important;d:1");
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(read[0].important);
    EXPECT_EQ(read[0].value, "1 ! IMPORTANT");
    EXPECT_TRUE(read[1].important);
    EXPECT_FALSE(read[2].important);
    EXPECT_FALSE(read[3].important);
}

// Long texts are deduplicated by hashing: the result must be the map that
// setting each declaration in turn gives (first slot, last value).
TEST(CssDeclarations, LongStyleTextsKeepOrderAndTheLastValue) {
    std::string text;
    StyleMap expected;
    for (int i = 0; i < 100; ++i) {
        std::string name = "n";
        name += std::to_string(i % 37);
        const std::string value = std::to_string(i);
        text += name + ":" + value + ";";
        expected.set(name, value);
    }
    EXPECT_EQ(parse_style_declarations(text).entries(), expected.entries());
}

TEST(CssDeclarations, WrittenSortedByNameBytes) {
    EXPECT_EQ(write_css_declarations({{"stroke", "blue"}, {"fill", "red"}, {"Z", "1"}, {"", "x"}}),
              ":x;Z:1;fill:red;stroke:blue");
    EXPECT_EQ(write_css_declarations({}), "");
}

}  // namespace
}  // namespace krelo::svg
