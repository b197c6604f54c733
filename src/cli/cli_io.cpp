#include "cli/cli_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <utility>

#include "base/ascii.h"
#include "base/file_text.h"
#include "base/white_space.h"

namespace krelo::cli {
namespace {

constexpr std::string_view kNulInName = "file name contains a NUL character";

// The system's description of an errno value, as the whole error message.
std::unexpected<Error> fail_errno(int err) { return fail(std::system_category().message(err)); }

// Writes all of `text` to `fd`; 0 or the errno of the failure.
int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// The folder part of a path, with its final slash ("" for a bare name).
std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links from `path` to the path that a write would reach,
// also when the last link dangles. Fails with ELOOP after 40 links.
Result<std::string> resolve_write_target(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return fail_errno(errno);
        if (static_cast<std::size_t>(length) >= target.size()) return fail_errno(ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        path = (!target.empty() && target.front() == '/') ? target : folder_of(path) + target;
    }
    return fail_errno(ELOOP);
}

// Creates a new, empty file next to `target` under a name nobody uses, with
// the permission bits a fresh file would get (0666 less the umask). Returns
// its descriptor and fills `temp_path`.
Result<int> create_temp_beside(const std::string& target, std::string& temp_path) {
    const std::string folder = folder_of(target);
    // Keep the temporary name well under the usual 255-byte limit.
    std::string base = target.substr(folder.size()).substr(0, 120);
    const auto seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(std::time(nullptr));
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::uint64_t attempt = 0; attempt < 1000; ++attempt) {
        std::uint64_t tag = seed + attempt * 0xBF58476D1CE4E5B9ull;
        std::string suffix;
        for (int i = 0; i < 12; ++i, tag >>= 4) suffix += kHex[tag & 15];
        temp_path = folder + "." + base + ".tmp-" + suffix;
        int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != EINTR) return fail_errno(errno);
    }
    return fail_errno(EEXIST);
}

}  // namespace

Result<std::string> read_text_file(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return fail(std::string(kNulInName));
    return read_utf8_file(std::string(path), FileKinds::RegularOnly);
}

Result<void> check_svg_argument(std::string_view argument) {
    const std::string_view lead_trimmed = trim_leading_white_space(argument);
    if (!lead_trimmed.empty() && lead_trimmed.front() == '<') return {};
    if (argument.find('\0') != std::string_view::npos) return fail(std::string(kNulInName));
    struct stat info;
    if (::stat(std::string(argument).c_str(), &info) != 0) return fail_errno(errno);
    return {};
}

OutputFileWriter::OutputFileWriter(std::string_view path) : path_(path) {}

OutputFileWriter::~OutputFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
}

Result<void> OutputFileWriter::open() {
    state_ = State::Failed;  // until the file stands open
    if (path_.find('\0') != std::string::npos) return fail(std::string(kNulInName));
    if (path_.empty()) return fail_errno(ENOENT);
    auto target = resolve_write_target(path_);
    if (!target) return forward(target.error());
    target_ = std::move(*target);

    struct stat existing;
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return fail_errno(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device, pipe or other special file is written in place: renaming
        // over it would replace the node itself.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) return fail_errno(errno);
        state_ = State::Open;
        return {};
    }
    if (target_.back() == '/') return fail_errno(EISDIR);

    auto fd = create_temp_beside(target_, temp_path_);
    if (!fd) return forward(fd.error());
    fd_ = *fd;
    // Replacing a file must not widen (or narrow) who may read it.
    if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) return fail_errno(errno);
    state_ = State::Open;
    return {};
}

Result<void> OutputFileWriter::ready() {
    if (state_ == State::Unopened) return open();
    if (state_ != State::Open) return fail_errno(EBADF);
    return {};
}

Result<void> OutputFileWriter::write(std::string_view piece) {
    if (Result<void> opened = ready(); !opened) return opened;
    if (piece.empty()) return {};
    if (int err = write_all(fd_, piece)) {
        state_ = State::Failed;
        return fail_errno(err);
    }
    ends_with_line_feed_ = piece.back() == '\n';
    return {};
}

Result<void> OutputFileWriter::commit() {
    if (Result<void> opened = ready(); !opened) return opened;
    state_ = State::Failed;
    if (!ends_with_line_feed_) {
        if (int err = write_all(fd_, "\n")) return fail_errno(err);
    }
    // A failed delayed write shows up when the file is closed.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return fail_errno(errno);
    if (!temp_path_.empty()) {
        if (::rename(temp_path_.c_str(), target_.c_str()) != 0) return fail_errno(errno);
        temp_path_.clear();
    }
    state_ = State::Committed;
    return {};
}

Result<void> write_output_file(std::string_view path, std::string_view text) {
    OutputFileWriter file(path);
    if (Result<void> written = file.write(text); !written) return written;
    return file.commit();
}

Result<std::string> write_cli_output(std::string text, const std::optional<std::string>& output_path) {
    if (!output_path) return text;
    if (auto written = write_output_file(*output_path, text); !written) {
        return forward(written.error());
    }
    return std::string();
}

bool looks_like_svg_markup(std::string_view text) {
    static constexpr std::string_view kTags[] = {"<path", "<svg",  "<rect",     "<circle",
                                                 "<ellipse", "<line", "<polyline", "<polygon"};
    const std::string lower = ascii_lower(text);
    for (std::string_view tag : kTags) {
        if (lower.find(tag) != std::string::npos) return true;
    }
    return false;
}

}  // namespace krelo::cli
