#pragma once
// The steps other subsystems take after a parameter load, joined here where
// the subsystems meet: the client's "Advanced" toolbar shown, the field
// mappings, the personal folder, the first explorer window's bars built
// again, the ripple component attached to or made, the store session's
// value cache emptied, and the Outlook Bar group of the folder set built.
#include <memory>
#include <string>

#include "addin/commandbars/outlook_bar.h"
#include "addin/folders/folder_class.h"
#include "addin/links/field_mapping.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/translator.h"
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

// Whether the start-up found the client's pane "OutlookBar" in the starting
// window (the running hub's start-up says; false while no hub runs).
class OutlookBarPaneNote {
 public:
  virtual ~OutlookBarPaneNote() = default;
  virtual bool OutlookBarPaneFound() = 0;
};

// The ProgID of the outside ripple component.
inline constexpr const char* kRippleProgId = "QuorvelRP.Ripple";

// What the steps work with.
struct PostLoadParts {
  runtime::SessionObjects& objects;
  runtime::Translator& translator;
  shell::ShellSession& shell;
  stores::SessionValueCache& cache;
  folders::FolderLookups& folders;
  links::clsFieldMapping& fieldMapping;
  PersonalFolderSetup& personal;
  OutlookBarPaneNote& pane;
  // Where the ripple component is kept while the session holds it.
  parameters::LoadedParameters& loaded;
  modCommandBar::OutlookBar& outlookBar;
};

class SessionPostLoadSteps : public parameters::PostLoadSteps {
 public:
  explicit SessionPostLoadSteps(const PostLoadParts& parts) : p_(parts) {}
  // The command bar "Advanced" of the client's active explorer window -
  // under that name where the start-up found the pane "OutlookBar", else
  // under its translation, else the one named with the translation of
  // "Advanced ToolBar" - is made visible. Without such a bar nothing
  // happens; without an active window it raises.
  void ShowAdvancedToolbar() override;
  // The maps of the posts of the folder "Field Mappings".
  Variant BuildFieldMaps() override;
  // The store session's: the "Quorvel Personal" folder and its class, where
  // the recent-items list is kept.
  void SetupPersonalStore() override { p_.personal.SetupPersonalStore(); }
  // SetupQuorvelBar(the root folder's name, Nothing, Nothing, False), when
  // the session has a root folder.
  void SetupOutlookBar() override;
  // Whether the explorer list holds at least one window's wrapper.
  bool ExplorerExists() override;
  // The toolbar and menus of the explorer list's first window built again
  // (its clsExplorer's SetupQuorvelCommandBar); raises what the building
  // raised.
  void RebuildCommandBar() override;
  // Drops the component held, attaches to a running "QuorvelRP.Ripple" or
  // makes one through the client (so that it runs in its process), and
  // calls its InitRipple with the CDO session; the component is then kept
  // among the loaded parameters. False, holding none, when it can be
  // neither attached to nor made (the component is not installed) or
  // InitRipple fails.
  bool StartRipple() override;
  void ClearValueCache() override { p_.cache.Clear(); }

 private:
  PostLoadParts p_;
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
