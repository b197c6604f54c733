// The path-data writer.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pathdata/arc_geometry.h"
#include "pathdata/number_format.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"

namespace krelo::pathdata {
namespace {

std::vector<PathCommandItem> items_of(std::string_view text) {
    auto path = parse_path_data(text);
    EXPECT_TRUE(path) << text;
    return path ? path->items : std::vector<PathCommandItem>{};
}

PathPassFlags flags_on(std::initializer_list<const char*> names) {
    PathPassFlags flags;
    for (const char* name : names) flags[name] = true;
    return flags;
}

struct WriteCase {
    std::string path;
    std::size_t decimals;
    bool minify;
    bool relative;
    PathPassFlags flags;
    std::string text;
};

TEST(WritePathData, Forms) {
    const auto lines = flags_on({"useHorizontalAndVerticalLines"});
    const auto shorthands = flags_on({"useShorthands"});
    const auto shorter = flags_on({"useRelativeAbsolute"});
    const std::vector<WriteCase> cases = {
        {"M10 20 L30 40 Z", 4, false, false, {}, "M10 20 L30 40 Z"},
        {"M10 20 L30 40 Z", 4, true, false, {}, "M10 20L30 40Z"},
        {"M10 20 L30 40 Z", 4, false, true, {}, "m10 20 l20 20 z"},
        {"M10 -20", 4, true, false, {}, "M10-20"},
        {"M0.5 0.5", 4, true, false, {}, "M.5.5"},
        {"M1 0.5", 4, true, false, {}, "M1 .5"},
        {"M0 0.5", 4, true, false, {}, "M0 .5"},
        {"M0 0 C0.5 1 1.5 -2 0.25 3", 4, true, false, {}, "M0 0C.5 1 1.5-2 .25 3"},
        {"M0 0 L10 0 L10 10", 4, false, false, lines, "M0 0 H10 V10"},
        {"M0 0 L5 0.0000000001", 4, false, false, lines, "M0 0 H5"},
        {"M3 4 L3 4", 4, false, false, lines, "M3 4 H3"},
        {"M1 1 L5 1 L5 7", 4, false, true, lines, "m1 1 h4 v6"},
        {"M0 0 C0 10 10 10 10 0 C10 -10 20 -10 20 0", 4, false, false, shorthands,
         "M0 0 C0 10 10 10 10 0 S20 -10 20 0"},
        {"M0 0 C0 10 10 10 10 0 L10 0 C10 -10 20 -10 20 0", 4, false, false, shorthands,
         "M0 0 C0 10 10 10 10 0 L10 0 C10 -10 20 -10 20 0"},
        {"M0 0 C0 10 10 10 0 0 Z C0 -10 20 -10 20 0", 4, false, false, shorthands,
         "M0 0 C0 10 10 10 0 0 Z C0 -10 20 -10 20 0"},
        {"M0 0 Q5 5 10 0 Q15 -5 20 0", 4, false, false, shorthands, "M0 0 Q5 5 10 0 T20 0"},
        {"M0 0 Q5 5 10 0 Q15 -5 20 0", 4, false, true, shorthands, "m0 0 q5 5 10 0 t10 0"},
        {"M10 10 L20 20", 4, false, false, shorter, "M10 10 L20 20"},
        {"M100 100 L101 101", 4, false, false, shorter, "M100 100 l1 1"},
        {"M100 100 L101 101", 4, false, true, flags_on({}), "m100 100 l1 1"},
        {"M0 0 A5 5 0 0 1 10 10", 4, false, false, {}, "M0 0 A5 5 0 0 1 10 10"},
        {"A5 5 0 0 1 10 10", 4, false, true, {}, "a5 5 0 0 1 10 10"},
        {"M1 1 A5 5 30 1 0 10 10", 4, true, true, {}, "m1 1a5 5 30 1 0 9 9"},
        {"M1.23456 2 L3 4", 2, false, false, {}, "M1.23 2 L3 4"},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(write_path_data(items_of(c.path), c.decimals, {.minify = c.minify, .relative = c.relative}, c.flags),
                  c.text)
            << c.path;
    }
}

TEST(WritePathData, FlagsSetToFalseAreOff) {
    PathPassFlags flags{{"useHorizontalAndVerticalLines", false}, {"useRelativeAbsolute", false}};
    EXPECT_EQ(write_path_data(items_of("M100 100 L101 100"), 4, {}, flags),
              "M100 100 L101 100");
}

TEST(WritePathData, EmptyAndMismatchedItems) {
    EXPECT_EQ(write_path_data({}, 4, {}, {}), "");
    auto items = items_of("M0 0 L1 1 L2 2");
    items[1].command = 'C';  // a C without cubic data writes nothing, not even a space
    EXPECT_EQ(write_path_data(items, 4, {}, {}), "M0 0 L2 2");
    EXPECT_EQ(write_path_data(items, 4, {.relative = true}, {}), "m0 0 l2 2");
}

TEST(WritePathData, DoesNotNeedChainedItems) {
    auto items = items_of("M1 1 L2 2 Z");
    items[1].from = {50, 50};
    items[2].to = {70, 70};
    EXPECT_EQ(write_path_data(items, 4, {.relative = true}, {}), "m1 1 l1 1 z");
}

// Installments of any size give the text of one write, with every form and
// flag (relative output and the shorter-form choice carry reader points and
// marks from one installment to the next), also when the text is drained
// after each installment (the separator before the next piece is kept).
TEST(PathTextWriter, InstallmentsGiveTheTextOfOneWrite) {
    std::string text = "M1 2";
    for (int i = 0; i < 400; ++i) {
        const std::string n = std::to_string(i % 89) + ".12345";
        text += " l" + n + " 0 h-" + n + " v3 c1 2 3 4 5 " + n + " s1 " + n + " 2 2";
        text += " q" + n + " 1 2 3 t4 " + n + " a5 6 7 0 1 " + n + " 8 z m3 3";
    }
    const auto items = items_of(text);
    const std::vector<PathPassFlags> flag_sets = {
        {}, flags_on({"useRelativeAbsolute", "useHorizontalAndVerticalLines", "useShorthands"})};
    for (const PathPassFlags& flags : flag_sets) {
        for (const bool relative : {false, true}) {
            for (const bool minify : {false, true}) {
                const std::string whole = write_path_data(items, 3, {.minify = minify, .relative = relative}, flags);
                for (const std::size_t step : {1u, 7u, 1000u}) {
                    PathTextWriter writer(3, minify, relative, flags, 0);
                    PathTextWriter drained_writer(3, minify, relative, flags, 0);
                    std::string drained;
                    for (std::size_t i = 0; i < items.size(); i += step) {
                        const auto installment = std::span(items).subspan(i, std::min(step, items.size() - i));
                        writer.write(installment);
                        drained_writer.write(installment);
                        drained += drained_writer.text();
                        drained_writer.clear_text();
                    }
                    EXPECT_EQ(writer.take_text(), whole) << step << relative << minify;
                    EXPECT_EQ(drained, whole) << step << relative << minify;
                }
            }
        }
    }
}

TEST(PathTextWriter, NumbersOfAnyLengthFit) {
    // Numbers whose text reaches the longest a double can give.
    const std::vector<double> numbers = {-1.7976931348623157e308, 4.9e-324, -0.1, 1e21, 12345.678};
    std::vector<PathCommandItem> items;
    for (const double x : numbers) {
        const ArcSegment arc{std::fabs(x), std::fabs(x), x, 1, 0};
        items.push_back(PathCommandItem{arc, {}, {x, -x}, items.size(), 'A'});
    }
    for (const std::size_t decimals : {0u, 4u, 400u, 1074u, 65535u}) {
        std::string expected;
        for (const double x : numbers) {
            expected += expected.empty() ? "A" : " A";
            for (const double v : {std::fabs(x), std::fabs(x), x, 1.0, 0.0, x, -x}) {
                if (expected.back() != 'A') expected += ' ';
                expected += format_number(v, decimals, false);
            }
        }
        PathTextWriter writer(decimals, false, false, {}, 0, ArcRounding::Plain);
        writer.write(items);
        EXPECT_EQ(writer.take_text(), expected) << decimals;
    }
}

TEST(WriteCommandTokens, JoinsNumbers) {
    const std::vector<double> numbers = {0.5, 1, 1.5, -2, 0.25, 3};
    EXPECT_EQ(write_command_tokens('C', numbers, 4, true), "C.5 1 1.5-2 .25 3");
    EXPECT_EQ(write_command_tokens('C', numbers, 4, false), "C0.5 1 1.5 -2 0.25 3");
    EXPECT_EQ(write_command_tokens('Z', {}, 4, true), "Z");
}

// Relative numbers are taken from the point a reader reconstructs, so the
// rounding of one piece is made up in the next instead of accumulating.
TEST(WritePathData, RelativeOutputDoesNotDrift) {
    const auto items = items_of("M0.4 0 L0.8 0 L1.2 0 L1.6 0");
    EXPECT_EQ(write_path_data(items, 0, {}, {}), "M0 0 L1 0 L1 0 L2 0");
    EXPECT_EQ(write_path_data(items, 0, {.relative = true}, {}), "m0 0 l1 0 l0 0 l1 0");
    const auto steps = items_of("M0 0 l0.4 0 l0.4 0 l0.4 0 l0.4 0 l0.4 0");
    EXPECT_EQ(write_path_data(steps, 0, {.relative = true}, {}), "m0 0 l0 0 l1 0 l0 0 l1 0 l0 0");
}

// Points a reader reconstructs from the text, with the written control points.
std::vector<Point> written_points(const std::vector<PathCommandItem>& items, bool with_controls) {
    std::vector<Point> points;
    for (const auto& item : items) {
        if (with_controls) {
            if (const auto* cubic = std::get_if<CubicSegment>(&item.kind)) {
                points.push_back(cubic->c1);
                points.push_back(cubic->c2);
            } else if (const auto* quad = std::get_if<QuadSegment>(&item.kind)) {
                points.push_back(quad->c);
            }
        }
        points.push_back(item.to);
    }
    return points;
}

// `value` in fixed notation with six decimals (locale-independent).
std::string fixed6(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
    return std::string(buffer, end);
}

TEST(WritePathData, EveryReadBackPointStaysWithinHalfAUnit) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_int_distribution<int> kind(0, 6);
    for (int trial = 0; trial < 300; ++trial) {
        std::string text = "M" + fixed6(coordinate(rng));
        text += " " + fixed6(coordinate(rng));
        for (int i = 0; i < 200; ++i) {
            const auto n = [&] { return std::string(" ").append(fixed6(coordinate(rng) * 0.01)); };
            switch (kind(rng)) {
                case 0: text += " l" + n() + n(); break;
                case 1: text += " h" + n(); break;
                case 2: text += " c" + n() + n() + n() + n() + n() + n(); break;
                case 3: text += " q" + n() + n() + n() + n(); break;
                case 4: text += " a3 2 10 0 1" + n() + n(); break;
                case 5: text += " z m" + n() + n(); break;
                default: text += " v" + n(); break;
            }
        }
        const auto items = items_of(text);
        const std::size_t decimals = static_cast<std::size_t>(trial % 4);
        const double tolerance = 0.5 * std::pow(10.0, -static_cast<double>(decimals)) + 1e-9;
        const std::vector<PathPassFlags> flag_sets = {
            {}, flags_on({"useRelativeAbsolute"}),
            flags_on({"useRelativeAbsolute", "useHorizontalAndVerticalLines"})};
        for (const auto& flags : flag_sets) {
            const std::string out =
                write_path_data(items, decimals, {.minify = trial % 2 == 0, .relative = true}, flags);
            const auto back = items_of(out);
            ASSERT_EQ(back.size(), items.size());
            const auto expected = written_points(items, true);
            const auto actual = written_points(back, true);
            ASSERT_EQ(actual.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_NEAR(actual[i].x, expected[i].x, tolerance) << out;
                ASSERT_NEAR(actual[i].y, expected[i].y, tolerance) << out;
            }
        }
    }
}

TEST(WritePathData, ChoosesShorterFormFromDriftFreeText) {
    // The relative candidate is measured as written (from the reader's
    // point), so the choice matches the text that is output.
    // From the exact point 0.4, 9.6 would be "l9 0" and read back as 9.
    const auto shorter = flags_on({"useRelativeAbsolute"});
    EXPECT_EQ(write_path_data(items_of("M0.4 0 L9.6 0"), 0, {}, shorter), "M0 0 L10 0");
    EXPECT_EQ(write_path_data(items_of("M0.4 0 L100.8 0 L101.2 0"), 0, {}, shorter),
              "M0 0 L101 0 l0 0");
}

// `flags` without the choice of the shorter form: the same text, absolute.
PathPassFlags absolute_flags(PathPassFlags flags) {
    flags.erase("useRelativeAbsolute");
    return flags;
}

// The points of `text` and `reference` as read back (control points too)
// agree within a hundredth of a unit of `decimals`: a relative number lands
// where the absolute one does, not one unit beside it.
void expect_same_points(std::string_view text, std::string_view reference, std::size_t decimals) {
    const auto actual = written_points(items_of(text), true);
    const auto expected = written_points(items_of(reference), true);
    ASSERT_EQ(actual.size(), expected.size()) << text;
    const double tolerance = 0.01 * std::pow(10.0, -static_cast<double>(decimals));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << text << " against " << reference << " at " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << text << " against " << reference << " at " << i;
    }
}

