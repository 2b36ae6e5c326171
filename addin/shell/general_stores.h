#pragma once
// What the session state object (clsGeneral) asks of the store session when
// it reopens the remembered root folder and saves a new one: the CDO
// session and its online state, the cached-folder resolution, the folder's
// safe wrapper (for its hidden items) and the store classification.
// SessionGeneralStores answers through the session's own store services; a
// test may hand in its own.
#include <cstdint>
#include <string>

#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/store_classification.h"
#include "platform/automation/variant.h"

namespace qv::shell {

class GeneralStores {
 public:
  virtual ~GeneralStores() = default;
  // clsCDO.Session (Nothing before the logon) and clsCDO.OnLine; OnLine
  // raises 91 without clsCDO.
  virtual Variant CdoSession() = 0;
  virtual bool OnLine() = 0;
  // clsCDO.InfoStore: the StoreID the root-folder discovery recorded.
  virtual std::string CdoInfoStore() = 0;
  // The folder to work in for a remembered folder (a public folder's
  // synchronised cached copy, or the folder itself).
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // ClientObject.SafeItem(folder, False): the folder's safe wrapper, whose
  // HiddenItems are the folder's associated messages.
  virtual Variant SafeFolder(const Variant& folder) = 0;
  virtual bool IsPublicStore(const Variant& object) = 0;
  // A binary property of the folder as hexadecimal text (empty when it has
  // none).
  virtual std::string FolderHexProperty(const Variant& folder, std::int32_t tag) = 0;
};

class SessionGeneralStores : public GeneralStores {
 public:
  SessionGeneralStores(const runtime::SessionObjects& objects, stores::FolderConversions& folders,
                       stores::StoreClassification& classes, runtime::ItemIdentity& identity)
      : objects_(objects), folders_(folders), classes_(classes), identity_(identity) {}

  Variant CdoSession() override;
  bool OnLine() override;
  std::string CdoInfoStore() override;
  Variant ResolveFolder(const Variant& folder) override { return folders_.ResolveFolder(folder); }
  Variant SafeFolder(const Variant& folder) override;
  bool IsPublicStore(const Variant& object) override { return classes_.IsPublicStore(object); }
  std::string FolderHexProperty(const Variant& folder, std::int32_t tag) override;

 private:
  const runtime::SessionObjects& objects_;
  stores::FolderConversions& folders_;
  stores::StoreClassification& classes_;
  runtime::ItemIdentity& identity_;
};

}  // namespace qv::shell
