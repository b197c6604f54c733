#include "cli/cli_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>

#include "base/ascii.h"
#include "base/file_text.h"

namespace krelo::cli {
namespace {

constexpr std::string_view kNulInName = "file name contains a NUL character";

// The system's description of an errno value, as the whole error message.
std::unexpected<Error> fail_errno(int err) { return fail(std::system_category().message(err)); }

// A file descriptor closed when the owner goes away. Invariant: fd is -1 or
// an open descriptor owned by this object.
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the error of close (a failed delayed write
    // shows up here); 0 on success.
    int close_reporting() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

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

// Writes `text` and, when it does not end with one, a line feed.
int write_text_and_line_feed(int fd, std::string_view text) {
    if (int err = write_all(fd, text)) return err;
    if (text.empty() || text.back() != '\n') return write_all(fd, "\n");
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

// Writes a device, pipe or other special file in place: renaming over it
// would replace the node itself.
Result<void> write_special_file(const std::string& path, std::string_view text) {
    FileHandle file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.get() < 0) return fail_errno(errno);
    if (int err = write_text_and_line_feed(file.get(), text)) return fail_errno(err);
    if (int err = file.close_reporting()) return fail_errno(err);
    return {};
}

}  // namespace

Result<std::string> read_text_file(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return fail(std::string(kNulInName));
    return read_utf8_file(std::string(path), FileKinds::Any);
}

Result<void> write_output_file(std::string_view path, std::string_view text) {
    if (path.find('\0') != std::string_view::npos) return fail(std::string(kNulInName));
    if (path.empty()) return fail_errno(ENOENT);
    auto target = resolve_write_target(std::string(path));
    if (!target) return forward(target.error());

    struct stat existing;
    const bool exists = ::stat(target->c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return fail_errno(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) return write_special_file(*target, text);
    if (target->back() == '/') return fail_errno(EISDIR);

    std::string temp_path;
    auto fd = create_temp_beside(*target, temp_path);
    if (!fd) return forward(fd.error());
    FileHandle file(*fd);
    int err = 0;
    if (exists) {
        // Replacing a file must not widen (or narrow) who may read it.
        if (::fchmod(file.get(), existing.st_mode & 07777) != 0) err = errno;
    }
    if (!err) err = write_text_and_line_feed(file.get(), text);
    if (int close_err = file.close_reporting(); !err) err = close_err;
    if (!err && ::rename(temp_path.c_str(), target->c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temp_path.c_str());
        return fail_errno(err);
    }
    return {};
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
