// Reading files that come from outside: only a regular file of bounded size
// is read; a pipe is refused without waiting on it, a device (or a link to
// one) without reading it.
#include "platform/windows/regular_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

namespace fs = std::filesystem;
using Failure = RegularFileRead::Failure;

TEST(RegularFile, OnlyARegularFileWithinTheBoundIsRead) {
  test::TempDir dir;
  const std::string text = dir.Write("tree.xml", "<folderTree/>");
  const std::string fifo = dir / "pipe.xml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zeroLink = dir / "zero.xml";
  fs::create_symlink("/dev/zero", zeroLink);
  const std::string fifoLink = dir / "pipe-link.xml";
  fs::create_symlink(fifo, fifoLink);
  // Sparse: the size is there without the bytes.
  const std::string huge = dir.Write("huge.xml", "x");
  fs::resize_file(huge, 4097);
  const std::string unreadable = dir.Write("unreadable.xml", "x");
  fs::permissions(unreadable, fs::perms::none);
  const bool rootReadsAnything = ::access(unreadable.c_str(), R_OK) == 0;
  struct Case {
    std::string path;
    Failure failure;
    std::string why;
  } cases[] = {
      {text, Failure::None, "was read"},
      {dir / "absent.xml", Failure::Missing, "there is no such file"},
      {(dir.Path() / "absent" / "below.xml").string(), Failure::Missing, "there is no such file"},
      {dir.Path().string(), Failure::Directory, "is a directory, not a file"},
      {fifo, Failure::NotRegular, "is not a regular file (a device, a pipe or a socket is not read)"},
      {fifoLink, Failure::NotRegular, "is not a regular file (a device, a pipe or a socket is not read)"},
      {"/dev/zero", Failure::NotRegular, "is not a regular file (a device, a pipe or a socket is not read)"},
      {zeroLink, Failure::NotRegular, "is not a regular file (a device, a pipe or a socket is not read)"},
      {huge, Failure::TooLarge, "has 4097 bytes, more than the 4096 it may have"},
      {unreadable, Failure::CannotOpen, "cannot be opened: Permission denied"},
  };
  for (const auto& c : cases) {
    if (rootReadsAnything && c.path == unreadable) continue;
    const RegularFileRead read = ReadRegularFile(c.path, 4096);
    EXPECT_EQ(read.failure, c.failure) << c.path;
    EXPECT_EQ(read.Why(), c.why) << c.path;
    EXPECT_EQ(read.bytes, c.failure == Failure::None ? "<folderTree/>" : "") << c.path;
  }
}

TEST(RegularFile, AFileAtTheBoundIsReadWhole) {
  test::TempDir dir;
  const std::string exact = dir.Write("exact.bin", std::string(4096, 'q'));
  const RegularFileRead read = ReadRegularFile(exact, 4096);
  ASSERT_TRUE(read.Ok()) << read.Why();
  EXPECT_EQ(read.bytes, std::string(4096, 'q'));
  EXPECT_EQ(read.size, 4096u);
}

// Read straight into the result as large as the file says, in as many reads
// as it takes: every byte in its place whatever the size, an empty file empty.
TEST(RegularFile, FilesOfEverySizeAreReadByteForByte) {
  test::TempDir dir;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                           std::size_t{65537}, std::size_t{300000}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    const std::string path = dir.Write("sized-" + std::to_string(size) + ".bin", bytes);
    const RegularFileRead read = ReadRegularFile(path, 1u << 20);
    ASSERT_TRUE(read.Ok()) << read.Why();
    EXPECT_EQ(read.size, size);
    EXPECT_TRUE(read.bytes == bytes);
  }
}

}  // namespace
}  // namespace qv::win
