// The path optimizer: profiles, passes and their effect on the items.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "operations_test_support.h"
#include "pathdata/path_optimizer.h"

namespace krelo::pathdata {
namespace {

using testing::parsed;
using testing::plain_text;
using testing::well_formed;

// Gathers the pass names of a flag map into a set, so the map's order does not matter. It fails
// the test on any entry set to false, so a resolved profile can match a set of names only when
// every entry in it is switched on.
std::set<std::string> names_of(const PathPassFlags& flags) {
    std::set<std::string> names;
    for (const auto& [name, on] : flags) {
        EXPECT_TRUE(on) << name;
        names.insert(name);
    }
    return names;
}

// The four passes that the empty profile, "safe" and a call with no profile all resolve to. The
// other named profiles are checked as this set plus one pass.
const std::set<std::string> kSafe = {"removeUselessCommands", "useShorthands",
                                     "useHorizontalAndVerticalLines", "useRelativeAbsolute"};

// Copies kSafe and adds one name; a name already in kSafe leaves the set as it was.
std::set<std::string> safe_and(const char* name) {
    std::set<std::string> names = kSafe;
    names.insert(name);
    return names;
}

// Named profiles are matched against the whole string: "" and "safe" give kSafe, "size" adds
// useReverse, "closed" adds useClosePath and "all" gives every name in kPathPassNames.
TEST(ResolveProfileTest, NamedProfiles) {
    EXPECT_EQ(names_of(*resolve_path_optimize_profile("")), kSafe);
    EXPECT_EQ(names_of(*resolve_path_optimize_profile("safe")), kSafe);
    EXPECT_EQ(names_of(*resolve_path_optimize_profile("size")), safe_and("useReverse"));
    EXPECT_EQ(names_of(*resolve_path_optimize_profile("closed")), safe_and("useClosePath"));
    const std::set<std::string> all(kPathPassNames.begin(), kPathPassNames.end());
    // Pins the pass list at seven names. A pass added to kPathPassNames fails here until this
    // count is changed, and a duplicate in the list would shrink the set below seven.
    EXPECT_EQ(all.size(), 7u);
    EXPECT_EQ(names_of(*resolve_path_optimize_profile("all")), all);
}

// Each pass accepts its camelCase name and a hyphenated form, and two passes also accept shorter
// aliases. Each form must resolve to that one pass and nothing else.
TEST(ResolveProfileTest, EveryAcceptedFormNamesItsPass) {
    const struct {
        const char* form;
        const char* pass;
    } forms[] = {
        {"removeUselessCommands", "removeUselessCommands"},
        {"remove-useless-commands", "removeUselessCommands"},
        {"remove-useless", "removeUselessCommands"},
        {"removeOrphanDots", "removeOrphanDots"},
        {"remove-orphan-dots", "removeOrphanDots"},
        {"useShorthands", "useShorthands"},
        {"use-shorthands", "useShorthands"},
        {"useHorizontalAndVerticalLines", "useHorizontalAndVerticalLines"},
        {"use-horizontal-and-vertical-lines", "useHorizontalAndVerticalLines"},
        {"use-horizontal-vertical", "useHorizontalAndVerticalLines"},
        {"use-hv", "useHorizontalAndVerticalLines"},
        {"useRelativeAbsolute", "useRelativeAbsolute"},
        {"use-relative-absolute", "useRelativeAbsolute"},
        {"useReverse", "useReverse"},
        {"use-reverse", "useReverse"},
        {"useClosePath", "useClosePath"},
        {"use-close-path", "useClosePath"},
    };
    for (const auto& f : forms) {
        auto flags = resolve_path_optimize_profile(f.form);
        // Stops at the first form that does not resolve and names it, because the dereference
        // below needs a value.
        ASSERT_TRUE(flags.has_value()) << f.form;
        EXPECT_EQ(names_of(*flags), std::set<std::string>{f.pass}) << f.form;
    }
}

// In a list, pieces are trimmed of spaces, tabs and the trailing multi-byte sequence in the third
// case. Empty pieces are skipped, and two spellings of one pass merge. A list of only commas or
// only spaces resolves to an empty set, while the empty string means kSafe.
TEST(ResolveProfileTest, CommaLists) {
    EXPECT_EQ(names_of(*resolve_path_optimize_profile("use-hv, use-shorthands")),
              (std::set<std::string>{"useHorizontalAndVerticalLines", "useShorthands"}));
    EXPECT_EQ(names_of(*resolve_path_optimize_profile(" useReverse ,,use-reverse,")),
              std::set<std::string>{"useReverse"});
    EXPECT_EQ(names_of(*resolve_path_optimize_profile("\t useClosePath\xE3\x80\x80")),
              std::set<std::string>{"useClosePath"});
    EXPECT_TRUE(resolve_path_optimize_profile(",")->empty());
    EXPECT_TRUE(resolve_path_optimize_profile("   ")->empty());
}

// The error names the first unknown piece after trimming, and case matters. Named profiles match
// only the untrimmed whole string, so " safe", or "safe" inside a list, is unknown.
TEST(ResolveProfileTest, UnknownPiecesFailWithTheTrimmedPiece) {
    const struct {
        const char* profile;
        const char* message;
    } cases[] = {
        {"useReverse,foo", "Unknown optimize option: foo"},
        {"Safe", "Unknown optimize option: Safe"},
        {" safe", "Unknown optimize option: safe"},
        {"safe,useReverse", "Unknown optimize option: safe"},
        {"use-hv,  All ,useReverse", "Unknown optimize option: All"},
        {"UseReverse", "Unknown optimize option: UseReverse"},
    };
    for (const auto& c : cases) {
        auto flags = resolve_path_optimize_profile(c.profile);
        ASSERT_FALSE(flags.has_value()) << c.profile;
        EXPECT_EQ(flags.error().message, c.message);
    }
}

struct OptimizeCase {
    std::string profile;
    std::string input;
    std::string expected;  // plain absolute text, writer passes not applied
};

class OptimizeTest : public ::testing::TestWithParam<OptimizeCase> {};

// Parses the input, runs the profile and compares the items as plain text. It also checks that the
// edited items still pass the support helper's well_formed check.
TEST_P(OptimizeTest, EditsTheItems) {
    const OptimizeCase& c = GetParam();
    PathData path = parsed(c.input);
    auto done = optimize_path(path, c.profile);
    ASSERT_TRUE(done.has_value()) << done.error().message;
    EXPECT_EQ(plain_text(path), c.expected) << c.profile << " on " << c.input;
    EXPECT_TRUE(well_formed(path));
}

// Under "safe", lines and curves whose points all lie within 1e-10 of their start are dropped, but
// an arc back to its start stays. A Z before any move goes, repeated Z after a drawn line stays,
// and lone moves stay. removeOrphanDots drops moves followed only by another move or by the end.
// "closed" turns a last line exactly back to the start into Z; 0.001 off is not enough. "size"
// reverses only when the path writes shorter, and "," switches every pass off.
INSTANTIATE_TEST_SUITE_P(
    Passes, OptimizeTest,
    ::testing::Values(
        OptimizeCase{"safe", "M0 0 L0 0 L10 0", "M0 0 L10 0"},
        OptimizeCase{"safe", "M0 0 L1e-10 0 L10 0", "M0 0 L10 0"},
        OptimizeCase{"safe", "M0 0 C0 0 0 0 0 0 L10 0", "M0 0 L10 0"},
        OptimizeCase{"safe", "M0 0 Q0 0 0 0 L10 0", "M0 0 L10 0"},
        OptimizeCase{"safe", "M0 0 A5 5 0 0 1 0 0", "M0 0 A5 5 0 0 1 0 0"},
        // A subpath that draws nothing but zero-length segments keeps the
        // first one: it draws a dot with a round or square cap.
        OptimizeCase{"safe", "M0 0 Z", "M0 0 Z"},
        OptimizeCase{"safe", "M0 0 L0 0 Z", "M0 0 L0 0"},
        OptimizeCase{"safe", "Z L1 1", "L1 1"},
        OptimizeCase{"safe", "M0 0 L10 0 Z Z", "M0 0 L10 0 Z Z"},
        OptimizeCase{"safe", "M0 0 M5 5 L6 6", "M0 0 M5 5 L6 6"},
        OptimizeCase{"all", "M0 0 Z", "M0 0 Z"},
        OptimizeCase{"removeOrphanDots", "M0 0 M5 5 L6 6", "M5 5 L6 6"},
        OptimizeCase{"removeOrphanDots", "M0 0 L1 1 M10 10", "M0 0 L1 1"},
        OptimizeCase{"removeOrphanDots", "M0 0 M1 1 M2 2 L3 3 M4 4 M5 5", "M2 2 L3 3"},
        OptimizeCase{"removeOrphanDots", "M0 0 L0 0 M1 1 L2 2", "M0 0 L0 0 M1 1 L2 2"},
        OptimizeCase{"closed", "M0 0 L10 0 L10 10 L0 0", "M0 0 L10 0 L10 10 Z"},
        OptimizeCase{"closed", "M0 0 L10 0 L10 10 L0 0 M5 5 L6 5 L5 5",
                     "M0 0 L10 0 L10 10 Z M5 5 L6 5 Z"},
        OptimizeCase{"closed", "M0 0 L10 0 L0 0 Z", "M0 0 L10 0 L0 0 Z"},
        OptimizeCase{"closed", "M0 0 L10 0 L10 10 L0 0.001", "M0 0 L10 0 L10 10 L0 0.001"},
        OptimizeCase{"closed", "L10 0 L0 0", "L10 0 L0 0"},
        OptimizeCase{"useClosePath", "M0 0 L0 0", "M0 0 Z"},
        OptimizeCase{"closed", "M0 0 L0 0", "M0 0 Z"},
        OptimizeCase{"size", "M123.456 789.012 L124 790 L0 0",
                     "M0 0 L124 790 L123.456 789.012"},
        OptimizeCase{"size", "M0 0 L10 0", "M0 0 L10 0"},
        // Subpaths are reversed all together or not at all.
        OptimizeCase{"size", "M0 0 L10 0 M123.456 789.012 L124 790 L0 0",
                     "M10 0 L0 0 M0 0 L124 790 L123.456 789.012"},
        OptimizeCase{",", "M0 0 L0 0 Z", "M0 0 L0 0 Z"}),
    (testing::NamedBy<&OptimizeCase::profile, &OptimizeCase::input>()));

// Mended fault: a curve whose ends meet but whose control points stand away
// draws a loop; the default profile must keep it.
TEST(OptimizePathTest, KeepsClosedCurveLoops) {
    // The default profile drops a curve only when its control points and its end all lie within
    // 1e-9 of its start; meeting ends are not enough. In the last case the first cubic's numbers,
    // 1e-10 and 5e-10, are within that bound, while the second has a control point 0.001 away.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"M0 0 C5 5 5 -5 0 0 L10 0", "M0 0 C5 5 5 -5 0 0 L10 0"},
        {"M0 0 Q5 5 0 0 L10 0", "M0 0 Q5 5 0 0 L10 0"},
        {"M0 0 C0 0 5 5 0 0", "M0 0 C0 0 5 5 0 0"},
        // Within 1e-9 everywhere: dropped; one control point away: kept.
        {"M0 0 C1e-10 0 0 0 0 5e-10 C0 0 0 0.001 0 0", "M0 0 C0 0 0 0.001 0 0"},
    };
    for (const auto& c : cases) {
        PathData path = parsed(c.input);
        ASSERT_TRUE(optimize_path(path).has_value());
        EXPECT_EQ(plain_text(path), c.expected) << c.input;
    }
}

// Mended fault: a subpath ending with a curve back at its start keeps the
// curve; only a closing straight line becomes Z.
TEST(OptimizePathTest, ClosePathReplacesOnlyStraightLines) {
    // "closed" leaves curves and arcs that return to the subpath start in place; only a closing L
    // becomes Z.
    for (const char* input : {"M0 0 L10 0 C10 10 0 10 0 0", "M0 0 L10 0 Q5 10 0 0",
                              "M0 0 L10 0 A5 5 0 0 1 0 0"}) {
        PathData path = parsed(input);
        // Compared against the parsed items written back, not against the input string, so only
        // the changes made by optimize_path show.
        const std::string before = plain_text(path);
        ASSERT_TRUE(optimize_path(path, "closed").has_value());
        EXPECT_EQ(plain_text(path), before) << input;
    }
}

// Mended fault: removing the only segment of a subpath that has zero
// length deleted the dot it draws with a round or square cap.
TEST(OptimizePathTest, KeepsTheDotOfASubpathOfZeroLength) {
    // When every segment of a subpath has zero length, the first is kept and the rest go, Z
    // included. "m5 5 h0" shows that the kept item comes back as an absolute L. Under "all",
    // useClosePath turns a kept zero-length L into Z, but a quad stays Q. removeOrphanDots drops
    // the trailing lone M7 7.
    const struct {
        const char* profile;
        const char* input;
        const char* expected;
    } cases[] = {
        {"safe", "M5 5 L5 5", "M5 5 L5 5"},
        {"safe", "m5 5 h0", "M5 5 L5 5"},
        {"safe", "M5 5 L5 5 L5 5 C5 5 5 5 5 5 Z", "M5 5 L5 5"},
        {"all", "M5 5 Q5 5 5 5", "M5 5 Q5 5 5 5"},
        {"all", "M0 0 L9 0 M5 5 L5 5 M1 1 Z M7 7", "M0 0 L9 0 M5 5 Z M1 1 Z"},
        {"size", "M5 5 Z", "M5 5 Z"},
        // Beside a segment that draws, a zero-length one still goes.
        {"safe", "M5 5 L5 5 L9 5", "M5 5 L9 5"},
        {"safe", "M5 5 Z L9 5", "M5 5 L9 5"},
        {"all", "M5 5 L5 5 Z L5 9 L5 9", "M5 5 L5 9"},
    };
    for (const auto& c : cases) {
        PathData path = parsed(c.input);
        ASSERT_TRUE(optimize_path(path, c.profile).has_value());
        EXPECT_EQ(plain_text(path), c.expected) << c.profile << " on " << c.input;
        EXPECT_TRUE(well_formed(path));
    }
}

// Reversing one subpath of several would flip its winding against the
// others, so that under the nonzero rule a hole fills. Reversal takes all
// subpaths together, only when the whole path writes shorter.
TEST(OptimizePathTest, ReversesAllSubpathsOrNone) {
    // In the first case only the hole would write shorter, so nothing turns. In the second case
    // all three subpaths turn, including M5 5 L6 6, which alone writes the same length either way.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        // Reversing only the hole would write shorter; reversing both does not.
        {"M10 10 L90 10 L90 90 L10 90 Z M70.5 30.25 L30 30 L30 70 L70 70",
         "M10 10 L90 10 L90 90 L10 90 Z M70.5 30.25 L30 30 L30 70 L70 70"},
        {"M0 0 L10 0 M123.456 789.012 L124 790 L0 0 M5 5 L6 6",
         "M10 0 L0 0 M0 0 L124 790 L123.456 789.012 M6 6 L5 5"},
    };
    for (const auto& c : cases) {
        PathData path = parsed(c.input);
        ASSERT_TRUE(optimize_path(path, "useReverse").has_value());
        EXPECT_EQ(plain_text(path), c.expected) << c.input;
    }
}

