#pragma once
// The first number of an attribute text (shape sizes, width, height).
//
// Such texts are number lists: the path-data tokenizer splits them and every
// token that reads as a number counts, so units and other letters drop out
// ("10px" reads as 10, "50%" as 50). The whole list is parse_number_list
// (pathdata/transform_list.h).

#include <optional>
#include <string_view>

namespace krelo::svg {

// The first number of `text`, or none when no token reads as a number.
std::optional<double> read_first_number(std::string_view text);

}  // namespace krelo::svg
