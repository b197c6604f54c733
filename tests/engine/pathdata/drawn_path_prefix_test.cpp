// Path data as a document's renderer reads it: the part drawn before the
// first error by SVG's grammar. The rows are where Chromium stops.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pathdata/drawn_path_prefix.h"
#include "pathdata/path_parser.h"

namespace krelo::pathdata {
namespace {

struct Row {
    std::string_view text;
    std::string_view drawn;  // the prefix drawn
    std::string_view error;  // empty for none
};

TEST(DrawnPathPrefix, StopsAtTheFirstErrorAsRenderersDo) {
    const Row rows[] = {
        // No error: the whole text.
        {"", "", ""},
        {" \t\n", " \t\n", ""},
        {"M0 0 L10 0", "M0 0 L10 0", ""},
        {" M0,0 L10 10, L20 20 ,30 30 , ", " M0,0 L10 10, L20 20 ,30 30 , ", ""},
        {"M0 0L-.5e1+.5 10-10Z z", "M0 0L-.5e1+.5 10-10Z z", ""},
        {"M0 0 A5 5 0 1110 10 5,5,0,0,1,20,20", "M0 0 A5 5 0 1110 10 5,5,0,0,1,20,20", ""},
        {"M0 0 L10 1e38 1e-400 3.4028235e38", "M0 0 L10 1e38 1e-400 3.4028235e38", ""},
        // Commands and their parameters.
        {"M0 0 L10 0 L10 10 X 100 100", "M0 0 L10 0 L10 10", "Invalid path data: unexpected 'X' at offset 18"},
        {"M0 0 L10 0 L10 10 L100", "M0 0 L10 0 L10 10", "Invalid path data: unexpected end"},
        {"M0 0 L10 0 L10 10 100 100 5", "M0 0 L10 0 L10 10 100 100", "Invalid path data: unexpected end"},
        {"M0 0 L10 0 C1 1 2 2 3 3 4", "M0 0 L10 0 C1 1 2 2 3 3", "Invalid path data: unexpected end"},
        {"M0 0 L10 0 Z 10 10", "M0 0 L10 0 Z", "Invalid path data: unexpected '1' at offset 13"},
        {"M0 0 L10 0 Z,L10 10", "M0 0 L10 0 Z", "Invalid path data: unexpected ',' at offset 12"},
        {"L10 10 L20 20", "", "Invalid path data: unexpected 'L' at offset 0"},
        {",M0 0 L10 10", "", "Invalid path data: unexpected ',' at offset 0"},
        {"none", "", "Invalid path data: unexpected 'n' at offset 0"},
        {"M0 0 L10 10 M", "M0 0 L10 10", "Invalid path data: unexpected end"},
        // Separators: blanks, at most one comma after a parameter, none
        // after a letter; no other character.
        {"M0 0 L10 0 L,10 10", "M0 0 L10 0", "Invalid path data: unexpected ',' at offset 12"},
        {"M0 0 L10 0 L10 10,,20 20", "M0 0 L10 0 L10 10", "Invalid path data: unexpected ',' at offset 18"},
        {"M0 0 L10 0 L10 10 # L100 100", "M0 0 L10 0 L10 10", "Invalid path data: unexpected '#' at offset 18"},
        {"M0 0 L10\xc2\xa0" "10", "M0 0", "Invalid path data: unexpected character at offset 8"},
        {"M0 0 L10\v10", "M0 0", "Invalid path data: unexpected character at offset 8"},
        // Numbers: digits on either side of the point (librsvg takes "10.");
        // "e" starts an exponent unless it ends the text or "x" or "m"
        // follows (Chromium ends the number before it).
        {"M0 0 L10 0 L10. 10 1.e1 .5", "M0 0 L10 0 L10. 10 1.e1 .5", ""},
        {"M0 0 L10 0 L10 10.", "M0 0 L10 0 L10 10.", ""},
        {"M0 0 L10 0 L. 10", "M0 0 L10 0", "Invalid path data: unexpected character at offset 13"},
        {"M0 0 L10 0 L+.", "M0 0 L10 0", "Invalid path data: unexpected end"},
        {"M0 0 L10 10.5.5", "M0 0 L10 10.5", "Invalid path data: unexpected end"},
        {"M0 0 L10 1e", "M0 0 L10 1", "Invalid path data: unexpected 'e' at offset 10"},
        {"M0 0 L10 1em", "M0 0 L10 1", "Invalid path data: unexpected 'e' at offset 10"},
        {"M0 0 L10 1e-1x", "M0 0 L10 1e-1", "Invalid path data: unexpected 'x' at offset 13"},
        {"M0 0 L10 1e+", "M0 0", "Invalid path data: unexpected end"},
        {"M0 0 L10 1ez", "M0 0", "Invalid path data: unexpected 'z' at offset 11"},
        {"M0 0 L10 -", "M0 0", "Invalid path data: unexpected end"},
        // Any finite double (librsvg; Chromium stops beyond single precision),
        // none that no double holds.
        {"M0 0 L1e39 10 0e400 1e308", "M0 0 L1e39 10 0e400 1e308", ""},
        {"M0 0 L10 0 L0.00001e305 10", "M0 0 L10 0 L0.00001e305 10", ""},
        {"M0 0 L10 0 L1e400 10", "M0 0 L10 0", "Invalid path data: number out of range at offset 12"},
        {"M0 0 L10 1.8e308", "M0 0", "Invalid path data: number out of range at offset 9"},
        {"M0 0 L10 0 L0.1e310 10", "M0 0 L10 0", "Invalid path data: number out of range at offset 12"},
        {"M0 0 L10 0 L100000000000000000000e300 10", "M0 0 L10 0",
         "Invalid path data: number out of range at offset 12"},
        // Arc flags: one character, 0 or 1.
        {"M0 0 L10 0 A5 5 0 2 1 10 10", "M0 0 L10 0", "Invalid path data: unexpected '2' at offset 18"},
        {"M0 0 L10 0 A5 5 0 1.0 1 10 10", "M0 0 L10 0", "Invalid path data: unexpected '.' at offset 19"},
        {"M0 0 L10 0 A5 5 0 +1 1 10 10", "M0 0 L10 0", "Invalid path data: unexpected '+' at offset 18"},
        {"M0 0 L10 0 A5 5 0 1,,1 10 10", "M0 0 L10 0", "Invalid path data: unexpected ',' at offset 20"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        const DrawnPathPrefix prefix = drawn_path_prefix(row.text);
        EXPECT_EQ(row.text.substr(0, prefix.drawn), row.drawn);
        EXPECT_EQ(prefix.error.value_or(""), row.error);
        // The path reader reads what is drawn.
        if (row.drawn.find_first_not_of(" \t\n") != std::string_view::npos) {
            EXPECT_TRUE(parse_path_data(row.drawn).has_value());
        }
    }
}

}  // namespace
}  // namespace krelo::pathdata