// Without a profile argument the call behaves as "safe" and records the four names in path.passes.
TEST(OptimizePathTest, NoProfileMeansSafe) {
    PathData path = parsed("M0 0 L0 0 L10 0");
    ASSERT_TRUE(optimize_path(path).has_value());
    EXPECT_EQ(plain_text(path), "M0 0 L10 0");
    EXPECT_EQ(names_of(path.passes), kSafe);
}

// "M10 0 L0 0" writes as long as the original, and a tie keeps the original direction.
TEST(OptimizePathTest, ReverseKeepsDirectionOnATie) {
    PathData path = parsed("M0 0 L10 0");
    ASSERT_TRUE(optimize_path(path, "useReverse").has_value());
    EXPECT_EQ(plain_text(path), "M0 0 L10 0");
}

// Lengths are compared without the path's own relative flag: the path turns as in the absolute
// case, and the flag is still true afterwards.
TEST(OptimizePathTest, ReverseComparisonIgnoresThePathsOwnSettings) {
    PathData path = parsed("M123.456 789.012 L124 790 L0 0");
    path.relative = true;
    ASSERT_TRUE(optimize_path(path, "useReverse").has_value());
    EXPECT_EQ(plain_text(path), "M0 0 L124 790 L123.456 789.012");
    EXPECT_TRUE(path.relative);
}