// Fault: a relative number was the difference from the reader's point
// rounded on its own, which parts from the rounded target at a tie: the
// closing v of the first case landed on 26.5312, one unit beside the start
// 26.5313, so Z drew a reversed sliver.
TEST(WritePathData, RelativeNumbersLandWhereAbsoluteOnesDo) {
    const auto lines = flags_on({"useHorizontalAndVerticalLines"});
    const auto shortest = flags_on({"useRelativeAbsolute", "useHorizontalAndVerticalLines", "useShorthands"});
    struct Case {
        std::string path;
        std::size_t decimals;
        bool relative;
        PathPassFlags flags;
        std::string text;  // minified
    };
    const std::vector<Case> cases = {
        // A tie below the reader's point (the difference rounds away from the target).
        {"M9.53125 26.53125L2.5 30.5H9.53125V27.40625V26.53125Z", 4, false, shortest,
         "M9.5313 26.5313L2.5 30.5H9.5313V27.4063v-.875Z"},
        {"M9.53125 26.53125L2.5 30.5H9.53125V27.40625V26.53125Z", 4, true, lines,
         "m9.5313 26.5313l-7.0313 3.9687h7.0313v-3.0937v-.875z"},
        // A tie above it, and negative coordinates, at 0 decimals.
        {"M0.5 0.5 L-1.5 -1.5 L0.5 0.5", 0, true, {}, "m1 1l-3-3l3 3"},
        {"M-0.5 -0.5 L-1.5 -1.5 L-0.5 -0.5", 0, true, {}, "m-1-1l-1-1l1 1"},
        // Many decimals: ties in the thirteenth place.
        {"M0.0000000000005 2.5 L3.0000000000015 2.5 L0.0000000000005 2.5", 12, true, lines,
         "m.000000000001 2.5h3.000000000001h-3.000000000001"},
        // The end point of an arc, and the line back from it.
        {"M0 0.5 A5 5 0 0 1 10 1.5 L0 0.5", 0, true, {}, "m0 1a5 5 0 0 1 10 1l-10-1"},
        // The control point of a smooth curve taken from beyond it.
        {"M0 0 C0 1 4 1 4.6 0 S3.5 -1 6 0", 0, true, flags_on({"useShorthands"}), "m0 0c0 1 4 1 5 0s-1-1 1 0"},
        // A subpath that starts from the point a Z returned to.
        {"M3 3 L0 0 Z M1.5 1.5 L4 4 Z", 0, true, {}, "m3 3l-3-3zm-1-1l2 2z"},
    };
    for (const Case& c : cases) {
        const auto items = items_of(c.path);
        const std::string text = write_path_data(items, c.decimals, {.minify = true, .relative = c.relative}, c.flags);
        EXPECT_EQ(text, c.text) << c.path;
        expect_same_points(text, write_path_data(items, c.decimals, {}, absolute_flags(c.flags)), c.decimals);
    }
}

