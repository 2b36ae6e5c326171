#pragma once
// The store session's answers to the root-folder discovery: each one is the
// answer of the class that owns it (the root test, the store
// classification, the session's clsCDO, the personal store file).
#include <string>

#include "addin/runtime/session_objects.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/root_discovery.h"
#include "addin/stores/store_classification.h"
#include "platform/automation/variant.h"

namespace qv::stores {

class SessionDiscoveryStores : public DiscoveryStores {
 public:
  // The session's objects give clsCDO at every question: the personal
  // store file renews it.
  SessionDiscoveryStores(const runtime::SessionObjects& objects, RootTest& rootTest, StoreClassification& classes,
                         PersonalStore& personal)
      : objects_(objects), rootTest_(rootTest), classes_(classes), personal_(personal) {}

  bool ValidQuorvelRootFolder(const Variant& folder) override;
  bool IsPSTstore(const Variant& object) override;
  bool IsMailboxStore(const Variant& object) override;
  // clsCDO's names of the public store and of its public-folder tree;
  // without a clsCDO they raise 91, as its members would.
  std::string PublicStoreName() override;
  std::string AllPublicFoldersName() override;
  // Raises 91 without a clsCDO.
  void SetInfoStore(const std::string& storeId) override;
  bool PersonalStoreFileEnabled() override;

 private:
  const runtime::SessionObjects& objects_;
  RootTest& rootTest_;
  StoreClassification& classes_;
  PersonalStore& personal_;
};

}  // namespace qv::stores
