// Replacing a whole file in one step: the new content in full, the encoding
// kept, the old file untouched by a write that fails, no temporary file left.
#include "platform/windows/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/automation/error.h"
#include "platform/windows/file_system.h"
#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

class FileReplaceTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::vector<std::string> Names() const { return FileSystem::ListFiles(dir.Path().string(), "*"); }
  static std::int32_t ErrorOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const AutomationError& e) {
      return e.Number();
    }
    return 0;
  }
};

TEST_F(FileReplaceTest, CreatesAndReplacesTheWholeFileWithoutLeavingATemporaryOne) {
  const std::string path = dir.Path().string() + "\\views\\Contacts.XML";
  std::filesystem::create_directory(dir.Path() / "views");
  ReplaceFileText(path, "first, and rather long");
  EXPECT_EQ(dir.Read("views/Contacts.XML"), "first, and rather long");
  ReplaceFileText(path, "second");
  EXPECT_EQ(dir.Read("views/Contacts.XML"), "second");
  EXPECT_EQ(FileSystem::ListFiles((dir.Path() / "views").string(), "*"), std::vector<std::string>{"Contacts.XML"});
}

TEST_F(FileReplaceTest, WritesTheEncodingAsked) {
  ReplaceFileText(dir / "ansi.txt", "caf\xC3\xA9", TextEncoding::Ansi);
  EXPECT_EQ(dir.Read("ansi.txt"), "caf\xE9");
  ReplaceFileText(dir / "utf8.txt", "caf\xC3\xA9", TextEncoding::Utf8);
  EXPECT_EQ(dir.Read("utf8.txt"), "caf\xC3\xA9");
}

TEST_F(FileReplaceTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  dir.Write("kept.txt", "old content");
  std::filesystem::permissions(dir.Path() / "kept.txt", std::filesystem::perms::owner_read);
  EXPECT_EQ(ErrorOf([&] { ReplaceFileText(dir / "kept.txt", "new"); }), err::PermissionDenied);
  std::filesystem::permissions(dir.Path() / "kept.txt", std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.Read("kept.txt"), "old content");

  std::filesystem::create_directory(dir.Path() / "sub");
  EXPECT_EQ(ErrorOf([&] { ReplaceFileText(dir / "sub", "new"); }), err::PermissionDenied);
  EXPECT_EQ(ErrorOf([&] { ReplaceFileText(dir / "missing/file.txt", "new"); }), err::PathNotFound);
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.txt"});
}

}  // namespace
}  // namespace qv::win
