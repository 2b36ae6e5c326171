#pragma once
// The public-folder names of the session's stores as the language chooser
// asks them to be read again (parameters::StoreNames), until the store
// session reads them: the request is answered with 91 saying so
// (runtime::NotBuiltYet), which the chooser passes over. The store session replaces this class when it reads
// the names; the add-in's session hands it to the chooser meanwhile.
#include "addin/parameters/folder_language_neighbours.h"

namespace qv::stores {

class StoreNamesNotBuilt : public parameters::StoreNames {
 public:
  // Raises 91: the public-folder names are not read yet.
  void InitialiseMAPIStores(bool warnOffline) override;
};

}  // namespace qv::stores
