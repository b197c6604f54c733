/*
 * Reads a whole text as one dynamic value, failing unless only white space follows it.
 */
#include "json/json_reader.h"

namespace krelo::json {

Result<Value> parse_json(std::string_view text) {
    Cursor in(text);
    auto value = in.read_value();
    if (!value) return value;
    if (auto r = in.finish(); !r) return forward(r.error());
    return value;
}

}  // namespace krelo::json
