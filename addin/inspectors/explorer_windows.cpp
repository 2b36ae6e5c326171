/*
 * Counts the client's open Explorers through unguarded late-bound reads, so a failed read is never
 * mistaken for zero.
 */
#include "addin/inspectors/explorer_windows.h"

#include "platform/automation/object.h"

namespace qv::inspectors {

bool AnyExplorerOpen(const runtime::SessionObjects& objects) {
  return GetMember(GetMember(objects.Application, "Explorers"), "Count").ToLong() >= 1;
}

}  // namespace qv::inspectors
