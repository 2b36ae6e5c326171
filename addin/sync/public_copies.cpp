#include "addin/sync/public_copies.h"

#include "addin/runtime/not_built.h"

namespace qv::sync {

void PublicCopiesNotBuilt::SyncPublicCopy(const Variant&, bool, bool) {
  runtime::NotBuiltYet("The public copies of personal appointments and tasks (SyncPublicCopy)");
}

}  // namespace qv::sync