// Fault: a subpath read back from relative numbers returns to its start
// only within the floats' error; at a tie the end rounded a unit beside the
// start. An end that coincides with the start is written as the start; one
// that truly lies beside it is not.
TEST(WritePathData, EndsCoincidingWithTheStartAreWrittenAsTheStart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"M0.00005 0 L1 1 L0.000049999999 0 Z", "M.0001 0L1 1L.0001 0Z"},
        {"M0.00005 0 L1 1 C2 2 3 3 0.000050000001 0.000000000001 Z", "M.0001 0L1 1C2 2 3 3 .0001 0Z"},
        {"M0.00005 0 L1 1 L0.000049 0 Z", "M.0001 0L1 1L0 0Z"},
    };
    for (const auto& [path, text] : cases) {
        EXPECT_EQ(write_path_data(items_of(path), 4, {.minify = true}, {}), text) << path;
    }
    const auto relative = items_of("M0.00005 0 L1 1 L0.000049999999 0 Z");
    EXPECT_EQ(write_path_data(relative, 4, {.minify = true, .relative = true}, {}), "m.0001 0l.9999 1l-.9999-1z");
    // A closing arc ends on the start as written, not on the true start
    // written finer (96.37797, beside 96.378): the first half circle needs a
    // fifth decimal, and the closing one, between the points as written, is
    // a half circle with radii rounded down (renderers scale them up).
    const auto circle = items_of(
        "M96.37797110000001 0A4.2519689 4.2519689 0 1 0 104.88190889999998 0A4.2519689 4.2519689 0 1 0 96.37797110000001 0Z");
    EXPECT_EQ(write_path_data(circle, 4, {.minify = true}, {}),
              "M96.378 0A4.25197 4.25197 0 1 0 104.88194 0A4.2519 4.2519 0 1 0 96.378 0Z");
    EXPECT_EQ(write_path_data(circle, 4, {.minify = true, .relative = true}, {}),
              "m96.378 0a4.25197 4.25197 0 1 0 8.50394 0a4.2519 4.2519 0 1 0-8.50394 0z");
}

