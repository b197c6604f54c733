#pragma once
// The help and version texts of the command line, exactly as printed: none
// ends with a line feed.

#include <string_view>

namespace krelo::cli::help {

extern const std::string_view kVersion;   // "krelo 0.4.0"
extern const std::string_view kMain;      // the dispatcher's help
// The path and opt helps list the optimizer's options from its option
// table (optimizer_option_help); they are made when the program starts.
extern const std::string_view kPath;      // path, p
extern const std::string_view kOpt;       // opt, o
extern const std::string_view kPlugins;   // plugins, l
extern const std::string_view kTrace;     // trace, t
extern const std::string_view kTrace2;    // trace2, t2
extern const std::string_view kCenter;    // center, c
extern const std::string_view kInfo;      // info, i
extern const std::string_view kValidate;  // validate
extern const std::string_view kValidateAlias;  // v: a short text of its own
extern const std::string_view kMeasure;   // measure, m
extern const std::string_view kSanitize;  // sanitize, s
extern const std::string_view kViewbox;   // viewbox, b
extern const std::string_view kConvert;   // convert, x

}  // namespace krelo::cli::help
