#pragma once
// Streaming inflation of a PNG's image data: the IDAT pieces, taken as one
// zlib stream, handed out in small inflated blocks so that no buffer of the
// whole inflated size is ever made.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/result.h"

namespace krelo::trace {

// Invariant: while not finished, the zlib state reads pieces_[piece_] from
// its current position; finished() once the stream's end was reached (bytes
// after it are ignored) or a failure was reported.
class PngInflater {
  public:
    explicit PngInflater(std::span<const std::string_view> pieces);
    ~PngInflater();
    PngInflater(const PngInflater&) = delete;
    PngInflater& operator=(const PngInflater&) = delete;

    // The next inflated bytes, valid until the next call; an empty span at
    // the end of the stream. Fails (once; the inflater is then finished) when
    // the data is not a complete, valid zlib stream: corrupt data, a preset
    // dictionary, or input that ends before the stream does.
    Result<std::span<const std::uint8_t>> next();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace krelo::trace
