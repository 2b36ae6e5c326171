#pragma once
// The session's answers to what the session folder object (clsQvFolders)
// asks: the root-folder discovery, the parameter loader's first load, the
// folder model's lookups and the loaded system-folder aliases, and the store
// session's classification, folder search and clsCDO. The handlers of the
// Items events are in folder_item_handlers.h.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/qv_folders_neighbours.h"
#include "addin/stores/root_discovery.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

class SessionRootFolderDiscovery : public RootFolderDiscovery {
 public:
  explicit SessionRootFolderDiscovery(stores::RootDiscovery& discovery) : discovery_(discovery) {}
  bool SetupQvSubFolders() override { return discovery_.SetupQvSubFolders(); }

 private:
  stores::RootDiscovery& discovery_;
};

class SessionParameterLoad : public SystemParameterLoad {
 public:
  explicit SessionParameterLoad(parameters::ParameterLoader& loader) : loader_(loader) {}
  void LoadStartupParameters() override { loader_.Parameters(true); }

 private:
  parameters::ParameterLoader& loader_;
};

class SessionQvFolderSet : public QvFolderSet {
 public:
  SessionQvFolderSet(folders::FolderModel& model, const parameters::LoadedParameters& loaded)
      : model_(model), loaded_(loaded) {}
  bool HasFolderClass(const std::string& alias) override;
  // Raises 5 when the set has no class of that alias.
  Variant ClassFolder(const std::string& alias) override;
  Variant GetFolderByAlias(const std::string& alias) override;
  // Raises 5 for a key the loaded "System Folder Aliases" lack.
  std::string SystemFolderAlias(const std::string& key) override;

 private:
  folders::FolderModel& model_;
  const parameters::LoadedParameters& loaded_;
};

class SessionQvFolderStores : public QvFolderStores {
 public:
  SessionQvFolderStores(const runtime::SessionObjects& objects, stores::StoreFolders& folders,
                        stores::StoreClassification& classes)
      : objects_(objects), folders_(folders), classes_(classes) {}
  Variant CdoSession() override;
  // Raise 91 without clsCDO.
  bool OnLine() override;
  std::string CdoInfoStore() override;
  bool IsMailboxStore(const Variant& object) override { return classes_.IsMailboxStore(object); }
  bool IsPublicStore(const Variant& object) override { return classes_.IsPublicStore(object); }
  bool IsPSTstore(const Variant& object) override { return classes_.IsPSTstore(object); }
  Variant FindCDOFolderByName(const std::string& name, const Variant& cdoFolders) override {
    return folders_.paths.FindCDOFolderByName(name, cdoFolders);
  }
  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override {
    return folders_.MapiFolder2OutlookFolder(cdoFolder);
  }

 private:
  const runtime::SessionObjects& objects_;
  stores::StoreFolders& folders_;
  stores::StoreClassification& classes_;
};

}  // namespace qv::session
