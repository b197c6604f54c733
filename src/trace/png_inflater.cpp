/*
 * Runs zlib's inflate over a list of IDAT pieces, feeding the next non-empty piece whenever input
 * runs out and filling one fixed 64 KiB block per call. The zlib state and the block live behind a
 * pointer to State, so the header needs no zlib include. Each call refills the block from its
 * start, which overwrites the bytes of the previous span.
 */
#include "trace/png_inflater.h"

#include <zlib.h>

#include <array>
#include <vector>

namespace krelo::trace {

namespace {
constexpr std::string_view kCorrupt = "corrupt zlib stream";
constexpr std::size_t kBlockSize = 64 * 1024;
}  // namespace

struct PngInflater::State {
    z_stream zs{};
    bool open = false;
    bool finished = false;
    std::span<const std::string_view> pieces;
    std::size_t piece = 0;
    std::array<std::uint8_t, kBlockSize> block{};
};

PngInflater::PngInflater(std::span<const std::string_view> pieces) : state_(std::make_unique<State>()) {
    state_->pieces = pieces;
    // If inflateInit fails, open stays false, so next() reports failure and the destructor skips
    // inflateEnd.
    state_->open = inflateInit(&state_->zs) == Z_OK;
    state_->finished = !state_->open;
}

PngInflater::~PngInflater() {
    if (state_->open) inflateEnd(&state_->zs);
}

Result<std::span<const std::uint8_t>> PngInflater::next() {
    State& s = *state_;
    if (!s.open) return fail(std::string(kCorrupt));
    if (s.finished) return std::span<const std::uint8_t>{};
    s.zs.next_out = s.block.data();
    s.zs.avail_out = static_cast<uInt>(s.block.size());
    // The loop ends when the block is full, the stream ends or a failure is returned.
    while (s.zs.avail_out > 0) {
        if (s.zs.avail_in == 0) {
            // Empty pieces are skipped; past the last piece the stream is cut short.
            while (s.piece < s.pieces.size() && s.pieces[s.piece].empty()) ++s.piece;
            if (s.piece == s.pieces.size()) {
                s.finished = true;
                return fail(std::string(kCorrupt));
            }
            const std::string_view piece = s.pieces[s.piece++];
            // zlib's next_in is not const, but inflate only reads through it.
            s.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            s.zs.avail_in = static_cast<uInt>(piece.size());
        }
        const int status = inflate(&s.zs, Z_NO_FLUSH);
        // Any input left after the stream's end is ignored.
        if (status == Z_STREAM_END) {
            s.finished = true;
            break;
        }
        // Z_BUF_ERROR here means inflate made no progress on the current input, so the loop goes
        // on to fetch the next piece. Other codes, such as a data error or a request for a
        // dictionary, end the stream as corrupt.
        if (status != Z_OK && status != Z_BUF_ERROR) {
            s.finished = true;
            return fail(std::string(kCorrupt));
        }
    }
    // The produced length is the block size minus the space left. If the stream ends right at the
    // start of a call, the span is empty and signals the end.
    return std::span<const std::uint8_t>(s.block.data(), s.block.size() - s.zs.avail_out);
}

}  // namespace krelo::trace
