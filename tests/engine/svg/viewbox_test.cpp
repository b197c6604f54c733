// Setting and resizing the root viewBox: number rules, messages, error kinds
// and the compact output.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "svg/viewbox.h"

namespace krelo::svg {
namespace {

// The tests compare these messages whole, so their wording is tested behaviour. kRootNotSvg is
// shared with resize_svg_text, which reports it with a different ErrorKind.
constexpr const char* kFourNumbers = "viewBox requires four numbers: min-x min-y width height";
constexpr const char* kNonNegative = "viewBox width and height must be non-negative";
constexpr const char* kRootNotSvg = "Root element is not <svg>";

// ok unwraps a Result. On failure it fails the test with the error's message and returns
// "<error>", so the caller's EXPECT_EQ also fails with a readable difference instead of reading an
// empty result.
std::string ok(const Result<std::string>& r) {
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    return r ? *r : "<error>";
}

TEST(FormatViewBoxNumbers, SixDecimalsByDefault) {
    EXPECT_EQ(format_viewbox_numbers(0, 0, 100, 50), "0 0 100 50");
    // Six decimals are the default, and trailing zeros and a trailing point are dropped:
    // 100.1234567 becomes 100.123457, 1e-7 rounds to 0, and -0.0 is written "0", not "-0".
    EXPECT_EQ(format_viewbox_numbers(-0.0, 0.5, 100.1234567, 1e-7), "0 0.5 100.123457 0");
    // The fifth argument sets the decimals: 100.1234567 with 2 gives 100.12.
    EXPECT_EQ(format_viewbox_numbers(-10, 0.5, 100.1234567, 2, 2), "-10 0.5 100.12 2");
}

TEST(NormalizeNumberAttribute, PlainNumbersOnly) {
    // Only a complete plain number is rewritten: "12.3456789" becomes "12.345679", "1e3" becomes
    // "1000" and "+5" becomes "5". Any text with units, surrounding blanks, hex or an incomplete
    // number comes back unchanged, as does an overflowing one like "1e400".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12.3456789", "12.345679"}, {"1e3", "1000"}, {"+5", "5"},      {"-0", "0"},
        {"1.", "1"},                 {".5", "0.5"},   {"100px", "100px"}, {"50%", "50%"},
        {"auto", "auto"},            {"", ""},        {" 5", " 5"},       {"5 ", "5 "},
        {"0x10", "0x10"},            {"1e", "1e"},    {".", "."},         {"infinit", "infinit"},
        {"nan(1)", "nan(1)"},
        // Never a non-finite number written: such texts stay as given.
        {"INF", "INF"},              {"-Infinity", "-Infinity"}, {"nan", "nan"}, {"1e400", "1e400"},
        {"1e999", "1e999"},          {"-1e999", "-1e999"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(normalize_number_attribute(text), expected) << text;
}

TEST(SetSvgViewBox, SetsTheFourNumbers) {
    const char* svg = R"(<svg width="10" height="20"/>)";
    // Commas and blanks both separate the four numbers, and the new attribute is appended after
    // the existing ones.
    EXPECT_EQ(ok(set_svg_viewbox(svg, "0,0,100,50", std::nullopt, false)),
              R"(<svg width="10" height="20" viewBox="0 0 100 50"/>)");
    EXPECT_EQ(ok(set_svg_viewbox(svg, "0 0 100.1234567 50", std::nullopt, false)),
              R"(<svg width="10" height="20" viewBox="0 0 100.123457 50"/>)");
    EXPECT_EQ(ok(set_svg_viewbox(svg, "0 0 100.1234567 50", 2, false)),
              R"(<svg width="10" height="20" viewBox="0 0 100.12 50"/>)");
    // Units and letters drop out; zero sizes and negative origins are fine.
    EXPECT_EQ(ok(set_svg_viewbox(svg, "0 0 100px 50", std::nullopt, false)),
              R"(<svg width="10" height="20" viewBox="0 0 100 50"/>)");
    // A negative origin and a zero width or height are accepted; only a negative width or height
    // is rejected (see Failures).
    EXPECT_EQ(ok(set_svg_viewbox(svg, "-10 -5 0 0", std::nullopt, false)),
              R"(<svg width="10" height="20" viewBox="-10 -5 0 0"/>)");
}

TEST(SetSvgViewBox, ReplacesInPlaceAndRemovesDimensions) {
    const char* svg = R"(<svg viewBox="1 2 3 4" width="10" height="20"><g><rect/></g></svg>)";
    // An existing viewBox is replaced where it stands, and the order of the attributes is kept.
    // Passing true as the last argument also removes width and height.
    EXPECT_EQ(ok(set_svg_viewbox(svg, "0 0 5 5", std::nullopt, false)),
              R"(<svg viewBox="0 0 5 5" width="10" height="20"><g><rect/></g></svg>)");
    EXPECT_EQ(ok(set_svg_viewbox(svg, "0 0 5 5", std::nullopt, true)),
              R"(<svg viewBox="0 0 5 5"><g><rect/></g></svg>)");
    // Pretty input comes out compact.
    EXPECT_EQ(ok(set_svg_viewbox("<svg>\n  <g>\n    <path d=\"M0 0\" />\n  </g>\n</svg>\n", "0 0 1 1",
                                 std::nullopt, true)),
              R"(<svg viewBox="0 0 1 1"><g><path d="M0 0"/></g></svg>)");
}

TEST(SetSvgViewBox, Failures) {
    struct Case {
        const char* svg;
        const char* viewbox;
        std::string message;
    };
    // A wrong count, an empty text and non-numbers share one message. A root whose local name is
    // not svg is rejected even when it is in the SVG namespace. Every case has ErrorKind::Message.
    const std::vector<Case> cases = {
        {"<svg/>", "0 0 100", kFourNumbers},
        {"<svg/>", "0 0 100 50 7", kFourNumbers},
        {"<svg/>", "", kFourNumbers},
        {"<svg/>", "a b c d", kFourNumbers},
        {"<svg/>", "0 0 100 -1", kNonNegative},
        {"<svg/>", "0 0 -1 100", kNonNegative},
        {"<g/>", "0 0 1 1", kRootNotSvg},
        {R"(<svg:g xmlns:svg="http://www.w3.org/2000/svg"/>)", "0 0 1 1", kRootNotSvg},
    };
    for (const auto& c : cases) {
        const auto r = set_svg_viewbox(c.svg, c.viewbox, std::nullopt, false);
        ASSERT_FALSE(r) << c.svg << " " << c.viewbox;
        EXPECT_EQ(r.error(), (Error{c.message, ErrorKind::Message})) << c.svg << " " << c.viewbox;
    }
    const auto bad = set_svg_viewbox("<svg", "0 0 1 1", std::nullopt, false);
    ASSERT_FALSE(bad);
    // Only the fixed prefix of the parse message is checked, since the test does not pin down the
    // rest.
    EXPECT_TRUE(bad.error().message.starts_with("Could not parse SVG: Malformed XML. ")) << bad.error().message;
    EXPECT_EQ(bad.error().kind, ErrorKind::Message);
}

TEST(SetSvgViewBox, PrefixedSvgRootIsAccepted) {
    // A prefixed root whose local name is svg is accepted. The prefix and the namespace
    // declaration are kept, and viewBox goes after them.
    EXPECT_EQ(ok(set_svg_viewbox(R"(<s:svg xmlns:s="http://www.w3.org/2000/svg"/>)", "0 0 1 1", std::nullopt,
                                 false)),
              R"(<s:svg xmlns:s="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>)");
}

TEST(ResizeSvgText, DerivesViewBoxFromTheOldSize) {
    struct Case {
        const char* svg;
        std::optional<std::string_view> width;
        std::optional<std::string_view> height;
        const char* expected;
    };
    // With no viewBox, the old size in user units becomes "0 0 w h" before the new size is
    // written: "100px" by "50" gives "0 0 100 50", and "3in" gives 288. An existing viewBox is
    // kept, and a missing, negative, "auto" or relative old size adds none. New sizes are
    // normalised ("1e3" becomes "1000"), while "50%" and "" stay as given.
    const std::vector<Case> cases = {
        {R"(<svg width="100px" height="50"/>)", "200", std::nullopt,
         R"(<svg width="200" height="50" viewBox="0 0 100 50"/>)"},
        {R"(<svg width="100" height="50" viewBox="1 2 3 4"/>)", "200", "100",
         R"(<svg width="200" height="100" viewBox="1 2 3 4"/>)"},
        {R"(<svg width="100"/>)", std::nullopt, "7", R"(<svg width="100" height="7"/>)"},
        {R"(<svg width="-5" height="5"/>)", "1", std::nullopt, R"(<svg width="1" height="5"/>)"},
        {R"(<svg width="auto" height="5"/>)", "1", std::nullopt, R"(<svg width="1" height="5"/>)"},
        // Sizes count in user units; a relative size gives no viewBox.
        {R"(<svg width="50%" height="25.1234567"/>)", std::nullopt, std::nullopt,
         R"(<svg width="50%" height="25.1234567"/>)"},
        {R"(<svg width="3in" height="25.1234567"/>)", std::nullopt, std::nullopt,
         R"(<svg width="3in" height="25.1234567" viewBox="0 0 288 25.123457"/>)"},
        {R"(<svg width="10mm" height="2em"/>)", "5mm", std::nullopt, R"(<svg width="5mm" height="2em"/>)"},
        {R"(<svg/>)", "12.3456789", "50%", R"(<svg width="12.345679" height="50%"/>)"},
        {R"(<svg/>)", "", "1e3", R"(<svg width="" height="1000"/>)"},
        {"<svg width=\"4\" height=\"3\">\n  <g/>\n</svg>", std::nullopt, std::nullopt,
         R"(<svg width="4" height="3" viewBox="0 0 4 3"><g/></svg>)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ok(resize_svg_text(c.svg, c.width, c.height)), c.expected) << c.svg;
}

TEST(ResizeSvgText, FailuresAreValueErrors) {
    // resize_svg_text reports the same failures as set_svg_viewbox but with ErrorKind::ValueError
    // instead of Message.
    const auto not_svg = resize_svg_text("<g/>", "1", "1");
    ASSERT_FALSE(not_svg);
    EXPECT_EQ(not_svg.error(), (Error{kRootNotSvg, ErrorKind::ValueError}));

    const auto bad = resize_svg_text("not markup", "1", std::nullopt);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().message.starts_with("Could not parse SVG: Malformed XML. ")) << bad.error().message;
    EXPECT_EQ(bad.error().kind, ErrorKind::ValueError);

    // A control character such as \x01 cannot be stored in XML, so the value is rejected; the
    // message names the option "--height".
    const auto control = resize_svg_text("<svg/>", "1", "2\x01");
    ASSERT_FALSE(control);
    EXPECT_EQ(control.error(), (Error{"--height holds a character that XML cannot hold", ErrorKind::ValueError}));
}

}  // namespace
}  // namespace krelo::svg
