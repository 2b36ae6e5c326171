#pragma once
// The parameter loader: turns the parameter set into the session's values
// and runs the set-up steps that depend on them, at start-up (the first load)
// and whenever a saved parameter item's window closes (a refresh).
//
// What the loader needs of the subsystems around it comes through the
// interfaces below and the runtime's status window, handed to
// ParameterLoader by the add-in's session (a test hands in fakes): the
// folder set and store tests (FolderSetView), the steps of the field maps,
// personal folder, Outlook Bar, command bars, ripple component and value
// cache (PostLoadSteps), and the versions (ProgramVersions). It reads through
// the session's parameter store and writes the session's LoadedParameters.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/parameters/parameter_store.h"
#include "addin/parameters/parameter_values.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::parameters {

inline constexpr int kProgressMax = 73;

// One folder of the folder set, as the per-folder reads need it.
struct SetFolder {
  std::string alias;
  std::string defaultMessageClass;
  bool resolves = true;  // ResolveFolder gives a folder for its FolderID
};

// What the loader asks of the folder model (addin/folders).
class FolderSetView {
 public:
  virtual ~FolderSetView() = default;
  // clsGeneral.SetupAs: where the system lives ("PST", "Exch-Online" ...).
  virtual std::string SetupAs() = 0;
  // IsCachedPublicFolder of the parameters folder.
  virtual bool ParametersFolderIsCachedCopy() = 0;
  // IsPSTstore of the root folder.
  virtual bool RootInPersonalFile() = 0;
  // GetFolderByAlias and GetFolderClassByAlias give something.
  virtual bool FolderExists(const std::string& alias) = 0;
  virtual bool FolderClassExists(const std::string& alias) = 0;
  // colFolders.
  virtual std::vector<SetFolder> Folders() = 0;
};

// The steps other subsystems take when parameters have been loaded. The
// load goes on past a step that fails (one whose part is not built yet
// raises 91) and names it in the log.
class PostLoadSteps {
 public:
  virtual ~PostLoadSteps() = default;
  virtual void ShowAdvancedToolbar() = 0;  // command bars
  // The collection kept as FieldMaps when the folder class "Field Mappings"
  // exists (field maps).
  virtual Variant BuildFieldMaps() = 0;
  virtual void SetupPersonalStore() = 0;   // the personal folder (start-up only)
  virtual void SetupOutlookBar() = 0;      // the Outlook Bar (start-up only)
  virtual bool ExplorerExists() = 0;       // the add-in shell
  virtual void RebuildCommandBar() = 0;    // command bars
  // Attaches to or creates the ripple component and calls InitRipple; false
  // when neither works (a failure counts as false).
  virtual bool StartRipple() = 0;
  virtual void ClearValueCache() = 0;      // the session value cache
};

// The versions a load reads: the mail client's and the add-in's own.
class ProgramVersions {
 public:
  virtual ~ProgramVersions() = default;
  virtual std::string OutlookVersion() = 0;
  virtual std::string VersionText() = 0;
};

// The session values a load writes.
struct LoadedParameters {
  // Held values by parameter name (Part of the catalogue marked as held).
  std::map<std::string, Variant> held;
  std::string gsLinkIncomingEMail;
  std::string gsLinkOutgoingEMail;
  std::string gsCopyToEMailFolder;
  FolderAliasMap SystemFolderAliases;
  Variant FieldMaps;
  std::shared_ptr<ado::Recordset> PickListCache;
  bool PickListCacheInUse = false;
  // Whether the session holds the ripple component, and the component
  // (Nothing when none is held): kept from one load to the next while
  // "Ripple Field Changes" is on, let go when it is off and when the
  // session closes.
  bool RippleComponent = false;
  Variant Ripple = Variant::Nothing();
  // Fixed values set at every load.
  bool RepairLinksOnOpen = false;
  bool CheckPermissions = true;
  bool CreateMissingPickListItems = true;
  bool AddLinkSwitch = true;
  bool TestMailSent = false;
  long ItemCloseDelay = 0;
  // The value of the parameter "CDO Item Write" (ClientObject's
  // UsingCDOItemWrite): never on, whatever the item says.
  bool CDOItemWrite = false;

  // A new, empty pick-list cache (fields "PickList" and "Value", text of at
  // most 255 characters each, sorted by "PickList") in use from now on: the
  // lists refill it as they are next read.
  void NewPickListCache();
  // A held value, or Empty.
  Variant Value(const std::string& name) const;
  bool Flag(const std::string& name) const;
};

// The loader (modQVL.Parameters), built with what it needs of its
// neighbours. The status window shows its caption, status line and
// progress; a refresh shows the window first and unloads it at the end.
class ParameterLoader {
 public:
  ParameterLoader(runtime::StatusWindow& status, FolderSetView& folders, PostLoadSteps& steps,
                  ProgramVersions& versions, ParameterSession& parameters, LoadedParameters& loaded,
                  runtime::MessageBoxes& boxes)
      : status_(status), folders_(folders), steps_(steps), versions_(versions), parameters_(parameters),
        loaded_(loaded), boxes_(boxes) {}

  // A load at start-up, or a refresh. Never raises: a neighbour's step that
  // fails is passed over, an answer that fails counts as "no".
  void Parameters(bool bStartup);

 private:
  runtime::StatusWindow& status_;
  FolderSetView& folders_;
  PostLoadSteps& steps_;
  ProgramVersions& versions_;
  ParameterSession& parameters_;
  LoadedParameters& loaded_;
  runtime::MessageBoxes& boxes_;
  friend class Loader;
};

}  // namespace qv::parameters
