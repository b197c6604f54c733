/*
 * Checks that an ArgCursor yields words in order, that taking a value consumes the next word even
 * when it starts with a dash, and that an exhausted cursor gives no word and a named error.
 */
#include "cli/arg_cursor.h"

#include <gtest/gtest.h>

namespace krelo::cli {
namespace {

TEST(ArgCursor, TakesWordsInOrderAndValuesWhateverTheyAre) {
    const std::vector<std::string> words = {"-i", "-o", "--output"};
    ArgCursor cursor = arg_cursor_new(words);
    EXPECT_EQ(*arg_cursor_take(cursor), "-i");
    EXPECT_EQ(*arg_cursor_value(cursor, "--input"), "-o");  // a dash word is still a value
    EXPECT_EQ(*arg_cursor_take(cursor), "--output");
    EXPECT_FALSE(arg_cursor_take(cursor).has_value());
    EXPECT_EQ(arg_cursor_value(cursor, "--input").error().message, "--input requires a value");
}

}  // namespace
}  // namespace krelo::cli
