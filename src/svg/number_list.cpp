#include "svg/number_list.h"

#include "base/decimal.h"
#include "pathdata/path_tokenizer.h"

namespace krelo::svg {

std::optional<double> read_first_number(std::string_view text) {
    // Same tokens as parse_number_list, but stop at the first that reads.
    for (const std::string_view token : pathdata::tokenize_path_text(text)) {
        if (pathdata::is_command_letter(token)) continue;
        if (const auto value = read_decimal(token)) return value;
    }
    return std::nullopt;
}

}  // namespace krelo::svg
