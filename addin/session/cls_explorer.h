#pragma once
// clsExplorer, the wrapper of one explorer window (a folder view) the add-in
// follows. It hears the window's events, keeps the control wrappers of the
// product's bars on that window (Controls), and keeps the toolbar in step
// with the folder shown: the folder-set switch button and the New button
// (state, tool tip, face), the synchronisation menu's captions, the export
// button and the publish menu; it lets the context-menu take-over run once
// the context menu exists, and takes the letter command of contact folders
// over. When the default window (the one the session started through)
// closes, it ends the session's work for the client's process.
//
// Every handler runs step by step: a step that fails is skipped, and a
// condition that cannot be tested lets the steps it guards run. None shows
// a message. Each handler traces its entry and exit under "clsExplorer".
//
// A wrapper lives in the explorer list (shell::ShellSession::ExplorerList);
// a closed window other than the default one stays there, emptied (no
// Explorer, no controls).
#include <memory>
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/session/explorer_bars_window.h"
#include "addin/session/explorer_neighbours.h"
#include "addin/shell/shell_session.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv {

namespace session {

inline constexpr const char* kExplorerModule = "clsExplorer";
inline constexpr const char* kSwitchFoldersTag = "Switch Quorvel Folders";
inline constexpr const char* kNewButtonTag = "QVL New";
inline constexpr const char* kSyncMenuCaption = "S&ync";

struct ExplorerNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (NameSpace, ActiveExplorer, Version) and
  // clsGeneral (ActivateFromFolder, CommandBarCtrl, ActiveFormControl).
  runtime::SessionObjects& objects;
  // What the guarded message pump asks.
  runtime::StatusWindow& status;
  // The explorer list, the search-window reference, SyncMenuBuilt and the
  // field prefix.
  shell::ShellSession& shell;
  runtime::Translator& translator;
  ExplorerWindowBars& bars;
  ExplorerFolders& folders;
  // ClientObject.GetAliasByFolder.
  runtime::FolderAliases& aliases;
  ExplorerParameters& parameters;
  DefaultExplorerClose& close;
};

// The captions of the Sync popup's first five entries after a switch to the
// personal Contacts folder or to the folder set's "Contacts" folder
// (untranslated).
struct SyncMenuCaption {
  const char* tag;
  const char* personal;
  const char* system;
};
inline constexpr SyncMenuCaption kSyncMenuCaptions[] = {
    {"Synchronize Contact", "Selected Personal Contact(s) with Quorvel Contacts",
     "Selected Quorvel Contact(s) with Personal Contacts"},
    {"Synchronize All Contacts", "All Contacts flagged for Synchronization",
     "All Contacts flagged for Synchronization"},
    {"Deselect Contacts", "Disable Synchronization for Selected Contacts",
     "Disable Synchronization for Selected Contacts"},
    {"Open Sync Contact", "Open Selected Contact in Quorvel", "Open Selected Contact in Personal Contacts"},
    {"ReSynchronize All Contacts", "Resynchronize all Contacts flagged for Synchronization",
     "Resynchronize all Contacts flagged for Synchronization"},
};

}  // namespace session

class clsExplorer : public Object, public session::ExplorerBarsWindow, public runtime::WrapperFace {
 public:
  static std::shared_ptr<clsExplorer> Create(const session::ExplorerNeighbours& neighbours);
  explicit clsExplorer(const session::ExplorerNeighbours& neighbours);
  // Unhooks the window and lets go of what the wrapper holds; under Outlook
  // 2000 the default window's wrapper quits the client.
  ~clsExplorer() override;
  clsExplorer(const clsExplorer&) = delete;
  clsExplorer& operator=(const clsExplorer&) = delete;

  std::string TypeName() const override { return "clsExplorer"; }
  const MemberTable& Members() const override;

