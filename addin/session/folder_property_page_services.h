#pragma once
// The session's answers to what the folder property page hook asks: clsCDO,
// clsGeneral and the global ClientObject among the session's objects, the
// store classification and conversions, the loaded parameters, what the
// start-up found and the root-folder discovery's GetQvRootFromSubFolder.
#include <string>

#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/folder_property_page.h"
#include "addin/stores/root_discovery.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

class StartupSequence;

class SessionPropertyPageNeighbours : public PropertyPageNeighbours {
 public:
  SessionPropertyPageNeighbours(const runtime::SessionObjects& objects, stores::StoreClassification& classes,
                                stores::StoreFolders& folders, const parameters::LoadedParameters& loaded,
                                const StartupSequence& startup, stores::RootDiscovery& discovery)
      : objects_(objects),
        classes_(classes),
        folders_(folders),
        loaded_(loaded),
        startup_(startup),
        discovery_(discovery) {}

  // Raise 91 before clsCDO or clsGeneral is made.
  bool OnLine() override;
  bool IsPSTstore(const Variant& folder) override { return classes_.IsPSTstore(folder); }
  std::string StoreLocation() override;
  bool UseFolderPropertyPage() override;
  bool PropertyPageFound() override;
  Variant CreatePageComponent() override;
  Variant QvRootFromSubFolder(const Variant& folder) override { return discovery_.GetQvRootFromSubFolder(folder); }
  bool IsSessionRoot(const Variant& root) override;
  Variant InfoStoreOf(const Variant& folder) override { return classes_.GetInfoStoreFromObject(folder); }
  bool IsMailboxStore(const Variant& infoStore) override { return classes_.IsMailboxStore(infoStore); }
  Variant GlobalClientObject() override { return objects_.ClientObject; }

 private:
  const runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& folders_;
  const parameters::LoadedParameters& loaded_;
  const StartupSequence& startup_;
  stores::RootDiscovery& discovery_;
};

}  // namespace qv::session
