// A private temporary folder: its own random name, owner-only access, and
// nothing left behind.
#include "platform/windows/private_temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/automation/error.h"
#include "platform/windows/desktop.h"
#include "platform/windows/environment.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

class PrivateTempFolderTest : public ::testing::Test {
 protected:
  // Declaration order matters: install takes a reference to loop, so loop must be built before it
  // and destroyed after it, and temp outlives both.
  test::TempDir temp;
  EventLoop loop;
  ScopedCurrent<EventLoop> install{loop};
  void SetUp() override { loop.GetDesktop().Machine().SetSpecialFolder(SpecialFolder::Temporary, temp.Path()); }
};

TEST_F(PrivateTempFolderTest, OwnerOnlyUniqueAndRemovedWithItsFiles) {
  // Holds a copy of the path outside the block, because first is already destroyed when its
  // removal is checked.
  std::filesystem::path kept;
  {
    PrivateTempFolder first("conflict-");
    PrivateTempFolder second("conflict-");
    kept = first.Path();
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_EQ(first.Path().parent_path(), temp.Path());
    EXPECT_EQ(first.Path().filename().string().rfind("conflict-", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(first.Path().c_str(), &info), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions: 0700 is read, write
    // and search for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The unnamed stream closes at the end of this statement, so the folder holds a finished file
    // when the block ends.
    std::ofstream(first.File("version-1.msg")) << "x";
    EXPECT_TRUE(std::filesystem::exists(first.File("version-1.msg")));
  }
  EXPECT_FALSE(std::filesystem::exists(kept)) << "removed with what it holds";
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST_F(PrivateTempFolderTest, AMissingTemporaryFolderIsPathNotFound) {
  loop.GetDesktop().Machine().SetSpecialFolder(SpecialFolder::Temporary, temp.Path() / "gone");
  try {
    PrivateTempFolder folder;
    // Without this line a constructor that did not throw would let the test pass.
    ADD_FAILURE() << "made in a folder that does not exist";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 76);
  }
}

}  // namespace
}  // namespace qv::win