// The writer turns the line into H10 from the recorded name. A later call adds useShorthands to
// the names already there, not replacing them, and only then does the second cubic come out as S.
TEST(OptimizePathTest, NamesAccumulateAndDriveTheWriter) {
    PathData path = parsed("M0 0 L10 0 C10 10 20 10 20 0 C20 -10 30 -10 30 0");
    ASSERT_TRUE(optimize_path(path, "use-hv").has_value());
    EXPECT_EQ(write_path_data(path, 4, false), "M0 0 H10 C10 10 20 10 20 0 C20 -10 30 -10 30 0");
    ASSERT_TRUE(optimize_path(path, "use-shorthands").has_value());
    EXPECT_EQ(names_of(path.passes),
              (std::set<std::string>{"useHorizontalAndVerticalLines", "useShorthands"}));
    EXPECT_EQ(write_path_data(path, 4, false), "M0 0 H10 C10 10 20 10 20 0 S30 -10 30 0");
}

// With an empty pass set no segment is edited, but the items are still rechained and renumbered.
// The wrong index 40 and the stray from point (99, 99) set here no longer break well_formed, and
// no names are recorded.
TEST(OptimizePathTest, EmptySetOnlyRechainsAndRenumbers) {
    PathData path = parsed("M0 0 L5 5 L0 0 Z");
    path.items[1].index = 40;
    path.items[2].from = Point{99, 99};
    ASSERT_TRUE(optimize_path(path, ",").has_value());
    EXPECT_TRUE(path.passes.empty());
    EXPECT_EQ(plain_text(path), "M0 0 L5 5 L0 0 Z");
    EXPECT_TRUE(well_formed(path));
}

// Resolution fails on "foo" before any pass runs. Neither the items nor the existing useReverse
// name change, although the valid piece came first.
TEST(OptimizePathTest, UnknownProfileChangesNothing) {
    PathData path = parsed("M0 0 L0 0 L10 0");
    path.passes.emplace("useReverse", true);
    const PathData before = path;
    auto done = optimize_path(path, "useReverse,foo");
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().message, "Unknown optimize option: foo");
    EXPECT_EQ(path.items, before.items);
    EXPECT_EQ(path.passes, before.passes);
}

// "size" includes reversal, which fails on the 'X' item. The zero-length L0 0 that the safe passes
// drop is still there afterwards and no names are added, so a failed run leaves the path
// unchanged.
TEST(OptimizePathTest, ReversalFailureAddsNoNames) {
    PathData path = parsed("M0 0 L0 0 L10 0");
    path.items.push_back(PathCommandItem{PointSegment{}, {10, 0}, {20, 0}, 3, 'X'});
    const PathData before = path;
    auto done = optimize_path(path, "size");
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().message, "Unsupported segment for reverse: X");
    EXPECT_EQ(path.items, before.items);
    EXPECT_TRUE(path.passes.empty());
}

}  // namespace
}  // namespace krelo::pathdata
