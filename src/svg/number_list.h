#pragma once
// The first number of an attribute text (shape sizes, width, height).
//
// Such texts are number lists: the path-data tokenizer splits them and every
// token that reads as a number counts, so units and other letters drop out
// ("10px" reads as 10, "50%" as 50). The whole list is parse_number_list
// (pathdata/transform_list.h).

#include <optional>
#include <string_view>
#include <vector>

namespace krelo::svg {

// The first number of `text`, or none when no token reads as a number.
std::optional<double> read_first_number(std::string_view text);

// A list of numbers as SVG's own list attributes (viewBox) hold them:
// numbers, each two separated by white space, a comma or both (one comma at
// most), white space allowed at either end and nothing else. None for any
// other text ("0 0 10px 10", "0,0,10,10,", "0,,0").
std::optional<std::vector<double>> read_number_list_strictly(std::string_view text);

}  // namespace krelo::svg
