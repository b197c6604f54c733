#include "svg/svg_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/result.h"
#include "base/unicode.h"
#include "base/white_space.h"

namespace krelo {
namespace {

constexpr std::string_view kNotRegular = "not a regular file";
constexpr std::string_view kNotUtf8 = "file content is not valid UTF-8";

std::string errno_message(int err) { return std::system_category().message(err); }

// Closes a descriptor when it goes out of scope. Invariant: `fd` is -1 or an
// open descriptor owned here.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole content of the regular file at `path`, or the message of why it
// cannot be had. The file is opened without blocking and checked again after
// opening, so an entry swapped for a pipe or device is refused, not read.
Result<std::string> read_regular_file(const std::string& path) {
    FdCloser file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return fail(errno_message(errno));
    struct stat info;
    if (::fstat(file.fd, &info) != 0) return fail(errno_message(errno));
    if (S_ISDIR(info.st_mode)) return fail(errno_message(EISDIR));
    if (!S_ISREG(info.st_mode)) return fail(std::string(kNotRegular));
    std::string text;
    if (info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(errno_message(errno));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (!is_valid_utf8(text)) return fail(std::string(kNotUtf8));
    return text;
}

}  // namespace

SvgSource read_svg_source(std::string_view argument) {
    SvgSource source;
    std::string_view lead_trimmed = trim_leading_white_space(argument);
    bool is_markup = !lead_trimmed.empty() && lead_trimmed.front() == '<';
    // A name holding NUL names no file: the operating system would see it cut short.
    bool can_name_file = !is_markup && argument.find('\0') == std::string_view::npos;
    struct stat info;
    std::string path(argument);
    if (!can_name_file || ::stat(path.c_str(), &info) != 0) {
        source.text = std::move(path);
        return source;
    }
    source.source_path = path;
    // Special files are refused from the first look, before any open.
    Result<std::string> content = S_ISDIR(info.st_mode)    ? Result<std::string>(fail(errno_message(EISDIR)))
                                  : !S_ISREG(info.st_mode) ? Result<std::string>(fail(std::string(kNotRegular)))
                                                           : read_regular_file(path);
    if (content) {
        source.text = std::move(*content);
    } else {
        source.read_error = std::move(content.error().message);
    }
    return source;
}

}  // namespace krelo
