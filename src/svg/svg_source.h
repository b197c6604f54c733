#pragma once
// Telling an SVG argument that is markup from one that names a file, and
// reading that file.

#include <optional>
#include <string>
#include <string_view>

namespace krelo::svg {

// The outcome of reading an SVG argument.
// Invariant: `read_error` is set only together with `source_path`, and then
// `text` is empty.
struct SvgSource {
    std::string text;                        // the markup to parse
    std::optional<std::string> source_path;  // the argument, when it named a file system entry
    std::optional<std::string> read_error;   // why reading that entry failed

    bool operator==(const SvgSource&) const = default;
};

// Decides what `argument` is and reads it; never fails.
// - Markup: after leading Unicode White_Space it is not empty and begins
//   with "<"; `text` is the whole argument unchanged.
// - A file: an entry of that name exists (the argument is the path
//   unchanged; a directory counts). A regular file is read whole as UTF-8
//   text; anything else (directory, device, pipe, socket), an open or read
//   failure, or content that is not UTF-8 gives an empty `text` and a
//   `read_error`. Special files are refused before any read, so this never
//   blocks.
// - Otherwise (no such entry, or a name holding a NUL character, which names
//   no file) the argument itself is the markup.
SvgSource read_svg_source(std::string_view argument);

}  // namespace krelo::svg
