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

std::optional<std::vector<double>> read_number_list_strictly(std::string_view text) {
    std::vector<double> numbers;
    std::size_t at = 0;  // the end of what has been read
    // What stands between two numbers (or at either end): white space with
    // at most one comma, and a comma only between numbers.
    const auto separator_ok = [&text](std::size_t from, std::size_t to, bool between) {
        int commas = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (text[i] == ',') {
                ++commas;
            } else if (!pathdata::is_list_separator(text[i])) {
                return false;
            }
        }
        return commas == 0 || (between && commas == 1);
    };
    for (const std::string_view token : pathdata::tokenize_path_text(text)) {
        const std::size_t start = static_cast<std::size_t>(token.data() - text.data());
        if (!separator_ok(at, start, !numbers.empty())) return std::nullopt;
        const auto value = read_decimal(token);
        if (!value) return std::nullopt;
        numbers.push_back(*value);
        at = start + token.size();
    }
    if (!separator_ok(at, text.size(), false)) return std::nullopt;
    return numbers;
}

}  // namespace krelo::svg
