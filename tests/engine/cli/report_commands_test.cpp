/*
 * Runs the info and validate commands through run_cli and compares their output with the reports
 * from get_svg_info and validate_svg, rendered by the JSON writers. -i takes either a file path or
 * the markup itself. info fails with the report's error text on standard error. validate turns an
 * invalid document into exit code 1 and still prints or writes the report.
 */
#include "cli/report_commands.h"

#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "cli_test_support.h"
#include "json/json_writer.h"
#include "svg/svg_info.h"
#include "svg/svg_validate.h"

namespace krelo::cli {
namespace {

using testing_support::read_file;
using testing_support::write_file;

constexpr std::string_view kCleanSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" width=\"10\" height=\"10\">"
    "<title>t</title><path d=\"M0 0 L10 10\"/></svg>";
// The g element is never closed, so both reports describe a document that does not parse.
constexpr std::string_view kBrokenSvg = "<svg><g></svg>";

class ReportCommands : public testing_support::ScratchDir {};

TEST_F(ReportCommands, InfoPrintsTheReportAsPrettyOrCompactJson) {
    write_file(path("a.svg"), std::string(kCleanSvg));
    const json::Value report = svg::get_svg_info(path("a.svg"));
    // Guards that the expected report is a success report, so the comparison below is not between
    // two error reports.
    ASSERT_EQ(report.find("error"), nullptr);

    // Standard output is exactly the pretty JSON with no line feed added; "i" below is the short
    // command name.
    CliResult pretty = run_cli({"info", "-i", path("a.svg")});
    EXPECT_EQ(pretty.exit_code, 0);
    EXPECT_EQ(pretty.stdout_text, json::write_pretty(report));
    EXPECT_EQ(pretty.stderr_text, "");
    EXPECT_NE(pretty.stdout_text.find("\n  \""), std::string::npos);  // two-space indent

    CliResult compact = run_cli({"i", "--input", path("a.svg"), "--compact"});
    EXPECT_EQ(compact.exit_code, 0);
    EXPECT_EQ(compact.stdout_text, json::write_compact(report));
}

TEST_F(ReportCommands, InfoTakesMarkupDirectly) {
    CliResult result = run_cli({"info", "-i", std::string(kCleanSvg), "--compact"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.stdout_text, json::write_compact(svg::get_svg_info(kCleanSvg)));
}

TEST_F(ReportCommands, InfoFailsWithTheReportsErrorText) {
    const json::Value report = svg::get_svg_info(kBrokenSvg);
    ASSERT_TRUE(report.find("error") && report.find("error")->is_string());
    // Standard error holds the error string alone, and the -o file is not created.
    CliResult result = run_cli({"info", "-i", std::string(kBrokenSvg), "-o", path("out.json")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.stdout_text, "");
    EXPECT_EQ(result.stderr_text, report.find("error")->as_string());
    EXPECT_TRUE(entries().empty());  // nothing written on failure
}

TEST_F(ReportCommands, InfoWritesTheOutputFile) {
    CliResult result = run_cli({"info", "-i", std::string(kCleanSvg), "-o", path("out.json")});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.stdout_text, "");
    // Unlike standard output, the written file ends with a line feed.
    EXPECT_EQ(read_file(path("out.json")), json::write_pretty(svg::get_svg_info(kCleanSvg)) + "\n");
}

TEST_F(ReportCommands, InfoRefusesValidateFlags) {
    for (const char* flag : {"--strict", "--json"}) {
        // --strict and --json belong to validate, so info treats them as unknown words.
        CliResult result = run_cli({"info", "-i", std::string(kCleanSvg), flag});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.stderr_text, std::string("unknown option ") + flag);
    }
}

TEST_F(ReportCommands, ValidateCleanDocument) {
    ASSERT_EQ(svg::validate_svg(kCleanSvg, true).find("valid")->as_bool(), true);
    CliResult result = run_cli({"validate", "-i", std::string(kCleanSvg)});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.stdout_text, "valid");
    EXPECT_EQ(result.stderr_text, "");
    // --compact without --json keeps the text form.
    EXPECT_EQ(run_cli({"v", "-i", std::string(kCleanSvg), "--compact", "--strict"}).stdout_text, "valid");
}

TEST_F(ReportCommands, ValidateUnparsableDocumentIsAReportNotAFailure) {
    // An invalid document is an outcome, not an error: standard error stays empty and only the
    // exit code marks it. The single line feed means one issue line follows "invalid", with no
    // line feed at the end.
    CliResult result = run_cli({"validate", "-i", std::string(kBrokenSvg)});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.stdout_text.starts_with("invalid\nerror: ")) << result.stdout_text;
    EXPECT_EQ(std::count(result.stdout_text.begin(), result.stdout_text.end(), '\n'), 1);
    EXPECT_EQ(result.stderr_text, "");
}

TEST_F(ReportCommands, ValidateJsonForms) {
    const json::Value report = svg::validate_svg(kBrokenSvg, false);
    CliResult pretty = run_cli({"validate", "-i", std::string(kBrokenSvg), "--json"});
    EXPECT_EQ(pretty.exit_code, 1);
    EXPECT_EQ(pretty.stdout_text, json::write_pretty(report));
    CliResult compact = run_cli({"validate", "-i", std::string(kBrokenSvg), "--json", "--compact"});
    EXPECT_EQ(compact.stdout_text, json::write_compact(report));
}

TEST_F(ReportCommands, ValidateWritesItsReportEvenWhenInvalid) {
    // With -o, the report goes to the file even though the run exits 1. A write failure instead
    // puts the system message on standard error.
    CliResult result = run_cli({"validate", "-i", std::string(kBrokenSvg), "--json", "-o", path("r.json")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.stdout_text, "");
    EXPECT_EQ(result.stderr_text, "");
    EXPECT_EQ(read_file(path("r.json")), json::write_pretty(svg::validate_svg(kBrokenSvg, false)) + "\n");

    CliResult unwritable = run_cli({"validate", "-i", std::string(kCleanSvg), "-o", path("no/r.txt")});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_EQ(unwritable.stdout_text, "");
    EXPECT_EQ(unwritable.stderr_text, "No such file or directory");
}

TEST_F(ReportCommands, ValidateReadsAFile) {
    write_file(path("a.svg"), std::string(kCleanSvg));
    CliResult result = run_cli({"validate", "--input", path("a.svg"), "--json", "--compact"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.stdout_text, json::write_compact(svg::validate_svg(path("a.svg"), false)));
}

TEST(ValidationReportText, LinesFollowTheIssues) {
    // An issue without a level is written as "issue", and a reason that is not a string leaves
    // empty text after the colon. A non-array issues member or a null report produces no issue
    // lines at all.
    json::Object warning{{"level", "warning"}, {"reason", "w1"}};
    json::Object no_level{{"reason", "r"}};
    json::Object no_reason{{"level", "error"}, {"reason", 3}};
    json::Object report{{"issues", json::Array{warning, no_level, no_reason}}, {"valid", true}};
    EXPECT_EQ(validation_report_text(report, true), "valid\nwarning: w1\nissue: r\nerror: ");
    EXPECT_EQ(validation_report_text(json::Object{{"issues", "x"}}, false), "invalid");
    EXPECT_EQ(validation_report_text(json::Value(), false), "invalid");
}

}  // namespace
}  // namespace krelo::cli
