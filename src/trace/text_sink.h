#pragma once
// TextSink: where a long traced text goes, piece by piece, so that it never
// has to exist whole in native memory next to its final home (a Python str,
// an output file).

#include <cstddef>
#include <string_view>

#include "base/result.h"

namespace krelo::trace {

// Receives the pieces of one text in order; their concatenation is the text.
// A failure of `write` ends the producer, which hands that failure back, so
// the sink has then seen a prefix of the text only.
class TextSink {
  public:
    // The size from which a producer hands its gathered text over.
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

    virtual Result<void> write(std::string_view piece) = 0;

  protected:
    ~TextSink() = default;
};

}  // namespace krelo::trace
