#pragma once
// Reading a whole file, as bytes or as UTF-8 text: the one file reader of the
// engine.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace krelo {

// The most bytes any file read takes: one bound for documents, path data and
// PNG files alike, so that an endless device or an oversized file ends in a
// message rather than in running out of memory.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// The message of a read past kMaxFileBytes.
inline constexpr std::string_view kFileTooLarge = "File too large (at most 1073741824 bytes)";

// Which file-system entries a read accepts. Directories are always refused.
enum class FileKinds {
    RegularOnly,  // devices, pipes and sockets are refused at once, never read
    Any,          // a pipe or device (e.g. /dev/stdin) is read to its end
};

// The whole content of the file at `path` (which must hold no NUL), or the
// system's message of why it cannot be read ("No such file or directory",
// "Is a directory", …), "not a regular file" for a refused kind,
// kFileTooLarge for more than kMaxFileBytes bytes (a stream is read in
// chunks and given up once past the bound, so the bound is never
// allocated), or "file content is not valid UTF-8".
Result<std::string> read_utf8_file(const std::string& path, FileKinds kinds);

// The whole content of the file at `path` as bytes, with the messages of
// read_utf8_file (no UTF-8 check). A name holding NUL fails with "file name
// contains a NUL character": the system would see it cut short.
Result<std::string> read_file_bytes(std::string_view path, FileKinds kinds);

}  // namespace krelo
