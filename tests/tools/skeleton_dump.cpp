// Thins masks with the engine's thinning and writes the skeletons, for the
// Python test that compares them with an independent library.
//
// Reads masks from standard input, each "{rows} {cols}\n" followed by rows ×
// cols bytes (0 empty, anything else filled), row by row; the grid is the
// mask itself. Writes for each either "OK\n" followed by rows × cols bytes of
// the skeleton (0 or 1), or "ERR {message}\n".

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "centerline/pixel_set.h"
#include "centerline/thinning.h"

int main() {
    namespace centerline = krelo::centerline;
    std::size_t rows = 0, cols = 0;
    while (std::cin >> rows >> cols) {
        std::cin.get();
        std::vector<char> bytes(rows * cols);
        std::cin.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::vector<centerline::Cell> cells;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != 0) cells.push_back({i / cols, i % cols});
        }
        auto skeleton = centerline::thin_pixel_set(centerline::PixelSet::from_cells(cells), rows, cols);
        if (!skeleton) {
            std::printf("ERR %s\n", skeleton.error().message.c_str());
            continue;
        }
        std::vector<char> out(rows * cols, 0);
        for (const centerline::Cell& cell : skeleton->cells()) out[cell.row * cols + cell.col] = 1;
        std::printf("OK\n");
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
