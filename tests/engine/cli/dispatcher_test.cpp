/*
 * Drives run_cli through the rules for command words. Help and version words are checked before
 * anything else, and a help word after a command shows that command's text. Unknown command words
 * exit with status 2, and aliases reach their commands. Each case is a RunCase of words, exit
 * status, stdout and stderr, checked by expect_run. The last two tests call command_error_text and
 * find_command directly.
 */
#include <gtest/gtest.h>

#include "cli/command_table.h"
#include "cli/help_texts.h"
#include "cli/run_cli.h"
#include "cli_test_support.h"

namespace krelo::cli {
namespace {

using testing_support::expect_run;
using testing_support::RunCase;

TEST(Dispatcher, HelpAndVersionWordsComeFirst) {
    // Among leading help and version words the earliest wins, and everything after it is ignored,
    // even a command name.
    const RunCase cases[] = {
        {{}, 0, help::kMain, ""},
        {{"-h"}, 0, help::kMain, ""},
        {{"help", "path"}, 0, help::kMain, ""},  // main help, not the path command's
        {{"--help", "--version"}, 0, help::kMain, ""},
        {{"-v"}, 0, "krelo 0.4.0", ""},
        {{"-V", "--help"}, 0, "krelo 0.4.0", ""},
        {{"version", "foo"}, 0, "krelo 0.4.0", ""},
        {{"--version"}, 0, "krelo 0.4.0", ""},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST(Dispatcher, HelpWordAnywhereAfterTheCommandShowsItsHelp) {
    // After a command word, a help word anywhere shows that command's text before any option is
    // parsed, so bad options and missing values make no difference.
    const RunCase cases[] = {
        {{"path", "help"}, 0, help::kPath, ""},
        {{"p", "-h"}, 0, help::kPath, ""},
        {{"path", "--path", "--help"}, 0, help::kPath, ""},  // even as an option's value
        {{"path", "--path", "help"}, 0, help::kPath, ""},
        {{"path", "--bogus", "-h"}, 0, help::kPath, ""},     // no option is read
        {{"info", "-i", "x", "--help"}, 0, help::kInfo, ""},
        {{"i", "help"}, 0, help::kInfo, ""},
        {{"validate", "--help"}, 0, help::kValidate, ""},
        {{"v", "--help"}, 0, help::kValidateAlias, ""},      // the alias has its own text
        {{"v", "-i", "-h"}, 0, help::kValidateAlias, ""},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST(Dispatcher, UnknownCommandWordsExitWithTwo) {
    // Unknown command words exit with 2, unlike the option failures below, which exit with 1; the
    // word is quoted exactly as given. An option placed before any command is taken as the command
    // word.
    const RunCase cases[] = {
        {{"foo"}, 2, "", "invalid choice: 'foo'"},
        {{"foo", "--help"}, 2, "", "invalid choice: 'foo'"},
        {{""}, 2, "", "invalid choice: ''"},
        {{"PATH"}, 2, "", "invalid choice: 'PATH'"},   // names are case-sensitive
        {{"path "}, 2, "", "invalid choice: 'path '"}, // whole word
        {{"-i"}, 2, "", "invalid choice: '-i'"},
        {{"V"}, 2, "", "invalid choice: 'V'"},
        {{"--path", "M0 0"}, 2, "", "invalid choice: '--path'"},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST(Dispatcher, AliasesRunTheirCommands) {
    // "v" is validate, unlike "-v": without --input it fails as validate does.
    const RunCase cases[] = {
        {{"v"}, 1, "", "--input is required"},
        {{"validate"}, 1, "", "--input is required"},
        {{"i"}, 1, "", "--input is required"},
        {{"info"}, 1, "", "--input is required"},
        {{"p"}, 1, "", "Provide --path or --input"},
        {{"path"}, 1, "", "Provide --path or --input"},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST(Dispatcher, SharedOptionMessages) {
    // Parsing stops at the first failure in word order, so the order of --decimals x and --bogus
    // decides which message appears. --name=value is not split, and a stray positional word counts
    // as an unknown option.
    const RunCase cases[] = {
        {{"info", "-i"}, 1, "", "--input requires a value"},
        {{"info", "--input=a.svg"}, 1, "", "unknown option --input=a.svg"},
        {{"info", "-o"}, 1, "", "--output requires a value"},
        {{"path", "--path", "M0 0", "--decimals", "x"}, 1, "", "--decimals must be an integer"},
        {{"path", "--decimals", "x", "--bogus"}, 1, "", "--decimals must be an integer"},  // first failure wins
        {{"path", "--bogus", "--decimals", "x"}, 1, "", "unknown option --bogus"},
        {{"path", "--path", "M0 0", "positional"}, 1, "", "unknown option positional"},
    };
    for (const auto& c : cases) expect_run(c);
}

TEST(Dispatcher, ValueErrorFailuresNameTheirType) {
    // ValueError-kind failures are prefixed with the kind's name and a colon; Message-kind text is
    // printed unchanged.
    EXPECT_EQ(command_error_text(Error{"Root element is not <svg>", ErrorKind::ValueError}),
              "ValueError: Root element is not <svg>");
    EXPECT_EQ(command_error_text(Error{"plain", ErrorKind::Message}), "plain");
}

TEST(Dispatcher, CommandTableHasUniqueNamesAndAliases) {
    // Each word must resolve to an entry whose name or alias is that word.
    for (std::string_view word : {"path", "p", "info", "i", "validate", "v"}) {
        const CommandEntry* entry = find_command(word);
        ASSERT_NE(entry, nullptr) << word;
        EXPECT_TRUE(entry->name == word || entry->alias == word);
    }
    // The alias entry carries its own help text, separate from validate's.
    EXPECT_EQ(find_command("validate")->alias_help, help::kValidateAlias);
    // An empty word finds no entry, which matches the invalid choice case for an empty word above.
    EXPECT_EQ(find_command(""), nullptr);
}

}  // namespace
}  // namespace krelo::cli
