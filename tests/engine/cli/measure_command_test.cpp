// The measure command: the source rules (raw path, file, document), the
// point at a length, rounding of the point, output forms and failures.

#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "cli_test_support.h"
#include "cli/help_texts.h"

namespace krelo::cli {
namespace {

using testing_support::expect_run;
using testing_support::read_file;
using testing_support::RunCase;
using testing_support::write_file;

class MeasureCommand : public testing_support::ScratchDir {};

constexpr const char* kLineMetrics =
    R"({"bbox":{"cx":0.5,"cy":0.0,"height":0.0,"width":1.0,"x":0.0,"x2":1.0,"y":0.0,"y2":0.0},)"
    R"("length":1.0,"segments":1})";

TEST_F(MeasureCommand, RawPathData) {
    // The help example: the point 12 along M0 0H10V10.
    expect_run(RunCase({"measure", "--path", "M0 0H10V10", "--at", "12", "--decimals", "3"}, 0,
                       "{\n  \"bbox\": {\n    \"cx\": 5.0,\n    \"cy\": 5.0,\n    \"height\": 10.0,\n"
                       "    \"width\": 10.0,\n    \"x\": 0.0,\n    \"x2\": 10.0,\n    \"y\": 0.0,\n"
                       "    \"y2\": 10.0\n  },\n  \"length\": 20.0,\n  \"point\": {\n    \"x\": 10.0,\n"
                       "    \"y\": 2.0\n  },\n  \"segments\": 2\n}",
                       ""));
    expect_run(RunCase({"m", "--path", "M0 0 L1 0", "--compact"}, 0, kLineMetrics, ""));
    // --path wins: the input file is neither read nor required to exist.
    expect_run(RunCase({"measure", "--path", "M0 0 L1 0", "-i", path("missing.svg"), "--compact"}, 0,
                       kLineMetrics, ""));
    // A reading failure of the path data is the error, as it is.
    expect_run(RunCase({"measure", "--path", "M0 0 L1", "--compact"}, 1, "", "Unexpected end of path data"));
}

TEST_F(MeasureCommand, PointRounding) {
    // Without --decimals the point is not rounded; with it, each number is.
    expect_run(RunCase({"measure", "--path", "M0 0 L3 0", "--at", "1", "--error", "0.5", "--compact"}, 0,
                       R"({"bbox":{"cx":1.5,"cy":0.0,"height":0.0,"width":3.0,"x":0.0,"x2":3.0,"y":0.0,"y2":0.0},)"
                       R"("length":3.0,"point":{"x":1.0,"y":0.0},"segments":1})",
                       ""));
    CliResult thirds = run_cli({"measure", "--path", "M0 0 L0 0.3333333333", "--at", "1", "--compact"});
    EXPECT_NE(thirds.stdout_text.find(R"("point":{"x":0.0,"y":0.3333333333})"), std::string::npos)
        << thirds.stdout_text;
    CliResult rounded = run_cli({"measure", "--path", "M0 0 L0 0.3333333333", "--at", "1", "--decimals", "2",
                                 "--compact"});
    EXPECT_NE(rounded.stdout_text.find(R"("point":{"x":0.0,"y":0.33})"), std::string::npos) << rounded.stdout_text;
    CliResult huge = run_cli({"measure", "--path", "M0 0 L1 1", "--at", "1", "--decimals", "400", "--compact"});
    EXPECT_EQ(huge.exit_code, 0);
    EXPECT_NE(huge.stdout_text.find(R"("point":{"x":null,"y":null})"), std::string::npos) << huge.stdout_text;
}

TEST_F(MeasureCommand, InputFiles) {
    // A file of raw path data is trimmed and works with --at.
    write_file(path("raw.txt"), "\n  M0 0 L1 0 \n");
    expect_run(RunCase({"measure", "-i", path("raw.txt"), "--at", "0.25", "--compact"}, 0,
                       R"({"bbox":{"cx":0.5,"cy":0.0,"height":0.0,"width":1.0,"x":0.0,"x2":1.0,"y":0.0,"y2":0.0},)"
                       R"("length":1.0,"point":{"x":0.25,"y":0.0},"segments":1})",
                       ""));
    // A document with exactly one measurable path: the point lies on its d.
    write_file(path("one.svg"), R"~(<svg><g transform="translate(0 5)"><path d="M0 0 L4 0"/></g></svg>)~");
    CliResult one = run_cli({"measure", "--input", path("one.svg"), "--at", "1", "--compact"});
    EXPECT_EQ(one.exit_code, 0);
    EXPECT_NE(one.stdout_text.find(R"("point":{"x":1.0,"y":5.0})"), std::string::npos) << one.stdout_text;
    EXPECT_NE(one.stdout_text.find(R"("path_count":1)"), std::string::npos);
    // Markup is told apart by its tags, case-insensitively.
    write_file(path("upper.svg"), R"(<SVG><PATH d="M0 0 L1 0"/></SVG>)");
    CliResult upper = run_cli({"measure", "-i", path("upper.svg"), "--compact"});
    EXPECT_NE(upper.stdout_text.find(R"("source":null)"), std::string::npos) << upper.stdout_text;
}

TEST_F(MeasureCommand, DocumentsWithoutOnePath) {
    write_file(path("two.svg"), R"(<svg><path d="M0 0 L1 0"/><rect width="1" height="1"/></svg>)");
    expect_run(RunCase({"measure", "-i", path("two.svg"), "--at", "1"}, 1, "",
                       "--at requires raw path input or an SVG with exactly one measurable path"));
    // A document that does not parse prints its failure report, exit 0...
    write_file(path("broken.svg"), "<svg><path d='M0 0'></svg>");
    CliResult broken = run_cli({"measure", "-i", path("broken.svg"), "--compact"});
    EXPECT_EQ(broken.exit_code, 0);
    EXPECT_TRUE(broken.stdout_text.starts_with(R"({"error":"XML parse error: )")) << broken.stdout_text;
    EXPECT_TRUE(broken.stdout_text.ends_with(R"(","source":null})")) << broken.stdout_text;
    // ...but has no path for --at.
    expect_run(RunCase({"measure", "-i", path("broken.svg"), "--at", "1"}, 1, "",
                       "--at requires raw path input or an SVG with exactly one measurable path"));
}

TEST_F(MeasureCommand, OutputFile) {
    CliResult result = run_cli({"measure", "--path", "M0 0 L1 0", "--compact", "-o", path("out.json")});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.stdout_text, "");
    EXPECT_EQ(read_file(path("out.json")), std::string(kLineMetrics) + "\n");
    // Nothing is written when the point fails.
    expect_run(RunCase({"measure", "--path", "M0 0", "--at", "1", "-o", path("none.json")}, 1, "",
                       "ValueError: Path contains no drawable segments"));
    EXPECT_EQ(entries(), std::vector<std::string>{"out.json"});
}

TEST_F(MeasureCommand, Failures) {
    const std::vector<RunCase> cases = {
        {{"measure"}, 1, "", "Provide --path or --input"},
        {{"measure", "--compact", "1"}, 1, "", "unknown option 1"},
        {{"measure", "--at", "x"}, 1, "", "--at must be a number"},
        {{"measure", "--decimals", "-1"}, 1, "", "--decimals must be an integer"},
        {{"measure", "--error", "1,5"}, 1, "", "--error must be a number"},
        {{"measure", "--path"}, 1, "", "--path requires a value"},
        {{"measure", "--path", "M0 0", "--at", "1"}, 1, "", "ValueError: Path contains no drawable segments"},
        {{"measure", "--path", "M0 0 X", "--at", "1"}, 1, "", "Unsupported path command: X"},
    };
    for (const RunCase& c : cases) expect_run(c);
    // A negative distance or error is passed on: the start of the path.
    CliResult negative = run_cli({"measure", "--path", "M2 0 L3 0", "--at", "-1", "--error", "-1", "--compact"});
    EXPECT_NE(negative.stdout_text.find(R"("point":{"x":2.0,"y":0.0})"), std::string::npos) << negative.stdout_text;
}

TEST_F(MeasureCommand, HelpForNameAndAlias) {
    expect_run(RunCase({"measure", "--help"}, 0, std::string(help::kMeasure), ""));
    expect_run(RunCase({"m", "-h"}, 0, std::string(help::kMeasure), ""));
}

}  // namespace
}  // namespace krelo::cli
