#pragma once
// What several plugins share beyond the tree helpers of src/svg: one place,
// so that no plugin grows its own copy.

#include <string>

#include "json/json_value.h"

namespace krelo::optimizer {

// The attribute text of a JSON parameter value: a string's own text; any
// other value's compact JSON text (2, 2.0, true, null, [1,"a"], {"k":1}).
std::string json_value_as_attribute_text(const json::Value& value);

}  // namespace krelo::optimizer