// Relative output of paths full of ties (every coordinate half a unit of
// the precision off the grid), in every writer setting, reads back as the
// absolute output does.
TEST(WritePathData, RelativeAndAbsoluteFormsReadBackAlike) {
    std::mt19937 rng(34);
    std::uniform_int_distribution<int> halves(-4000, 4000);
    std::uniform_int_distribution<int> kind(0, 6);
    // Each relative setting against the absolute text of the same passes
    // (H, V, S and T keep the reader's coordinates in both forms).
    const std::vector<PathPassFlags> flag_sets = {
        {}, flags_on({"useRelativeAbsolute"}),
        flags_on({"useRelativeAbsolute", "useHorizontalAndVerticalLines", "useShorthands"}),
        flags_on({"useHorizontalAndVerticalLines", "useShorthands"})};
    for (int trial = 0; trial < 120; ++trial) {
        const std::size_t decimals = static_cast<std::size_t>(trial % 5);
        // An odd count of halves of the unit below the last place: a tie.
        const auto n = [&] {
            const double unit = std::pow(10.0, -static_cast<double>(decimals));
            return std::string(" ").append(fixed6((2 * halves(rng) + 1) * unit / 2.0));
        };
        std::string text = "M";
        text += n() + n();
        for (int i = 0; i < 60; ++i) {
            switch (kind(rng)) {
                case 0: text += " L" + n() + n(); break;
                case 1: text += " H" + n(); break;
                case 2: text += " C" + n() + n() + n() + n() + n() + n(); break;
                case 3: text += " Q" + n() + n() + n() + n(); break;
                case 4: text += " A3 2 10 0 1" + n() + n(); break;
                case 5: text += " Z M" + n() + n(); break;
                default: text += " V" + n(); break;
            }
        }
        const auto items = items_of(text);
        for (const auto& flags : flag_sets) {
            expect_same_points(write_path_data(items, decimals, {.minify = true, .relative = true}, flags),
                               write_path_data(items, decimals, {}, absolute_flags(flags)), decimals);
        }
    }
}

}  // namespace
}  // namespace krelo::pathdata

