/*
 * Runs the path command through the command-line entry and checks, for each RunCase, the words,
 * the exit code, the standard output and the standard error. Path data comes either from --path or
 * from a file given by -i. An SVG file has its path d attributes edited in place, chosen by
 * --select indices, while any other file is read as raw path data. The file tests use a scratch
 * directory whose entries() show that a run leaves no stray files behind.
 */
#include "cli/path_command.h"

#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "cli_test_support.h"

namespace krelo::cli {
namespace {

using testing_support::expect_run;
using testing_support::read_file;
using testing_support::RunCase;
using testing_support::write_file;

TEST(PathCommand, RawPathData) {
    // Translate then scale moves (1,1) to (2,2) and then to (4,4); the other order gives (2,2) and
    // then (3,3). --decimals 2 cuts 0.123456 to 0.12, while +007 keeps all six digits. --minify
    // drops leading zeros and the blank before a minus or a command letter, and "relative" lowers
    // the command letters.
    const RunCase cases[] = {
        {{"path", "--path", " \tM0 0 L10 10\n "}, 0, "M0 0 L10 10", ""},
        {{"p", "--path", "\xE2\x80\x83M0 0\xC2\xA0"}, 0, "M0 0", ""},  // Unicode blanks are trimmed too
        {{"path", "--path", "M0 0 L10 10", "--op", "translate:2,-1"}, 0, "M2 -1 L12 9", ""},
        // Operations run in the order given.
        {{"path", "--path", "M1 1", "--op", "translate:1,1", "--op", "scale:2,2"}, 0, "M4 4", ""},
        {{"path", "--path", "M1 1", "--op", "scale:2,2", "--op", "translate:1,1"}, 0, "M3 3", ""},
        {{"path", "--path", "M0.123456 0", "--decimals", "2"}, 0, "M0.12 0", ""},
        {{"path", "--path", "M0.123456 0", "--decimals", "+007"}, 0, "M0.123456 0", ""},
        {{"path", "--path", "M0.5 -0.5 L1 1", "--minify"}, 0, "M.5-.5L1 1", ""},
        {{"path", "--path", "M0 0 L10 10", "--op", "relative"}, 0, "m0 0 l10 10", ""},
        {{"path", "--path", "M0 0", "--decimals", "65535"}, 0, "M0 0", ""},
        // Arcs keep their drawing: the end point follows the rounded start.
        {{"path", "--path", "M62.857023 37.223873 A27.611284 27.611284 0 1 0 7.6344547 37.223873"}, 0,
         "M62.857 37.2239 A27.6113 27.6113 0 1 0 7.6344 37.2239", ""},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST(PathCommand, Failures) {
    // Each of --path, --op and --select needs a value word. With two unknown operations only the
    // first one is reported, and a value that overflows, whether from scaling or from the text
    // itself, fails the run.
    const RunCase cases[] = {
        {{"path", "--path", "M0 0", "--input", "x"}, 1, "", "Use either --path or --input, not both"},
        {{"path", "--minify"}, 1, "", "Provide --path or --input"},
        {{"path", "--path", "M0 0", "--decimals", "65536"}, 1, "", "--decimals must be at most 65535"},
        {{"path", "--path", "M0 0", "--decimals", "-1"}, 1, "", "--decimals must be an integer"},
        {{"path", "--path", "M0 0", "--decimals"}, 1, "", "--decimals requires a value"},
        {{"path", "--path"}, 1, "", "--path requires a value"},
        {{"path", "--op"}, 1, "", "--op requires a value"},
        {{"path", "--select"}, 1, "", "--select requires a value"},
        {{"path", "--path", "10 10"}, 1, "", "Path data must begin with a command"},
        {{"path", "--path", "X"}, 1, "", "Unsupported path command: X"},
        {{"path", "--path", "M0 0", "--op", "bogus"}, 1, "", "Unknown operation: bogus"},
        {{"path", "--path", "M0 0", "--op", "bogus", "--op", "also"}, 1, "", "Unknown operation: bogus"},
        // Results that do not fit finite numbers are refused, never written as "inf".
        {{"path", "--path", "M0 0 L2 2", "--op", "scale:1e308,1e308"}, 1, "", "Path data has a non-finite number (inf or NaN)"},
        {{"path", "--path", "M1e999 0"}, 1, "", "Path data has a non-finite number (inf or NaN)"},
        // Words that name no option, of the command or of the optimizer, are refused.
        {{"path", "--path", "M0 0", "--krelo-bogus"}, 1, "", "unknown option --krelo-bogus"},
        {{"path", "--krelo-list-plugins", "--krelo=1"}, 1, "", "unknown option --krelo=1"},
    };
    for (const auto& c : cases) expect_run(c);
}

class PathCommandFiles : public testing_support::ScratchDir {};

// The second element uses apostrophes, blanks around "=" and a tab, so the tests can see that
// untouched bytes are copied as they stand.
constexpr std::string_view kTwoPaths =
    "<svg xmlns=\"http://www.w3.org/2000/svg\">\n"
    "  <path id=\"a\" d=\"M0 0 L10 10\" fill=\"red\"/>\n"
    "  <path d = 'M1.23456 2\tL3 4' />\n"
    "</svg>";

TEST_F(PathCommandFiles, SvgInputRewritesOnlySelectedAttributesByteForByte) {
    write_file(path("in.svg"), std::string(kTwoPaths));
    const std::string first_edited =
        "<svg xmlns=\"http://www.w3.org/2000/svg\">\n"
        "  <path id=\"a\" d=\"M1 1 L11 11\" fill=\"red\"/>\n"
        "  <path d = 'M1.23456 2\tL3 4' />\n"
        "</svg>";
    const std::string second_edited =
        "<svg xmlns=\"http://www.w3.org/2000/svg\">\n"
        "  <path id=\"a\" d=\"M0 0 L10 10\" fill=\"red\"/>\n"
        "  <path d='M2.2 3 L4 5' />\n"  // blanks around "=" go, the apostrophes stay
        "</svg>";
    const std::string both_edited =
        "<svg xmlns=\"http://www.w3.org/2000/svg\">\n"
        "  <path id=\"a\" d=\"M1 1 L11 11\" fill=\"red\"/>\n"
        "  <path d='M2.2346 3 L4 5' />\n"
        "</svg>";
    const std::string in = path("in.svg");
    const std::string all(kTwoPaths);
    // Indices count d attributes in file order from zero. A select list is trimmed, empty pieces
    // are dropped, repeats are allowed, and an empty list edits nothing. With translate:1,1 the
    // value 1.23456 becomes 2.23456, written 2.2 at one decimal and 2.2346 at the default four.
    // Leading zeros in an index are read, so "007" is 7. Pieces are checked in order: "0, x ,9"
    // stops at x, while "9,x" stops at the range check for 9.
    const RunCase cases[] = {
        {{"path", "-i", in}, 0, all, ""},
        {{"path", "-i", in, "--decimals", "1", "--minify"}, 0, all, ""},  // no --op: nothing rewritten
        {{"path", "-i", in, "--op", "translate:1,1", "--select", "0"}, 0, first_edited, ""},
        {{"path", "-i", in, "--op", "translate:1,1", "--select", "1", "--decimals", "1"}, 0, second_edited, ""},
        {{"path", "-i", in, "--op", "translate:1,1"}, 0, both_edited, ""},
        {{"path", "-i", in, "--op", "translate:1,1", "--select", " 0 ,\t1 ,"}, 0, both_edited, ""},
        {{"path", "-i", in, "--op", "translate:1,1", "--select", "1,1,0"}, 0, both_edited, ""},
        {{"path", "-i", in, "--op", "translate:1,1", "--select", ""}, 0, all, ""},
        {{"path", "-i", in, "--op", "translate:1,1", "--select", ","}, 0, all, ""},
        {{"path", "-i", in, "--select", "5"}, 1, "", "select index 5 is out of range; file has 2 path d attributes"},
        {{"path", "-i", in, "--select", "007"}, 1, "", "select index 7 is out of range; file has 2 path d attributes"},
        {{"path", "-i", in, "--select", "-1"}, 1, "", "select index must be a non-negative integer: -1"},
        {{"path", "-i", in, "--select", "ALL"}, 1, "", "select index must be a non-negative integer: ALL"},
        {{"path", "-i", in, "--select", "0, x ,9"}, 1, "", "select index must be a non-negative integer: x"},
        {{"path", "-i", in, "--select", "9,x"}, 1, "", "select index 9 is out of range; file has 2 path d attributes"},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST_F(PathCommandFiles, SvgInputWithoutDAttributes) {
    const std::string svg = "<svg><rect width='1' height='1'/></svg>";
    write_file(path("in.svg"), svg);
    // With no d attributes, an unedited run echoes the file and any index is out of range against
    // a count of zero. An operation then has nothing to work on and fails.
    const RunCase cases[] = {
        {{"path", "-i", path("in.svg")}, 0, svg, ""},
        {{"path", "-i", path("in.svg"), "--select", "0"}, 1, "",
         "select index 0 is out of range; file has 0 path d attributes"},
        {{"path", "-i", path("in.svg"), "--op", "absolute"}, 1, "", "No path d attributes found in SVG input"},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST_F(PathCommandFiles, OneBadAttributeFailsTheWholeCommand) {
    // The first attribute is fine and the second lacks a leading command. The run fails as a whole
    // and the -o file is never created.
    write_file(path("in.svg"), "<svg><path d='M0 0'/><path d='10 10'/></svg>");
    expect_run({{"path", "-i", path("in.svg"), "--op", "absolute", "-o", path("out.svg")}, 1, "",
                "Path data must begin with a command"});
    EXPECT_EQ(entries(), std::vector<std::string>{"in.svg"});
}

TEST_F(PathCommandFiles, RawPathFileIsTrimmedAndSelectorIgnored) {
    // The file is not SVG, so it is trimmed and edited as one path, and the --select text is never
    // parsed.
    write_file(path("d.txt"), "\n  M0 0 L5 5 \n");
    expect_run({{"path", "-i", path("d.txt"), "--select", "garbage", "--op", "translate:1,0"}, 0, "M1 0 L6 5", ""});
}

TEST_F(PathCommandFiles, OutputFileGetsTheTextAndALineFeed) {
    // With -o, the standard output stays empty and the file gets the text plus one line feed.
    expect_run({{"path", "--path", "M0 0", "-o", path("out.txt")}, 0, "", ""});
    EXPECT_EQ(read_file(path("out.txt")), "M0 0\n");
}

TEST_F(PathCommandFiles, OutputMayReplaceTheInputFile) {
    // Reading the input and then writing to the same name works, and no side file is left next to
    // it.
    write_file(path("a.svg"), "<svg><path d=\"M0 0\"/></svg>");
    expect_run({{"path", "-i", path("a.svg"), "-o", path("a.svg"), "--op", "translate:3,4"}, 0, "", ""});
    EXPECT_EQ(read_file(path("a.svg")), "<svg><path d=\"M3 4\"/></svg>\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.svg"});
}

TEST_F(PathCommandFiles, InputReadFailures) {
    expect_run({{"path", "-i", path("missing.svg")}, 1, "", "No such file or directory"});
    // The 0xFF byte cannot occur in UTF-8, so the read fails before any path parsing.
    write_file(path("bin"), "M0 0 \xFF");
    expect_run({{"path", "-i", path("bin")}, 1, "", "file content is not valid UTF-8"});
    // Built with an explicit length so the NUL stays inside the file name.
    expect_run({{"path", "-i", std::string("a\0b", 3)}, 1, "", "file name contains a NUL character"});
}

TEST_F(PathCommandFiles, NothingIsWrittenOnFailure) {
    // The existing file must survive a failed edit. A missing folder fails the write without
    // creating anything.
    write_file(path("out.txt"), "keep");
    expect_run({{"path", "--path", "M0 0", "--op", "bogus", "-o", path("out.txt")}, 1, "", "Unknown operation: bogus"});
    EXPECT_EQ(read_file(path("out.txt")), "keep");
    expect_run({{"path", "--path", "M0 0", "-o", path("nope/out.txt")}, 1, "", "No such file or directory"});
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
}

TEST(PathEditing, RawEditingTrimsAndWritesWithTheSettings) {
    // Calls the editing step directly, with settings in place of option words. The leading and
    // trailing blanks are trimmed as with --path.
    PathEditSettings settings;
    settings.operations = {"translate:0.5,0"};
    settings.decimals = 0;
    EXPECT_EQ(*edit_raw_path_data("  M0 0  ", settings), "M1 0");  // 0.5 rounds half away from zero
}

}  // namespace
}  // namespace krelo::cli
