// Times parse_svg_document + write_svg_document (compact) over a list of
// SVG files, for bench_svg_roundtrip.py.
//
// Usage: svg_roundtrip_driver LIST_FILE REPEATS
// LIST_FILE holds one path per line. Every file is read into memory first;
// then all of them are parsed and written back REPEATS times, and the best
// round's times are printed as: "seconds <wall s> cpu_seconds <process CPU s>
// bytes <input bytes> files <n> failures <parse failures> output_bytes
// <bytes written>". CPU time is the steadier figure on a busy machine.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "svg/svg_document.h"

namespace {

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIST_FILE REPEATS\n", argv[0]);
        return 2;
    }
    std::ifstream list(argv[1]);
    std::vector<std::string> texts;
    std::size_t input_bytes = 0;
    for (std::string path; std::getline(list, path);) {
        std::ifstream file(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        input_bytes += text.size();
        texts.push_back(std::move(text));
    }
    int repeats = std::max(1, std::atoi(argv[2]));
    double best = 1e300;
    double best_cpu = 1e300;
    std::size_t failures = 0;
    std::size_t output_bytes = 0;
    for (int round = 0; round < repeats; ++round) {
        failures = 0;
        output_bytes = 0;
        auto start = std::chrono::steady_clock::now();
        double cpu_start = cpu_seconds();
        for (const std::string& text : texts) {
            auto tree = krelo::svg::parse_svg_document(text);
            if (!tree) {
                ++failures;
                continue;
            }
            auto written = krelo::svg::write_svg_document(*tree, false, 2);
            if (written) output_bytes += written->size();
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
        best_cpu = std::min(best_cpu, cpu_seconds() - cpu_start);
    }
    std::printf("seconds %.6f cpu_seconds %.6f bytes %zu files %zu failures %zu output_bytes %zu\n", best, best_cpu,
                input_bytes, texts.size(), failures, output_bytes);
    return 0;
}
