// The tests' read of a whole file gives every byte of it, as a stream
// iterator's copy does: a store file's (NUL bytes and all), an empty
// file's, a missing file's (nothing), and a file's grown since.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

using testing::TempDir;
using testing::WholeFile;

std::string IteratedRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(WholeFileRead, EveryByteOfAFileAsAStreamIteratorReadsIt) {
  TempDir dir;
  const std::string storePath = dir.File("whole.qvstore");
  {
    StorePtr s = Store::Create(storePath, StoreKind::PersonalFile);
  }
  const std::string empty = dir.File("empty.bin");
  std::ofstream(empty, std::ios::binary).flush();
  const std::string grown = dir.File("grown.bin");
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i % 256);
  std::ofstream(grown, std::ios::binary) << bytes;
  for (const std::string& path : {storePath, empty, grown, dir.File("missing.bin")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(WholeFile(path), IteratedRead(path));
  }
  EXPECT_GT(WholeFile(storePath).size(), 0u);
  EXPECT_NE(WholeFile(storePath).find('\0'), std::string::npos);
  EXPECT_EQ(WholeFile(grown), bytes);
  std::ofstream(grown, std::ios::binary | std::ios::app) << "more";
  EXPECT_EQ(WholeFile(grown), bytes + "more");
  EXPECT_TRUE(WholeFile(dir.File("missing.bin")).empty());
}

}  // namespace
}  // namespace qv::mapi