namespace krelo::pathdata {
namespace {

// The largest distance between an arc of `given` and the arc at the same
// place in `written` read back, over all arcs.
double largest_arc_distance(const std::vector<PathCommandItem>& given, std::string_view written) {
    const auto back = items_of(written);
    EXPECT_EQ(back.size(), given.size()) << written;
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min(back.size(), given.size()); ++i) {
        const auto* a = std::get_if<ArcSegment>(&given[i].kind);
        const auto* b = std::get_if<ArcSegment>(&back[i].kind);
        if (a == nullptr || b == nullptr) continue;
        const DrawnArc drawn_given{given[i].from, given[i].to, a->rx, a->ry, a->rotation, a->large_arc, a->sweep};
        const DrawnArc drawn_back{back[i].from, back[i].to, b->rx, b->ry, b->rotation, b->large_arc, b->sweep};
        largest = std::max(largest, arc_drawing_distance(drawn_given, drawn_back));
    }
    return largest;
}

// Fault: rounding an arc's end point and radii separately let a near-half
// arc bulge (a circle of two arcs grew from 55.2226 to 55.3277 units tall).
TEST(WritePathData, FaithfulArcsStayWithinAUnitOfTheArcGiven) {
    const auto circle = items_of(
        "M 62.857023 37.223873 A 27.611284 27.611284 0 1 0 7.6344547,37.223873 "
        "A 27.611284 27.611284 0 1 0 62.857023,37.223873 z");
    const std::string plain = write_path_data(circle, 4, {.minify = true}, {}, ArcRounding::Plain);
    EXPECT_EQ(plain, "M62.857 37.2239A27.6113 27.6113 0 1 0 7.6345 37.2239A27.6113 27.6113 0 1 0 62.857 37.2239Z");
    EXPECT_GT(largest_arc_distance(circle, plain), 0.05);
    const std::string faithful = write_path_data(circle, 4, {.minify = true}, {});
    EXPECT_EQ(faithful, "M62.857 37.2239A27.6113 27.6113 0 1 0 7.6344 37.2239A27.6113 27.6113 0 1 0 62.857 37.2239Z");
    EXPECT_LE(largest_arc_distance(circle, faithful), 1e-4);

    // At 3 decimals the end points round inward and the radius outward.
    const auto small = items_of("M0.0006 30A26.71989 26.71989 0 1 0 53.4404 30A26.71989 26.71989 0 1 0 0.0006 30Z");
    EXPECT_GT(largest_arc_distance(small, write_path_data(small, 3, {.minify = true}, {}, ArcRounding::Plain)), 0.15);
    EXPECT_LE(largest_arc_distance(small, write_path_data(small, 3, {.minify = true}, {})), 1e-3);

    // An arc that rounds well is written as it always was.
    const auto plain_arc = items_of("M0.12345 0A5.00001 3 10 0 1 10.00004 2");
    EXPECT_EQ(write_path_data(plain_arc, 4, {}, {}),
              write_path_data(plain_arc, 4, {}, {}, ArcRounding::Plain));
}

TEST(WritePathData, FaithfulArcsOfEveryKind) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> flag(0, 1);
    for (int trial = 0; trial < 400; ++trial) {
        std::string text = "M" + fixed6(coordinate(rng)) + " " + fixed6(coordinate(rng));
        for (int i = 0; i < 20; ++i) {
            const double dx = coordinate(rng) * 0.2;
            const double dy = coordinate(rng) * 0.2;
            const double half = std::hypot(dx, dy) / 2.0;
            double r;
            switch (i % 4) {
                case 0: r = half * (1.0 + (unit(rng) - 0.5) * 1e-6); break;  // near a half turn
                case 1: r = half * (1.0 + unit(rng) * 3.0); break;           // any arc
                case 2: r = half * (1.0 + unit(rng) * 1e-3); break;          // just past a half turn
                default: r = half * 1e4; break;                              // a nearly full or flat arc
            }
            const double ratio = i % 3 == 0 ? 1.0 : 0.5 + unit(rng);
            text += " a" + fixed6(r) + " " + fixed6(r * ratio) + " " + fixed6(unit(rng) * 90.0) + " " +
                    std::to_string(flag(rng)) + " " + std::to_string(flag(rng)) + " " + fixed6(dx) + " " + fixed6(dy);
        }
        const auto items = items_of(text);
        const std::size_t decimals = static_cast<std::size_t>(trial % 5);
        const double tolerance = std::pow(10.0, -static_cast<double>(decimals)) * (1 + 1e-9) + 1e-12;
        for (const auto& flags : {PathPassFlags{}, flags_on({"useRelativeAbsolute"})}) {
            const std::string out =
                write_path_data(items, decimals, {.minify = trial % 2 == 0}, flags, ArcRounding::Faithful);
            ASSERT_LE(largest_arc_distance(items, out), tolerance) << text << "\n" << out;
        }
    }
}

