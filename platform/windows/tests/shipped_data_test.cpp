// Where the program finds the data it ships: beside itself in the build tree,
// in share/quorvel of an installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/windows/shipped_data.h"
#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

namespace fs = std::filesystem;

TEST(ShippedData, BesideTheProgramFirstThenTheInstallation) {
  test::TempDir temp;
  fs::path bin = temp.Path() / "bin";
  fs::create_directories(bin);
  fs::path program = bin / "quorvel";
  std::ofstream(program) << "";
  EXPECT_TRUE(ShippedDataFolderOf(program).empty()) << "no data anywhere";

  fs::create_directories(temp.Path() / "share" / "quorvel" / "folder-set");
  EXPECT_EQ(ShippedDataFolderOf(program), (temp.Path() / "share" / "quorvel").lexically_normal());

  fs::create_directories(bin / "data");
  EXPECT_EQ(ShippedDataFolderOf(program), (bin / "data").lexically_normal());

  std::ofstream(bin / "other") << "";
  fs::remove_all(bin / "data");
  fs::remove_all(temp.Path() / "share");
  std::ofstream(bin / "data") << "a file, not a folder";
  EXPECT_TRUE(ShippedDataFolderOf(program).empty());
}

}  // namespace
}  // namespace qv::win
