#pragma once
// Files and texts at the edge of the command line: reading an input file,
// writing the output, and telling SVG markup from raw path data.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace krelo::cli {

// The one rule by which a command reads its input file. The whole content of
// the regular file at `path` (used unchanged as a file-system path), which
// must be valid UTF-8; the text is returned as it is (a byte-order mark
// stays). Fails with the system's description of the failure (no such file,
// no access, a directory, ...), "not a regular file" for a device, pipe or
// socket (refused before any read: /dev/zero would never end), the too-large
// message past kMaxFileBytes, a message of its own for content that is not
// UTF-8, and for a name holding a NUL character (never cut short).
Result<std::string> read_text_file(std::string_view path);

// The check of an SVG argument (markup or a file name) that the report
// commands hand on unread: an argument that is not markup (after leading
// white space it does not begin with "<") must name an existing entry, else
// the system's description of why it names none ("No such file or
// directory"). Reading that entry is left to the report, which follows the
// rule of read_text_file.
Result<void> check_svg_argument(std::string_view argument);

// Writes `text` to the file at `path`, followed by one line feed unless it
// already ends with one. The file is replaced whole and never left
// half-written: the text goes to a new file in the same folder, which is then
// renamed over the target (an existing target keeps its permission bits; a
// symbolic link is followed; a device or pipe such as /dev/stdout is written
// in place). On failure the target is untouched and the system's description
// of the failure is the message.
Result<void> write_output_file(std::string_view path, std::string_view text);

// write_output_file for a text that comes in pieces, so that it never has to
// be held whole: `write` each piece in order, then `commit`. The file is
// opened at the first piece (or at commit), so nothing is created before the
// command has something to write; the target is replaced only by `commit`,
// and a writer dropped without a successful commit removes its new file.
// After a failure every later call fails.
// Invariant: fd_ is -1 or an open descriptor owned here; temp_path_ names
// the new file while it exists and has not been renamed (empty for a file
// written in place).
class OutputFileWriter {
  public:
    explicit OutputFileWriter(std::string_view path);
    OutputFileWriter(const OutputFileWriter&) = delete;
    OutputFileWriter& operator=(const OutputFileWriter&) = delete;
    ~OutputFileWriter();

    Result<void> write(std::string_view piece);
    // Adds the line feed unless the text ended with one, closes the file and
    // puts it in place of the target.
    Result<void> commit();

  private:
    enum class State : unsigned char { Unopened, Open, Failed, Committed };
    Result<void> open();
    // Opens the file on first use; fails unless it then stands open.
    Result<void> ready();

    std::string path_;
    std::string target_;
    std::string temp_path_;
    int fd_ = -1;
    State state_ = State::Unopened;
    bool ends_with_line_feed_ = false;
};

// The output step of a command: without `output_path` the text itself, for
// standard output; with one, the text written by write_output_file and an
// empty text for standard output.
Result<std::string> write_cli_output(std::string text, const std::optional<std::string>& output_path);

// True when the text is to be treated as SVG markup rather than raw path
// data: its ASCII-lower-cased copy contains one of "<path", "<svg", "<rect",
// "<circle", "<ellipse", "<line", "<polyline", "<polygon".
bool looks_like_svg_markup(std::string_view text);

}  // namespace krelo::cli