  // runtime::WrapperFace: GetExplorerObject, SetExplorerObject, Associated,
  // IsSearchForm, IsDefault and SetupQuorvelCommandBar.
  bool Answers(runtime::WrapperMember member) const override;
  using runtime::WrapperFace::Controls;

  // SetExplorerObject: hooks the window's events (Nothing unhooks).
  void SetExplorerObject(const Variant& explorer) override;

  bool Activated() const { return activated_; }
  void SetActivated(bool on) { activated_ = on; }
  Variant Associated() const override { return associated_; }
  void SetAssociated(const Variant& item) override { associated_ = item; }
  const Variant& RootQuorvelFolder() const { return rootQuorvelFolder_; }
  void SetRootQuorvelFolder(const Variant& root) { rootQuorvelFolder_ = root; }
  void SetControls(const Variant& controls) { controls_ = controls; }
  bool IsSearchForm() const override { return isSearchForm_; }
  void SetIsSearchForm(bool on) override { isSearchForm_ = on; }
  void SetIsDefault(bool on) { isDefault_ = on; }
  const std::string& StoreID() const { return storeId_; }
  void SetStoreID(std::string id) { storeId_ = std::move(id); }
  const Variant& Session() const { return session_; }
  void SetSession(const Variant& session) { session_ = session; }
  // The last folder BeforeFolderSwitch did its work for.
  const Variant& LastFolder() const { return lastFolder_; }
  bool ToolbarBuilt() const { return toolbarBuilt_; }
  const Variant& ExportButton() const { return exportButton_; }
  const Variant& PublishMenu() const { return publishMenu_; }

  // ContextMenuSetup and SetupQuorvelCommandBar (the bars' own work).
  void ContextMenuSetup();
  void SetupQuorvelCommandBar() override;

  // The handlers of the window's events.
  void OnActivate();
  void OnBeforeFolderSwitch(const Variant& newFolder);
  void OnFolderSwitch();
  void OnSelectionChange();
  void OnClose();

  // session::ExplorerBarsWindow
  Variant GetExplorerObject() override { return explorer_; }
  bool IsDefault() override { return isDefault_; }
  Variant Owner() override;
  Variant Controls() override { return controls_; }
  void ResetControls() override;
  void SetToolbarBuilt(bool built) override { toolbarBuilt_ = built; }
  void SetExportButton(const Variant& control) override { exportButton_ = control; }
  void SetPublishMenu(const Variant& control) override { publishMenu_ = control; }
  Variant HookedControl() override { return hookedControl_; }
  void SetHookedControl(const Variant& control) override { hookedControl_ = control; }
  bool ContextMenuDone() override { return contextMenuDone_; }
  void SetContextMenuDone(bool done) override { contextMenuDone_ = done; }

 private:
  void Dispatch(std::string_view event, Args& args);
  Variant FindNewButton();
  Variant WorkOutRoot(const Variant& newFolder);
  void UpdateNewButton(const Variant& newButton, const Variant& newFolder, bool hasRoot);
  void SetupSyncMenuCaptions(const Variant& folder);
  bool IsDefaultFolder(const Variant& folder, std::int32_t which);
  Variant DefaultFolder(std::int32_t which);
  Variant FirstWrapperControls();
  void CloseDefault();
  void Unhook();
  void Pump();

  session::ExplorerNeighbours n_;
  Variant explorer_ = Variant::Nothing();
  Connection sink_;
  bool activated_ = false;
  Variant associated_ = Variant::Nothing();
  Variant rootQuorvelFolder_ = Variant::Nothing();
  Variant controls_;
  bool isDefault_ = false;
  bool isSearchForm_ = false;
  std::string storeId_;
  Variant session_ = Variant::Nothing();
  bool toolbarBuilt_ = false;
  bool contextMenuDone_ = false;
  Variant lastFolder_ = Variant::Nothing();
  Variant hookedControl_ = Variant::Nothing();
  Variant exportButton_ = Variant::Nothing();
  Variant publishMenu_ = Variant::Nothing();
};

}  // namespace qv
