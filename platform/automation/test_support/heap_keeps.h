#pragma once
// Whether the process's heap keeps a block it has just freed
// (kept_memory.h) rather than handing it back to the system at once: a
// block of `bytes` is taken, written and freed, and the releasable top of
// the heap read. A sanitizer brings a heap of its own, which this cannot
// read (HeapReadable).
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace qv::testing {

constexpr bool HeapReadable() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

inline bool HeapKeepsFreedBlock(std::size_t bytes) {
  // Called through pointers the compiler cannot see through, so that the
  // block is really taken and freed.
  static void* (*volatile take)(std::size_t) = std::malloc;
  static void (*volatile give)(void*) = std::free;
  void* block = take(bytes);
  if (block == nullptr) return false;
  std::memset(block, 1, bytes);
  give(block);
  return ::mallinfo2().keepcost >= bytes;
}

}  // namespace qv::testing
