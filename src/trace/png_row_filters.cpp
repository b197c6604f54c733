/*
 * Reconstructs PNG filtered rows in place, one filter type per case. Each case reads bytes already
 * reconstructed to the left in the same row and the prior row's bytes at the same position, and
 * the Paeth case also uses the byte above-left. Sums wrap modulo 256 through the uint8_t casts.
 */
#include "trace/png_row_filters.h"

#include <cstdlib>

namespace krelo::trace {

namespace {

// Ties go to left, then above. For example, left 10, above 20 and upper_left 15 give p 15, pa 5,
// pb 5 and pc 0, so upper_left wins.
std::uint8_t paeth(int left, int above, int upper_left) {
    const int p = left + above - upper_left;
    const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - upper_left);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
    if (pb <= pc) return static_cast<std::uint8_t>(above);
    return static_cast<std::uint8_t>(upper_left);
}

}  // namespace

bool unfilter_row(std::uint8_t filter, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior,
                  std::size_t bpp) {
    const std::size_t n = row.size();
    std::uint8_t* x = row.data();
    const bool first_row = prior.empty();
    const std::uint8_t* b = prior.data();
    switch (filter) {
        case 0:
            return true;
        case 1:
            // Sub starts at bpp because the first pixel's left neighbour counts as 0, so its bytes
            // stay as filtered.
            for (std::size_t i = bpp; i < n; ++i) x[i] = static_cast<std::uint8_t>(x[i] + x[i - bpp]);
            return true;
        case 2:
            // On the first row the row above is all zeros, so Up leaves the bytes unchanged.
            if (!first_row) {
                for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<std::uint8_t>(x[i] + b[i]);
            }
            return true;
        case 3:
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned left = i >= bpp ? x[i - bpp] : 0u;
                const unsigned above = first_row ? 0u : b[i];
                x[i] = static_cast<std::uint8_t>(x[i] + ((left + above) >> 1));
            }
            return true;
        case 4:
            if (first_row) {  // above and upper-left are 0: Paeth picks left
                for (std::size_t i = bpp; i < n; ++i) x[i] = static_cast<std::uint8_t>(x[i] + x[i - bpp]);
                return true;
            }
            // For the first pixel, left and upper-left are 0, so p equals above and Paeth always
            // yields above.
            for (std::size_t i = 0; i < bpp && i < n; ++i) x[i] = static_cast<std::uint8_t>(x[i] + b[i]);
            for (std::size_t i = bpp; i < n; ++i) {
                x[i] = static_cast<std::uint8_t>(x[i] + paeth(x[i - bpp], b[i], b[i - bpp]));
            }
            return true;
        // Filter types 5 and up fail, and the row is left as it is.
        default:
            return false;
    }
}

}  // namespace krelo::trace
