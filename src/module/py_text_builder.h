#pragma once
// PyTextBuilder: one Python str built from pieces of UTF-8 text, for results
// too long to hold twice.
//
// Making a str from a finished native text copies it, so for a moment the
// text exists twice: for a listing forty times the size of its input that
// is the largest part of a call's memory. The builder instead turns each
// piece into a str and appends it to the result, which the interpreter grows
// in place while it holds the only reference: the text then exists once,
// plus one piece.

#include <cstddef>
#include <string>
#include <string_view>

#include "module/py_ref.h"

namespace krelo::module {

// Invariant: `result_` holds the pieces appended so far (empty before the
// first), unless `failed_`, when a Python exception is set and every later
// call does nothing.
class PyTextBuilder {
  public:
    // The size from which a growing native text is worth handing over.
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

    // Appends `piece`, which must end at a whole UTF-8 sequence.
    void append(std::string_view piece);

    // The whole str (an empty one when nothing was appended), or an empty
    // PyRef with the Python exception set.
    PyRef finish();

    // True once a piece was refused (a Python exception is then set).
    bool failed() const { return failed_; }

  private:
    PyRef result_;
    bool failed_ = false;
};

}  // namespace krelo::module
