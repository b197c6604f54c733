// Times centerline reconstruction for bench_centerline.py, in process CPU
// seconds.
//
// Usage: centerline_driver total PATH_FILE OPTIONS_JSON REPEATS
//        centerline_driver thin PATH_FILE OPTIONS_JSON REPEATS MASK_FILE
// Each run is a fresh process reading the path data from PATH_FILE.
// total: notes the process's memory (B), runs the whole reconstruction once
//   and notes the peak memory right after it (K), then REPEATS more times for
//   the best time; prints "total_seconds T base_rss_kb B peak_rss_kb K
//   path_chars D outcome O" (O: ok, or the failure in double quotes: the time
//   is then that of the stages up to the failure).
// thin: fills the mask, writes it (its window: rows x cols bytes, 0 or 1) to
//   MASK_FILE for the comparison with scikit-image, and thins it REPEATS
//   times; prints "thin_seconds S cells N rows R cols C skeleton_cells M", or
//   "error MESSAGE" when there is no mask.

#include <time.h>

#include <algorithm>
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

// Process CPU time: steadier than the wall clock on a busy machine.
double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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

// One whole reconstruction for the peak memory, then more for the best time.
int run_total(const std::string& d, const centerline::CenterlineOptionsCore& options, int repeats) {
    const long base = peak_rss_kb();
    double start = cpu_seconds();
    auto result = centerline::centerline_from_path_data(d, options);
    double total = cpu_seconds() - start;
    const long peak = peak_rss_kb();
    for (int i = 0; i < repeats; ++i) {
        start = cpu_seconds();
        auto again = centerline::centerline_from_path_data(d, options);
        total = std::min(total, cpu_seconds() - start);
    }
    std::printf("total_seconds %.6f base_rss_kb %ld peak_rss_kb %ld path_chars %zu outcome %s\n", total, base, peak,
                result ? result->d.size() : 0, result ? "ok" : ("\"" + result.error().message + "\"").c_str());
    return 0;
}

// The filled mask, written out, and the best time of thinning it.
int run_thinning(const std::string& d, const centerline::CenterlineOptionsCore& options, int repeats,
                 const char* mask_file) {
    auto subpaths = centerline::flatten_outline_path(d, options.curve_samples);
    if (!subpaths) return std::printf("error %s\n", subpaths.error().message.c_str()), 1;
    auto fit = centerline::fit_centerline_raster(*subpaths, options.scale, options.max_size);
    if (!fit) return std::printf("error %s\n", fit.error().message.c_str()), 1;
    centerline::map_subpaths_to_raster(*subpaths, *fit);
    auto mask = centerline::fill_subpaths_even_odd(*subpaths, fit->width, fit->height);
    if (!mask) return std::printf("error %s\n", mask.error().message.c_str()), 1;
    if (mask->empty()) return std::printf("error empty mask\n"), 1;
    std::ofstream out(mask_file, std::ios::binary);
    for (std::uint8_t byte : mask->bytes()) out.put(static_cast<char>(byte));
    double thin = 1e300;
    std::size_t skeleton_cells = 0;
    for (int i = 0; i < repeats; ++i) {
        const double start = cpu_seconds();
        auto skeleton = centerline::thin_pixel_set(*mask, fit->height, fit->width);
        thin = std::min(thin, cpu_seconds() - start);
        skeleton_cells = skeleton ? skeleton->size() : 0;
    }
    std::printf("thin_seconds %.6f cells %zu rows %zu cols %zu skeleton_cells %zu\n", thin, mask->size(),
                mask->window().rows, mask->window().cols, skeleton_cells);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "total" && argc == 5) || (mode == "thin" && argc == 6))) {
        std::fprintf(stderr, "usage: %s total PATH_FILE OPTIONS_JSON REPEATS\n"
                             "       %s thin PATH_FILE OPTIONS_JSON REPEATS MASK_FILE\n", argv[0], argv[0]);
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto options = centerline::parse_centerline_options_json(std::string_view(argv[3]));
    if (!options) return std::printf("error %s\n", options.error().message.c_str()), 1;
    const int repeats = std::max(1, std::atoi(argv[4]));
    return mode == "total" ? run_total(d, *options, repeats) : run_thinning(d, *options, repeats, argv[5]);
}
