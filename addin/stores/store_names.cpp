#include "addin/stores/store_names.h"

#include "platform/automation/error.h"

namespace qv::stores {

void StoreNamesNotBuilt::InitialiseMAPIStores(bool) {
  Raise(err::ObjectNotSet, "Quorvel", "The store session's public-folder names are not built yet");
}

}  // namespace qv::stores
