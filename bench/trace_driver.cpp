// The tracing benchmark's native side, for bench_trace.py.
//
//   trace_driver decode LIST_FILE REPEATS
//     Reads every file named in LIST_FILE (one per line) into memory, then
//     decodes them all with decode_png REPEATS times; prints the best round:
//     "cpu_seconds <s> seconds <wall s> files <n> refused <n> pixels <n>".
//   trace_driver trace KIND
//     Builds one image (eight-colour: 1024x1024 of eight colours in bands
//     and rings; checkerboard: 1024x1024 of one-pixel squares; single:
//     4096x4096 of one colour) and traces it with trace_image_to_svg; prints
//     "cpu_seconds <s> seconds <wall s> pixels <n> output_bytes <n>
//      rss_before <bytes> peak_rss <bytes>" where rss_before is the resident
//     size with the image built and peak_rss the process's peak.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "trace/png_reader.h"
#include "trace/traced_svg.h"

namespace {

using krelo::trace::ImageCore;
using krelo::trace::Rgba;

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long resident_bytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

long peak_resident_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

int decode(const char* list_name, int repeats) {
    std::ifstream list(list_name);
    std::vector<std::string> files;
    for (std::string path; std::getline(list, path);) {
        std::ifstream file(path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    double best_cpu = 1e300, best_wall = 1e300;
    std::size_t refused = 0, pixels = 0;
    for (int round = 0; round < std::max(1, repeats); ++round) {
        refused = pixels = 0;
        const double cpu = cpu_seconds(), wall = wall_seconds();
        for (const std::string& bytes : files) {
            auto image = krelo::trace::decode_png(bytes);
            if (image) {
                pixels += image->pixels.size();
            } else {
                ++refused;
            }
        }
        best_cpu = std::min(best_cpu, cpu_seconds() - cpu);
        best_wall = std::min(best_wall, wall_seconds() - wall);
    }
    std::printf("cpu_seconds %.6f seconds %.6f files %zu refused %zu pixels %zu\n", best_cpu, best_wall,
                files.size(), refused, pixels);
    return 0;
}

ImageCore make_image(const std::string& kind) {
    ImageCore image;
    const std::uint64_t side = kind == "single" ? 4096 : 1024;
    image.width = image.height = side;
    image.pixels.resize(side * side);
    static const Rgba kColors[8] = {{230, 25, 75, 255},  {60, 180, 75, 255},  {255, 225, 25, 255},
                                    {0, 130, 200, 255},  {245, 130, 48, 255}, {145, 30, 180, 255},
                                    {70, 240, 240, 255}, {240, 50, 230, 255}};
    for (std::uint64_t y = 0; y < side; ++y) {
        for (std::uint64_t x = 0; x < side; ++x) {
            std::size_t c = 0;
            if (kind == "eight-colour") {
                const std::uint64_t dx = x - 400, dy = y - 600;
                c = ((dx * dx + dy * dy) / 9000 + x / 97 + (x * 7 + y * 3) / 211) % 8;
            } else if (kind == "checkerboard") {
                c = (x + y) % 2;
            }
            image.pixels[y * side + x] = kColors[c];
        }
    }
    return image;
}

int trace(const std::string& kind) {
    const ImageCore image = make_image(kind);
    krelo::trace::TraceOptionsCore options;
    options.min_area = 1;
    const long before = resident_bytes();
    const double cpu = cpu_seconds(), wall = wall_seconds();
    auto svg = krelo::trace::trace_image_to_svg(image, options);
    const double cpu_used = cpu_seconds() - cpu, wall_used = wall_seconds() - wall;
    if (!svg) {
        std::fprintf(stderr, "%s\n", svg.error().message.c_str());
        return 1;
    }
    std::printf("cpu_seconds %.6f seconds %.6f pixels %zu output_bytes %zu rss_before %ld peak_rss %ld\n", cpu_used,
                wall_used, image.pixels.size(), svg->size(), before, peak_resident_bytes());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return decode(argv[2], std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "trace") == 0) return trace(argv[2]);
    std::fprintf(stderr, "usage: %s decode LIST_FILE REPEATS | trace eight-colour|checkerboard|single\n", argv[0]);
    return 2;
}
