#include "optimizer/plugin_helpers.h"

#include "json/json_writer.h"

namespace krelo::optimizer {

std::string json_value_as_attribute_text(const json::Value& value) {
    return value.is_string() ? value.as_string() : json::write_compact(value);
}

}  // namespace krelo::optimizer