// The bound that lets the writer skip sampling must hold wherever it is
// small enough to be used: over arcs of every conditioning (near half turns
// whose radii barely reach or just fail to, radii scaled up, tiny chords),
// radii over several magnitudes, and numbers moved as writing moves them.
TEST(WritePathData, CenterFormsBoundHoldsForArcsOfEveryKind) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> flag(0, 1);
    const auto power = [&](double low, double high) { return std::pow(10.0, low + (high - low) * unit(rng)); };
    const auto sign = [&] { return flag(rng) != 0 ? 1.0 : -1.0; };
    const auto centre_of = [](const DrawnArc& arc) {
        return arc_to_center(arc.start.x, arc.start.y, arc.rx, arc.ry, arc.rotation, arc.large_arc, arc.sweep,
                             arc.end.x, arc.end.y);
    };
    int used = 0;
    for (int trial = 0; trial < 200000; ++trial) {
        const double rx = power(-3.0, 4.0);
        const double ry = trial % 3 == 0 ? rx : rx * power(-1.5, 1.5);
        const double rotation = trial % 4 == 0 ? 90.0 * (trial % 5) : (unit(rng) - 0.25) * 1000.0;
        double h;  // the half chord in the ellipse's unit frame
        switch (trial % 6) {
            case 0: h = 1.0 - power(-12.0, -1.0); break;  // radii barely reach
            case 1: h = 1.0 + power(-12.0, -1.0); break;  // scaled up, barely
            case 2: h = power(-7.0, -1.0); break;          // tiny chord
            case 3: h = 1.0 + power(-1.0, 1.0); break;     // scaled up
            default: h = unit(rng); break;
        }
        const double angle = unit(rng) * 6.283185307179586;
        const double phi = rotation * 0.017453292519943295;
        const double ax = rx * h * std::cos(angle);
        const double ay = ry * h * std::sin(angle);
        const Point half{std::cos(phi) * ax - std::sin(phi) * ay, std::sin(phi) * ax + std::cos(phi) * ay};
        const Point start{sign() * power(-2.0, 5.0), sign() * power(-2.0, 5.0)};
        const DrawnArc given{start, {start.x - 2.0 * half.x, start.y - 2.0 * half.y}, sign() * rx, sign() * ry,
                             rotation, static_cast<std::uint32_t>(flag(rng)), static_cast<std::uint32_t>(flag(rng))};
        const int decimals = trial % 7;
        const double scale = std::pow(10.0, decimals);
        const double tolerance = 1.0 / scale;
        const auto rounded = [&](double v) { return std::round(v * scale) / scale; };
        DrawnArc drawn = given;
        drawn.rx = trial % 5 == 0 ? rounded(rx) : rx;
        drawn.ry = trial % 5 == 0 ? rounded(ry) : ry;
        if (trial % 2 == 0) {  // the end rounded, the start off by float noise
            drawn.end = {rounded(given.end.x), rounded(given.end.y)};
            drawn.start = {start.x * (1.0 + 4e-16 * sign()), start.y * (1.0 - 4e-16 * sign())};
        } else {  // both ends moved by a small fraction of the unit
            const auto moved = [&](double v) { return v + sign() * tolerance * power(-14.0, 0.0); };
            drawn.start = {moved(start.x), moved(start.y)};
            drawn.end = {moved(given.end.x), moved(given.end.y)};
        }
        const auto given_center = centre_of(given);
        const auto drawn_center = centre_of(drawn);
        if (!given_center || !drawn_center) continue;
        const double bound = center_forms_distance_bound(*given_center, *drawn_center);
        if (!(bound <= tolerance / 2.0)) continue;
        ++used;
        ASSERT_LE(arc_drawing_distance(drawn, given), bound) << trial;
    }
    EXPECT_GT(used, 50000);  // the bound is used, not only refused
}
}  // namespace
}  // namespace krelo::pathdata
