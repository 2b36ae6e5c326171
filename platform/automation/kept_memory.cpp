/*
 * Sets two malloc thresholds once; the static's thread-safe initialization lets later calls change
 * nothing.
 */
#include "platform/automation/kept_memory.h"

#include <malloc.h>

namespace qv {

void KeepFreedMemory() {
  static const bool kept = [] {
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
  }();
  static_cast<void>(kept);
}

}  // namespace qv
