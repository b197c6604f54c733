// Times centerline reconstruction for bench_centerline.py.
//
// Usage: centerline_driver PATH_FILE OPTIONS_JSON MASK_FILE REPEATS
// Reads the path data from PATH_FILE and notes the process's memory (B).
// Runs the whole reconstruction once and
// reports the process's peak memory right after it, then REPEATS more times
// for the best time; then fills the mask once and thins it REPEATS times for
// the best thinning time, and writes the mask (its window: rows x cols bytes,
// 0 or 1) to MASK_FILE for the comparison with scikit-image. Prints one line:
// "total_seconds T thin_seconds S base_rss_kb B peak_rss_kb K cells N rows R cols C
// skeleton_cells M path_chars D outcome O" (O: ok, or the failure in double
// quotes: the time is then that of the stages up to the failure), or
// "error MESSAGE" when there is no mask to thin.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "centerline/centerline.h"
#include "centerline/outline_reader.h"
#include "centerline/raster_fit.h"
#include "centerline/scanline_fill.h"
#include "centerline/thinning.h"

namespace {

namespace centerline = krelo::centerline;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peak resident memory of this process so far (VmHWM), in kB; unlike
// getrusage's figure it starts afresh at exec, so the parent's size does not
// show.
long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PATH_FILE OPTIONS_JSON MASK_FILE REPEATS\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto options = centerline::parse_centerline_options_json(std::string_view(argv[2]));
    if (!options) {
        std::printf("error %s\n", options.error().message.c_str());
        return 1;
    }
    const int repeats = std::max(1, std::atoi(argv[4]));
    const long base = peak_rss_kb();

    auto start = std::chrono::steady_clock::now();
    auto result = centerline::centerline_from_path_data(d, *options);
    double total = seconds_since(start);
    const long peak = peak_rss_kb();
    for (int i = 0; i < repeats; ++i) {
        start = std::chrono::steady_clock::now();
        auto again = centerline::centerline_from_path_data(d, *options);
        total = std::min(total, seconds_since(start));
    }

    auto subpaths = centerline::flatten_outline_path(d, options->curve_samples);
    auto fit = subpaths ? centerline::fit_centerline_raster(*subpaths, options->scale, options->max_size)
                        : krelo::Result<centerline::CenterlineFit>(krelo::fail(""));
    if (!subpaths || !fit) {
        std::printf("error %s\n", result.error().message.c_str());
        return 1;
    }
    centerline::map_subpaths_to_raster(*subpaths, *fit);
    auto mask = centerline::fill_subpaths_even_odd(*subpaths, fit->width, fit->height);
    if (!mask || mask->empty()) {
        std::printf("error %s\n", result.error().message.c_str());
        return 1;
    }
    double thin = 1e300;
    std::size_t skeleton_cells = 0;
    for (int i = 0; i < repeats; ++i) {
        start = std::chrono::steady_clock::now();
        auto skeleton = centerline::thin_pixel_set(*mask, fit->height, fit->width);
        thin = std::min(thin, seconds_since(start));
        skeleton_cells = skeleton ? skeleton->size() : 0;
    }
    std::ofstream out(argv[3], std::ios::binary);
    for (std::uint8_t byte : mask->bytes()) out.put(static_cast<char>(byte));

    std::printf("total_seconds %.6f thin_seconds %.6f base_rss_kb %ld peak_rss_kb %ld cells %zu rows %zu cols %zu skeleton_cells %zu "
                "path_chars %zu outcome %s\n",
                total, thin, base, peak, mask->size(), mask->window().rows, mask->window().cols, skeleton_cells,
                result ? result->d.size() : 0, result ? "ok" : ("\"" + result.error().message + "\"").c_str());
    return 0;
}
