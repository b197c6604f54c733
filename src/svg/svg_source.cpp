#include "svg/svg_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "base/file_text.h"
#include "base/result.h"
#include "base/white_space.h"

namespace krelo::svg {
namespace {

constexpr std::string_view kNotRegular = "not a regular file";

std::string errno_message(int err) { return std::system_category().message(err); }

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
                                                           : read_utf8_file(path, FileKinds::RegularOnly);
    if (content) {
        source.text = std::move(*content);
    } else {
        source.read_error = std::move(content.error().message);
    }
    return source;
}

}  // namespace krelo::svg
