#pragma once
// Numbers read from attribute texts (shape sizes, viewBox, width, height).
//
// Such texts are number lists: the path-data tokenizer splits them and every
// token that reads as a number is kept, so units and other letters drop out
// ("10px" reads as 10, "50%" as 50, "0,0,100,50" as four numbers).

#include <optional>
#include <string_view>
#include <vector>

namespace krelo {

// Every number of `text`, in order; empty when none reads.
std::vector<double> read_number_list(std::string_view text);

// The first number of `text`, or none when no token reads as a number.
std::optional<double> read_first_number(std::string_view text);

}  // namespace krelo
