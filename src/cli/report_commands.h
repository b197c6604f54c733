#pragma once
// The text form of a validation report, shared by the validate command.

#include <string>

#include "json/json_value.h"

namespace krelo::cli {

// "valid" or "invalid" (by `valid`), then, when the report's "issues" member
// is an array, one line "{level}: {reason}" per element in order: the level
// when it is a text, else "issue"; the reason when it is a text, else
// nothing. Lines joined by a line feed, none after the last.
std::string validation_report_text(const json::Value& report, bool valid);

}  // namespace krelo::cli
