#pragma once
// Reading a whole file as UTF-8 text: the one file reader of the engine.

#include <string>

#include "base/result.h"

namespace krelo {

// Which file-system entries a read accepts. Directories are always refused.
enum class FileKinds {
    RegularOnly,  // devices, pipes and sockets are refused at once, never read
    Any,          // a pipe or device (e.g. /dev/stdin) is read to its end
};

// The whole content of the file at `path` (which must hold no NUL), or the
// system's message of why it cannot be read ("No such file or directory",
// "Is a directory", …), "not a regular file" for a refused kind, or "file
// content is not valid UTF-8".
Result<std::string> read_utf8_file(const std::string& path, FileKinds kinds);

}  // namespace krelo
