#include "base/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "base/unicode.h"

namespace krelo {
namespace {

std::unexpected<Error> fail_errno(int err) { return fail(std::system_category().message(err)); }

// Closes a descriptor when it goes out of scope. Invariant: `fd` is -1 or an
// open descriptor owned here.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Result<std::string> read_file_bytes(std::string_view path_text, FileKinds kinds) {
    if (path_text.find('\0') != std::string_view::npos) return fail("file name contains a NUL character");
    const std::string path(path_text);
    // A regular-only read opens without blocking and checks the kind after
    // opening, so an entry swapped for a pipe or device is refused, not read.
    const int flags = kinds == FileKinds::RegularOnly ? O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY
                                                      : O_RDONLY | O_CLOEXEC;
    FdCloser file{::open(path.c_str(), flags)};
    if (file.fd < 0) return fail_errno(errno);
    struct stat info;
    if (::fstat(file.fd, &info) != 0) return fail_errno(errno);
    if (S_ISDIR(info.st_mode)) return fail_errno(EISDIR);
    if (kinds == FileKinds::RegularOnly && !S_ISREG(info.st_mode)) return fail("not a regular file");

    std::string text;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) return fail(std::string(kFileTooLarge));
        text.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail_errno(errno);
        }
        if (got == 0) break;
        // A file that grows while it is read, or a stream, stops here.
        if (static_cast<std::uint64_t>(got) > kMaxFileBytes - text.size()) return fail(std::string(kFileTooLarge));
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

Result<std::string> read_utf8_file(const std::string& path, FileKinds kinds) {
    Result<std::string> text = read_file_bytes(path, kinds);
    if (text && !is_valid_utf8(*text)) return fail("file content is not valid UTF-8");
    return text;
}

}  // namespace krelo
