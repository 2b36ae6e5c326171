#include "platform/automation/kept_memory.h"

#include <gtest/gtest.h>

#include "platform/automation/test_support/heap_keeps.h"

namespace qv {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(KeptMemory, FreedBlocksStayWithTheHeapUpToItsThresholds) {
  if (!qv::testing::HeapReadable()) GTEST_SKIP() << "the sanitizer's heap cannot be read";
  KeepFreedMemory();
  // Below the threshold of blocks mapped on their own, a freed block is the
  // heap's to hand out again; calling again changes nothing.
  for (const std::size_t bytes : {kMiB, 8 * kMiB, 30 * kMiB}) {
    EXPECT_TRUE(qv::testing::HeapKeepsFreedBlock(bytes)) << bytes / kMiB << " MiB";
  }
  KeepFreedMemory();
  EXPECT_TRUE(qv::testing::HeapKeepsFreedBlock(8 * kMiB));
}

}  // namespace
}  // namespace qv
