// Decodes PNG files with the engine's reader and writes the pixels, for the
// Python tests that compare them with an independent decoder.
//
// Reads one file name per line on standard input; writes for each either
// "OK {width} {height}\n" followed by width × height × 4 RGBA bytes, or
// "ERR {message}\n".

#include <cstdio>
#include <iostream>
#include <string>

#include "trace/png_reader.h"

int main() {
    std::string path;
    while (std::getline(std::cin, path)) {
        krelo::Result<krelo::trace::ImageCore> image = krelo::trace::read_png(path);
        if (!image) {
            std::printf("ERR %s\n", image.error().message.c_str());
            continue;
        }
        std::printf("OK %llu %llu\n", static_cast<unsigned long long>(image->width),
                    static_cast<unsigned long long>(image->height));
        std::fwrite(image->pixels.data(), 4, image->pixels.size(), stdout);
    }
    return 0;
}
