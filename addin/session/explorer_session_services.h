#pragma once
// The session's answers to what the explorer windows' wrappers and their
// bars ask: the toolbar builder and the context-menu take-over as the
// wrapper calls them, the folder questions over the store session and the
// folder model, the parameters as loaded, the session values the toolbar
// reads, and the least real form of the bar builders of the item-window
// command bars (a later subsystem), over the client's command bars.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "addin/session/hub_neighbours.h"
#include "addin/commandbars/control_builder.h"
#include "addin/commands/command_bar_button.h"
#include "addin/dialogs/frm_exit.h"
#include "platform/automation/events.h"
#include "addin/commandbars/outlook_bar.h"
#include "addin/commandbars/recent_items.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/mail/address_cache_files.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/mapi_cleanup.h"
#include "addin/runtime/registry_settings.h"
#include "addin/session/cls_explorers.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/root_discovery.h"
#include "addin/folders/folder_rights.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"
#include "addin/runtime/word_control.h"
#include "addin/session/explorer_context_menu.h"
#include "addin/session/explorer_neighbours.h"
#include "addin/session/explorer_toolbar.h"
#include "addin/session/property_page_note.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "platform/automation/object.h"

namespace qv::session {

// The Ids of the client's built-in New commands whose faces stand for a
// kind of item (a built-in face's FaceId is its command's Id).
inline constexpr std::int32_t kContactFaceId = 1099;
inline constexpr std::int32_t kMailFaceId = 1757;
inline constexpr std::int32_t kAppointmentFaceId = 1106;
inline constexpr std::int32_t kTaskFaceId = 1100;
inline constexpr std::int32_t kActivityFaceId = 1990;

// AddCommandBarControl and SetFace are the command bars' control builder's,
// FillList the recent-items list's, SetupQuorvelBar the Outlook Bar group's
// (modCommandBar::OutlookBar): given the Shortcuts popup, it fills it with
// one button per folder of the list. WrapButton makes the commands' button
// wrapper.
class SessionExplorerBarBuilders : public ExplorerBarBuilders {
 public:
  SessionExplorerBarBuilders(modCommandBar::ControlBuilder& builder, modQVL::RecentItems& recent,
                             modCommandBar::OutlookBar& outlookBar, commands::CommandBarButtons& buttons) noexcept
      : builder_(builder), recent_(recent), outlookBar_(outlookBar), buttons_(buttons) {}
  Variant AddCommandBarControl(const Variant& parent, const Variant& controls,
                               const CommandBarControlRequest& request) override;
  void WrapButton(const Variant& control, const Variant& owner) override { buttons_.WrapButton(control, owner); }
  void SetFace(const Variant& control, const std::string& messageClass, const Variant& folder) override {
    builder_.SetFace(control, messageClass, folder);
  }
  void SetupQuorvelBar(const std::string& group, const Variant& popup, const Variant& owner, bool remove) override;
  void FillList(const Variant& list, const Variant& source, const std::string& alias) override {
    recent_.FillList(list, source, alias);
  }

 private:
  modCommandBar::ControlBuilder& builder_;
  modQVL::RecentItems& recent_;
  modCommandBar::OutlookBar& outlookBar_;
  commands::CommandBarButtons& buttons_;
};

// The session values the explorer toolbar reads: RecentItems is the
// recent-items list's recordset (Nothing before one is loaded); the
// property-page note is the start-up's.
class SessionExplorerToolbarSources : public ExplorerToolbarSources {
 public:
  SessionExplorerToolbarSources(const runtime::SessionObjects& objects, const parameters::LoadedParameters& loaded,
                                folders::FolderModel& model, modLanguage::LanguageSession& language,
                                modWord::WordControl& word, const PropertyPageNote& propertyPage,
                                const modQVL::RecentItems& recent)
      : objects_(objects), loaded_(loaded), model_(model), language_(language), word_(word),
        propertyPage_(propertyPage), recent_(recent) {}
  std::int32_t RecentItemsCapacity() override;
  bool ImportContactItems() override;
  bool LinkPersonalContacts() override { return loaded_.Flag("Link Personal Contacts"); }
  std::string CompanyFolderAlias() override;
  bool PropertyPageAvailable() override { return propertyPage_.Found(); }
  std::string InterfaceLanguage() override { return language_.CurrentLanguage(); }
  std::string ParameterLanguage() override;
  Variant RecentItems() override { return recent_.RecentRecordset(); }
  std::string OutlookVersion() override;
  std::string StoreLocation() override;
  Variant RootFolder() override;
  Variant FolderByAlias(const std::string& alias) override;
  Variant DefaultFolder(std::int32_t which) override;
  bool IsWordInstalled() override { return word_.IsWordInstalled(); }
  bool IsWordToolbarPresent() override { return word_.IsWordToolbarPresent(); }

 private:
  const runtime::SessionObjects& objects_;
  const parameters::LoadedParameters& loaded_;
  folders::FolderModel& model_;
  modLanguage::LanguageSession& language_;
  modWord::WordControl& word_;
  const PropertyPageNote& propertyPage_;
  const modQVL::RecentItems& recent_;
};

// The toolbar builder and the context-menu take-over, as the wrapper calls
// them.
class SessionExplorerWindowBars : public ExplorerWindowBars {
 public:
  SessionExplorerWindowBars(ExplorerToolbar& toolbar, ExplorerContextMenu& contextMenu, ExplorerBarBuilders& builders)
      : toolbar_(toolbar), contextMenu_(contextMenu), builders_(builders) {}
  void SetupQuorvelCommandBar(ExplorerBarsWindow& window) override { toolbar_.SetupQuorvelCommandBar(window); }
  void ContextMenuSetup(ExplorerBarsWindow& window) override { contextMenu_.ContextMenuSetup(window); }
  bool SetupContextMenuWhenReady(ExplorerBarsWindow& window) override { return contextMenu_.SetupWhenReady(window); }
  bool TakeOverLetterCommand(ExplorerBarsWindow& window) override {
    return contextMenu_.TakeOverLetterCommand(window);
  }
  void SetFace(const Variant& control, const std::string& messageClass, const Variant& folder) override {
    builders_.SetFace(control, messageClass, folder);
  }

