#pragma once
// Small helpers for the command-line tests: one run checked against its
// expected result, a scratch folder, and whole-file reads and writes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run_cli.h"

namespace krelo::cli::testing_support {

// One command-line run and the result it must give.
struct RunCase {
    RunCase(std::vector<std::string> words, std::int32_t exit_code, std::string_view stdout_text,
            std::string_view stderr_text)
        : words(std::move(words)), exit_code(exit_code), stdout_text(stdout_text),
          stderr_text(stderr_text) {}

    std::vector<std::string> words;
    std::int32_t exit_code;
    std::string stdout_text;
    std::string stderr_text;
};

inline void expect_run(const RunCase& c) {
    std::string joined;
    for (const auto& w : c.words) joined += "[" + w + "]";
    SCOPED_TRACE(joined);
    const CliResult result = run_cli(c.words);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.stdout_text, c.stdout_text);
    EXPECT_EQ(result.stderr_text, c.stderr_text);
}

// A fresh folder under the test temp dir, removed with everything in it when
// the fixture ends.
class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "krelo-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace krelo::cli::testing_support
