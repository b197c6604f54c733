#include "svg/svg_source.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace krelo::svg {
namespace {

// A fresh directory for the files of one test, removed afterwards.
class SvgSourceFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/svg_source_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string write_file(const std::string& name, const std::string& content) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::string dir_;
};

TEST(SvgSource, MarkupIsTakenAsItIs) {
    EXPECT_EQ(read_svg_source("  \n<svg/>"), (SvgSource{"  \n<svg/>", std::nullopt, std::nullopt}));
    EXPECT_EQ(read_svg_source("\xC2\xA0<svg/>"), (SvgSource{"\xC2\xA0<svg/>", std::nullopt, std::nullopt}));
}

TEST(SvgSource, NamesOfNothingAreMarkup) {
    EXPECT_EQ(read_svg_source("/no/such/file.svg"), (SvgSource{"/no/such/file.svg", std::nullopt, std::nullopt}));
    EXPECT_EQ(read_svg_source(""), (SvgSource{"", std::nullopt, std::nullopt}));
    // A NUL cuts the name short for the system ("/tmp" exists): it names no file.
    std::string with_nul("/tmp\0/x.svg", 11);
    EXPECT_EQ(read_svg_source(with_nul), (SvgSource{with_nul, std::nullopt, std::nullopt}));
}

TEST_F(SvgSourceFiles, RegularFileIsRead) {
    std::string path = write_file("icon.svg", "\xEF\xBB\xBF<svg>\xE2\x82\xAC</svg>\n");
    EXPECT_EQ(read_svg_source(path), (SvgSource{"\xEF\xBB\xBF<svg>\xE2\x82\xAC</svg>\n", path, std::nullopt}));
    std::string link = dir_ + "/link.svg";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(read_svg_source(link).text, "\xEF\xBB\xBF<svg>\xE2\x82\xAC</svg>\n");
    std::string empty = write_file("empty.svg", "");
    EXPECT_EQ(read_svg_source(empty), (SvgSource{"", empty, std::nullopt}));
}

TEST_F(SvgSourceFiles, ContentThatIsNotUtf8) {
    std::string path = write_file("latin1.svg", "<svg>\xE9</svg>");
    EXPECT_EQ(read_svg_source(path), (SvgSource{"", path, "file content is not valid UTF-8"}));
}

TEST_F(SvgSourceFiles, SpecialEntriesAreRefusedWithoutReading) {
    EXPECT_EQ(read_svg_source(dir_), (SvgSource{"", dir_, "Is a directory"}));
    EXPECT_EQ(read_svg_source("/dev/null"), (SvgSource{"", "/dev/null", "not a regular file"}));
    // A FIFO without a writer would block a plain open or read forever.
    std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_svg_source(fifo), (SvgSource{"", fifo, "not a regular file"}));
    std::string socket_path = dir_ + "/sock";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(read_svg_source(socket_path), (SvgSource{"", socket_path, "not a regular file"}));
    ::close(fd);
}

TEST_F(SvgSourceFiles, UnreadableFile) {
    // A regular file that opens but whose read fails, whoever reads it (CI
    // runs as root, which no permission stops): the process's own memory,
    // read from address 0, which is never mapped.
    EXPECT_EQ(read_svg_source("/proc/self/mem"), (SvgSource{"", "/proc/self/mem", "Input/output error"}));
    // A file that does not open; root opens every file whatever its mode.
    if (::geteuid() != 0) {
        std::string path = write_file("secret.svg", "<svg/>");
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        EXPECT_EQ(read_svg_source(path), (SvgSource{"", path, "Permission denied"}));
    }
}

}  // namespace
}  // namespace krelo::svg
