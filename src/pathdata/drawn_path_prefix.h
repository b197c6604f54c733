#pragma once
// Path data as a renderer of documents reads it: SVG's path grammar, and
// the part of the text drawn before its first error.
//
// The path reader (path_parser.h) is lenient where a document's renderer is
// not: it drops characters that are no token and takes "L,10 10". A
// renderer reads the `d` of a drawn path by SVG's grammar and, at the first
// error, draws the segments before it and nothing after. The grammar, as
// browsers and librsvg both read it:
//   - blanks are space, tab, line feed, carriage return and form feed;
//     blanks may stand before the first command and after a command
//     letter; after a number or an arc flag, blanks with at most one comma
//     among them;
//   - the first command is a moveto (M or m); a command letter may be left
//     out where its parameters repeat (a moveto repeats as a lineto), but
//     not after a closepath;
//   - a number is an optional sign, digits, a point and digits (either
//     part may be left out, not both), and an optional exponent: "e" or
//     "E" followed by an optional sign and digits;
//   - an arc flag is the one character "0" or "1".
// Where the two renderers part, this reads as the one that draws more, so
// that a fit never cuts what either draws: "10." is a number (librsvg, as
// SVG 1.1's grammar has it; Chromium stops before it); an "e" that ends the
// text or has "x" or "m" after it ends the number before it (Chromium;
// librsvg stops before the number); any finite double is a number
// (librsvg; Chromium stops at one beyond single precision). A number whose
// value no double holds ("1e400") is an error.
// Text that holds only blanks draws nothing and has no error.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace krelo::pathdata {

// What a renderer draws of a path text: the first `drawn` bytes of it (the
// whole text when it reads without error; empty when its first command is
// faulty), which the path reader reads into exactly the segments the
// renderer draws; and, when the text has an error, its message: "Invalid
// path data: unexpected '{c}' at offset {n}" (the character quoted when it
// is printable ASCII, else "character"), "Invalid path data: unexpected
// end", or "Invalid path data: number out of range at offset {n}".
struct DrawnPathPrefix {
    std::size_t drawn = 0;
    std::optional<std::string> error;
};

DrawnPathPrefix drawn_path_prefix(std::string_view text);

}  // namespace krelo::pathdata
