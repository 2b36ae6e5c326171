#pragma once
// The steps other subsystems take after a parameter load, joined here where
// the subsystems meet. Of their owners the add-in shell, the links' field
// mappings and the personal folder are built: the command bars, Outlook Bar
// and ripple component are not, so their steps raise 91 saying so
// (runtime::NotBuiltYet), which the loader passes over and logs, until each
// lands and this class hands its step to it. The store session's value
// cache is emptied.
#include <memory>

#include "addin/folders/folder_class.h"
#include "addin/links/field_mapping.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_state.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/value_cache.h"

namespace qv::outlook {
class Application;
}

namespace qv::session {

// The personal folder's setup (the hub's PersonalStore), reached once the
// session runs.
class PersonalFolderSetup {
 public:
  virtual ~PersonalFolderSetup() = default;
  virtual void SetupPersonalStore() = 0;
};

class SessionPostLoadSteps : public parameters::PostLoadSteps {
 public:
  SessionPostLoadSteps(shell::ShellSession& shell, stores::SessionValueCache& cache, folders::FolderLookups& folders,
                       links::clsFieldMapping& fieldMapping, PersonalFolderSetup& personal)
      : shell_(shell), cache_(cache), folders_(folders), fieldMapping_(fieldMapping), personal_(personal) {}
  void ShowAdvancedToolbar() override;
  // The maps of the posts of the folder "Field Mappings".
  Variant BuildFieldMaps() override;
  // The store session's: the "Quorvel Personal" folder and its class, where
  // the recent-items list is kept.
  void SetupPersonalStore() override { personal_.SetupPersonalStore(); }
  void SetupOutlookBar() override;
  // Whether the shell's explorer list exists.
  bool ExplorerExists() override;
  void RebuildCommandBar() override;
  bool StartRipple() override;
  void ClearValueCache() override { cache_.Clear(); }

 private:
  shell::ShellSession& shell_;
  stores::SessionValueCache& cache_;
  folders::FolderLookups& folders_;
  links::clsFieldMapping& fieldMapping_;
  PersonalFolderSetup& personal_;
};

// The client's version (Application.Version) and the add-in's version text
// (the session's values).
class SessionVersions : public parameters::ProgramVersions {
 public:
  SessionVersions(std::weak_ptr<outlook::Application> application, const runtime::SessionState& state)
      : application_(std::move(application)), state_(state) {}
  std::string OutlookVersion() override;
  std::string VersionText() override;

 private:
  std::weak_ptr<outlook::Application> application_;
  const runtime::SessionState& state_;
};

}  // namespace qv::session