 private:
  ExplorerToolbar& toolbar_;
  ExplorerContextMenu& contextMenu_;
  ExplorerBarBuilders& builders_;
};

// GetQvRootFromSubFolder, the root-folder discovery's, which the session
// hub owns.
class ExplorerRootLookup {
 public:
  virtual ~ExplorerRootLookup() = default;
  virtual Variant GetQvRootFromSubFolder(const Variant& folder) = 0;
};

// The folder questions over the store session and the folder model.
class SessionExplorerFolders : public ExplorerFolders {
 public:
  SessionExplorerFolders(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                         const runtime::SessionObjects& objects, stores::StoreClassification& classes,
                         stores::StoreFolders& folders, folders::FolderModel& model, folders::FolderRights& rights,
                         ExplorerRootLookup& roots)
      : tracer_(tracer), boxes_(boxes), objects_(objects), classes_(classes), folders_(folders), model_(model),
        rights_(rights), roots_(roots) {}
  bool IsPublicStore(const Variant& folder) override { return classes_.IsPublicStore(folder); }
  bool IsPSTstore(const Variant& folder) override { return classes_.IsPSTstore(folder); }
  bool IsMailboxStore(const Variant& folder) override { return classes_.IsMailboxStore(folder); }
  std::string PublicFoldersPath() override { return model_.Directory().PublicFoldersPath(); }
  std::string AllPublicFoldersPath() override { return model_.Directory().AllPublicFoldersPath(); }
  std::string FavoritesFoldersPath() override { return model_.Directory().FavoritesFoldersPath(); }
  Variant QvRootFromSubFolder(const Variant& folder) override { return roots_.GetQvRootFromSubFolder(folder); }
  // Raises 91 before clsGeneral is made.
  bool IsSessionRoot(const Variant& root) override;
  std::optional<ExplorerFolderDescription> FolderClassByFolder(const Variant& folder) override;
  bool MessageCanCreate(const Variant& folder) override { return rights_.MessageCanCreate(folder); }
  Variant FolderByAlias(const std::string& alias) override { return model_.Directory().GetFolderByAlias(alias); }
  std::string Singular(const std::string& text) override;

 private:
  modQVL::ExecutionLog& tracer_;
  runtime::MessageBoxes& boxes_;
  const runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& folders_;
  folders::FolderModel& model_;
  folders::FolderRights& rights_;
  ExplorerRootLookup& roots_;
};

// The parameters as loaded, with their defaults while none is.
class SessionExplorerParameters : public ExplorerParameters {
 public:
  explicit SessionExplorerParameters(const parameters::LoadedParameters& loaded) : loaded_(loaded) {}
  bool VerifyNonQuorvelFolders() override;
  bool ImportContactItems() override;
  std::string SynchronizePersonalContacts() override;

 private:
  const parameters::LoadedParameters& loaded_;
};

// What the default window's close asks of the session hub, which owns
// clsQvFolders, the NameSpace reference and itself.
class ExplorerHubSteps {
 public:
  virtual ~ExplorerHubSteps() = default;
  virtual void ReleaseQvFolders() = 0;
  virtual void ReleaseNameSpace() = 0;
  // The hub and its Application reference let go (Outlook 2000's end).
  virtual void ReleaseHub() = 0;
};

struct DefaultCloseParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  shell::ShellSession& shell;
  modLanguage::LanguageSession& language;
  modRegistry::RegistryModule& registry;
  inspectors::InspectorSession& inspectors;
  runtime::MapiCleanup& mapiCleanup;
  client_object::ClientSession& client;
  stores::FolderSetLoading& loading;
  modWord::WordControl& word;
  ExplorerWindowList& windows;
  ExplorerHubSteps& hub;
  modQVL::RecentItems& recent;
  // The ripple component the parameter load keeps.
  parameters::LoadedParameters& loaded;
  // The address cache's stored form.
  mail::AddressCacheFiles& cache;
  // The synchronisation of the flagged personal contacts.
  PersonalContactSync& contactSync;
  // frmExit, which the client's quit unloads.
  dialogs::ExitWindow& exitWindow;
};

// The default window's close over the session's parts.
class SessionDefaultExplorerClose : public DefaultExplorerClose {
 public:
  explicit SessionDefaultExplorerClose(const DefaultCloseParts& parts) : p_(parts) {}
  void ReleaseExplorers() override { p_.windows.ReleaseExplorers(); }
  void SynchronizeContacts() override;
  void ShowExitWindow() override;
  void SaveRecentFiles() override { p_.recent.SaveRecentFiles(); }
  void SaveCacheFiles() override { p_.cache.SaveCacheFiles(); }
  void StopLogging() override;
  void ReleaseRipple() override;
  void RestoreNameParser() override { p_.registry.SetNameParserStyle(p_.objects.Application, ""); }
  void DropOpenWrappers() override;
  void LogOffCdo() override;
  void SaveTranslations() override { p_.language.SaveAndReleaseGlobalLanguage(); }
  void ReleaseSessionObjects() override;
  outlook::Inspectors* ItemWindows() override;
  void ReleaseRedemption() override { p_.mapiCleanup.CleanupMAPIUtils(); }
  void EndClientProcess() override;

 private:
  DefaultCloseParts p_;
};

}  // namespace qv::session
