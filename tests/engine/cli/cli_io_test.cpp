/*
 * Checks the command-line file layer. read_text_file either returns a file's bytes unchanged or
 * gives an error whose message is the system's wording or a fixed phrase. Output is written to a
 * new file that is then renamed onto the target, except for devices, which are written in place.
 * Each fixture test runs in a fresh ScratchDir folder, and entries() lists what is left there, so
 * several tests end by proving that no temporary file remains. OutputFileWriter takes pieces and
 * then a commit, while write_output_file and write_cli_output take a whole text at once;
 * looks_like_svg_markup is tested on its own, without a folder.
 */
#include "cli/cli_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/file_text.h"
#include "cli_test_support.h"

namespace krelo::cli {
namespace {

using testing_support::expect_run;
using testing_support::read_file;
using testing_support::write_file;

// Adds nothing of its own; it only gives these tests ScratchDir's fresh folder, path() and
// entries().
class CliIo : public testing_support::ScratchDir {};

TEST_F(CliIo, ReadsTextWholeAndUnchanged) {
    // Leading bytes and spaces, a carriage return and a blank line: the read must strip, translate
    // and decode none of them, so the result equals the written string byte for byte.
    const std::string text = "\xEF\xBB\xBF  <svg/>\r\n\n  caf\xC3\xA9 \xF0\x9F\x98\x80";
    write_file(path("a.svg"), text);
    EXPECT_EQ(*read_text_file(path("a.svg")), text);
    // An empty file is a success with an empty text, not an error.
    write_file(path("empty"), "");
    EXPECT_EQ(*read_text_file(path("empty")), "");
}

TEST_F(CliIo, ReadFailuresAreMessages) {
    // Read errors carry the system's own wording for the failure, so the comparisons use that
    // exact text.
    EXPECT_EQ(read_text_file(path("missing")).error().message, "No such file or directory");
    EXPECT_EQ(read_text_file(dir_.string()).error().message, "Is a directory");
    // An empty name fails as a missing file; it is not taken to mean the current folder.
    EXPECT_EQ(read_text_file("").error().message, "No such file or directory");
}

// Every command that takes an input file reads it by one rule: the same
// message and exit status whatever the command, and nothing that never ends
// (a device, a pipe) is read at all.
TEST_F(CliIo, EveryCommandRefusesUnreadableInputAlike) {
    // If the input layer opened and read this pipe, the test would hang, since nothing ever writes
    // to it.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // Past the size bound, without a byte on disk: the size alone refuses it.
    write_file(path("huge.svg"), "");
    // The expected message is kFileTooLarge itself, so its wording can change without touching
    // this test.
    std::filesystem::resize_file(path("huge.svg"), kMaxFileBytes + 1);
    const struct {
        std::string input, message;
    } inputs[] = {{"/dev/zero", "not a regular file"},
                  {path("fifo"), "not a regular file"},
                  {dir_.string(), "Is a directory"},
                  {path("missing.svg"), "No such file or directory"},
                  {path("huge.svg"), std::string(kFileTooLarge)}};
    // Each command that reads an input file appears once; viewbox carries --fit-content so that
    // the run has a step to do.
    const std::vector<std::vector<std::string>> commands = {
        {"opt"},     {"path"},   {"measure"}, {"sanitize"}, {"viewbox", "--fit-content"},
        {"convert"}, {"center"}, {"info"},    {"trace"},    {"trace2"}};
    for (const auto& input : inputs) {
        // words is a copy for each round, so appending -i and the path never changes the table.
        for (std::vector<std::string> words : commands) {
            words.insert(words.end(), {"-i", input.input});
            // Exit status 1, empty stdout, and stderr that is exactly the input's message with no
            // prefix.
            expect_run({words, 1, "", input.message});
        }
        // validate reports an unreadable document as invalid, not as a failure.
        expect_run({{"validate", "-i", input.input}, 1, "invalid\nerror: " + input.message, ""});
    }
}

TEST_F(CliIo, RefusesContentThatIsNotUtf8) {
    // Every one of these byte strings must be refused with the same fixed message rather than
    // passed on as text.
    for (const std::string bytes : {"\xFF", "abc\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                    "\xE0\x80\x80", "\x80"}) {
        // write_file overwrites the same file each round, so each read sees only one entry.
        write_file(path("bad"), bytes);
        EXPECT_EQ(read_text_file(path("bad")).error().message, "file content is not valid UTF-8");
    }
}

TEST_F(CliIo, NamesHoldingNulAreRefusedNotCutShort) {
    write_file(path("a"), "x");
    // The explicit length keeps the NUL inside the std::string; a C-string path would end before
    // it and quietly reach the existing file.
    const std::string name = path("a") + std::string("\0b", 2);
    EXPECT_EQ(read_text_file(name).error().message, "file name contains a NUL character");
    EXPECT_EQ(write_output_file(name, "y").error().message, "file name contains a NUL character");
    // The file named by the part before the NUL is untouched, so the refused write did not fall
    // through to the shortened name.
    EXPECT_EQ(read_file(path("a")), "x");
}

TEST_F(CliIo, OutputFileEndsWithExactlyOneAddedLineFeed) {
    struct Case {
        std::string text, file;
    } cases[] = {{"abc", "abc\n"}, {"abc\n", "abc\n"}, {"", "\n"}, {"a\n\n", "a\n\n"}, {"a\r", "a\r\n"}};
    for (const auto& c : cases) {
        auto out = write_cli_output(c.text, path("out.txt"));
        ASSERT_TRUE(out.has_value()) << out.error().message;
        // When the output goes to a file, the returned text for stdout is empty.
        EXPECT_EQ(*out, "");
        EXPECT_EQ(read_file(path("out.txt")), c.file);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});  // no temporary file left behind
}

TEST_F(CliIo, OutputInPiecesReplacesTheTargetOnlyOnCommit) {
    write_file(path("out.txt"), "old");
    {
        // Pieces are appended in order, and an empty piece is accepted and adds nothing.
        OutputFileWriter file(path("out.txt"));
        ASSERT_TRUE(file.write("ab").has_value());
        ASSERT_TRUE(file.write("").has_value());
        ASSERT_TRUE(file.write("c\n").has_value());
        ASSERT_TRUE(file.write("d").has_value());
        EXPECT_EQ(read_file(path("out.txt")), "old");  // the pieces go to a new file
        ASSERT_TRUE(file.commit().has_value());
    }
    // commit adds the final line feed just as the whole-text writers do, giving abc, line feed, d,
    // line feed.
    EXPECT_EQ(read_file(path("out.txt")), "abc\nd\n");
    {
        OutputFileWriter file(path("out.txt"));
        ASSERT_TRUE(file.write("abandoned").has_value());
    }  // dropped without commit: the target stays, the new file goes
    EXPECT_EQ(read_file(path("out.txt")), "abc\nd\n");
    {
        // A writer that never writes or commits creates nothing; entries() below proves it.
        OutputFileWriter nothing_written(path("never.txt"));
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
    OutputFileWriter empty(path("empty.txt"));
    // Committing with no pieces still writes a file holding one line feed, the same as writing an
    // empty text whole.
    ASSERT_TRUE(empty.commit().has_value());
    EXPECT_EQ(read_file(path("empty.txt")), "\n");
    // A failure is reported at the first piece, and every later call fails.
    OutputFileWriter nowhere(path("no/such/folder/out.txt"));
    // The missing folder shows up at the first write, with the system's message.
    EXPECT_EQ(nowhere.write("x").error().message, "No such file or directory");
    EXPECT_FALSE(nowhere.commit().has_value());
}

TEST_F(CliIo, WithoutOutputFileTheTextIsReturnedAsIs) {
    // With no output path the text comes back unchanged, with no line feed added, for the caller
    // to print.
    EXPECT_EQ(*write_cli_output("abc", std::nullopt), "abc");
}

TEST_F(CliIo, ReplacingAFileKeepsItsPermissionBits) {
    write_file(path("out.txt"), "old old old");
    // 0640 is set so that the mode of a freshly created file is unlikely to match it by chance.
    ASSERT_EQ(::chmod(path("out.txt").c_str(), 0640), 0);
    ASSERT_TRUE(write_output_file(path("out.txt"), "new").has_value());
    EXPECT_EQ(read_file(path("out.txt")), "new\n");
    struct stat info;
    ASSERT_EQ(::stat(path("out.txt").c_str(), &info), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(CliIo, ReplacesByRenameSoOldReadersKeepTheOldContent) {
    write_file(path("out.txt"), "old");
    struct stat before;
    ASSERT_EQ(::stat(path("out.txt").c_str(), &before), 0);
    ASSERT_TRUE(write_output_file(path("out.txt"), "new").has_value());
    struct stat after;
    ASSERT_EQ(::stat(path("out.txt").c_str(), &after), 0);
    // A changed inode means the name now points at a new file; a reader that opened the old one
    // keeps the old content.
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file took the name
}

TEST_F(CliIo, WritesThroughASymbolicLink) {
    write_file(path("real.txt"), "old");
    // The link target is relative, so it resolves inside the scratch folder.
    std::filesystem::create_symlink("real.txt", path("link.txt"));
    ASSERT_TRUE(write_output_file(path("link.txt"), "new").has_value());
    // The link itself survives: the file it points to is replaced, not the link.
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
    EXPECT_EQ(read_file(path("real.txt")), "new\n");
    // A dangling link creates its target.
    std::filesystem::create_symlink("made.txt", path("dangling"));
    ASSERT_TRUE(write_output_file(path("dangling"), "x").has_value());
    EXPECT_EQ(read_file(path("made.txt")), "x\n");
}

TEST_F(CliIo, WriteFailuresLeaveNothingBehind) {
    EXPECT_EQ(write_output_file(path("no/such/folder/out.txt"), "x").error().message,
              "No such file or directory");
    // A folder as the target is refused rather than renamed over.
    EXPECT_EQ(write_output_file(dir_.string(), "x").error().message, "Is a directory");
    EXPECT_EQ(write_output_file("", "x").error().message, "No such file or directory");
    // None of the three failures leaves a temporary file behind.
    EXPECT_TRUE(entries().empty());
}

TEST_F(CliIo, WritesDevicesInPlace) {
    // Renaming over /dev/null would replace the device node itself.
    ASSERT_TRUE(write_output_file("/dev/null", "x").has_value());
    struct stat info;
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    // The node must still be a character device after the write.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(LooksLikeSvgMarkup, PlainSubstringTestIgnoringAsciiCase) {
    // The match is a case-insensitive substring search for an opening bracket followed directly by
    // a name such as line, path, svg or polygon. linearGradient matches through its line prefix; a
    // bare path string, a space after the bracket, or an element like g does not match.
    struct Case {
        const char* text;
        bool markup;
    } cases[] = {
        {"M0 0L10 10", false},
        {"<LINE x1='0'/>", true},
        {"<linearGradient/>", true},
        {"<PATH d='M0 0'/>", true},
        {"text <svg", true},
        {"<g><polygon/></g>", true},
        {"<?xml?><g/>", false},
        {"< path", false},
        {"", false},
        {"<\xC4\xB0rect", false},  // a non-ASCII capital is not folded
    };
    // The text is streamed on failure so the report names the failing case.
    for (const auto& c : cases) EXPECT_EQ(looks_like_svg_markup(c.text), c.markup) << c.text;
}

}  // namespace
}  // namespace krelo::cli
