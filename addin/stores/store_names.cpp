#include "addin/stores/store_names.h"

#include "addin/runtime/not_built.h"

namespace qv::stores {

void StoreNamesNotBuilt::InitialiseMAPIStores(bool) {
  runtime::NotBuiltYet("The store session's public-folder names");
}

}  // namespace qv::stores
