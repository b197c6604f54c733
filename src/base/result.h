#pragma once
// The outcome type of every engine operation.
//
// Engine code never throws across its boundary and never prints: an operation
// returns either its value or an `Error`. Most errors are plain message texts
// that a front end shows as they are; a few shared operations hand back a
// failure that the Python layer raises as `ValueError` unchanged and that the
// command line prints as "ValueError: " followed by the message. `kind` tells
// the two apart.

#include <expected>
#include <string>
#include <utility>

namespace krelo {

enum class ErrorKind {
    Message,     // a plain message text
    ValueError,  // a failure already typed as a Python ValueError
};

struct Error {
    std::string message;
    ErrorKind kind = ErrorKind::Message;

    bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::expected<T, Error>;

// A failed Result carrying a plain message.
inline std::unexpected<Error> fail(std::string message) {
    return std::unexpected<Error>(Error{std::move(message), ErrorKind::Message});
}

// A failed Result carrying a ValueError-kind failure.
inline std::unexpected<Error> fail_value_error(std::string message) {
    return std::unexpected<Error>(Error{std::move(message), ErrorKind::ValueError});
}

// Passes an error of one Result type on as another.
inline std::unexpected<Error> forward(const Error& error) {
    return std::unexpected<Error>(error);
}

}  // namespace krelo
