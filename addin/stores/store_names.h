#pragma once
// The public-folder names of the session's stores as the language chooser
// asks them to be read again (parameters::StoreNames): the session's clsCDO
// walks the profile's stores once more, so that the localised names of the
// public store's folders are those of the new language.
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/runtime/session_objects.h"

namespace qv::stores {

class CdoStoreNames : public parameters::StoreNames {
 public:
  explicit CdoStoreNames(runtime::SessionObjects& objects) : objects_(objects) {}
  // clsCDO's InitialiseMAPIStores; raises 91 while the start-up has not
  // made clsCDO (or after the session has let it go).
  void InitialiseMAPIStores(bool warnOffline) override;

 private:
  runtime::SessionObjects& objects_;
};

}  // namespace qv::stores
