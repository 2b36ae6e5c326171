#pragma once
// clsGeneral, the session state object: one per session, made by the
// start-up sequence before the session folder object starts and released
// when the session closes. It is the one owner of the session's root folder
// (QuorvelFolder): the store session reads and sets it through GeneralRoot,
// scripts and forms by name. It also keeps the store location (SetupAs), the
// active item window and its item, and the plain holders the command bars,
// the routing and the search window share. Its constructor reopens the root
// folder the user's settings remember and reads the session switches kept
// there (the user-property prefix among them) into the ShellSession.
#include <memory>
#include <string>

#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/shell/general_item_helpers.h"
#include "addin/shell/general_stores.h"
#include "addin/shell/search_windows.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/session_root.h"
#include "platform/automation/object.h"

namespace qv {

namespace shell {

// What clsGeneral reaches.
struct GeneralNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (its NameSpace).
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  // Where the field prefix and the session switches are kept.
  ShellSession& shell;
  GeneralStores& stores;
  // "Log Field Changes" as loaded, which SaveQuorvelSetup writes down.
  const parameters::LoadedParameters& loaded;
  // LoadVBForm, handed on.
  SearchWindows& searchWindows;
  // The folders DisplayItem opens items of.
  GeneralItemFolders& itemFolders;
};

// The message shown when a remembered cached root cannot be used offline.
inline constexpr const char* kUnsynchronisedOfflineRoot =
    "Quorvel is unable to startup using your previous settings. Your Quorvel folders may not have been "
    "synchronized! Please logon to Outlook in Online mode and synchronize ALL your Quorvel folders";

}  // namespace shell

class clsGeneral : public Object, public stores::SessionRoot, public runtime::GeneralState {
 public:
  // Reads the settings and reopens the remembered root (see the class
  // comment); never raises: a fault reading the settings is shown in the
  // standard form ("Class_Initialize - ...") and ends the reading there.
  explicit clsGeneral(const shell::GeneralNeighbours& neighbours);
  ~clsGeneral() override;
  clsGeneral(const clsGeneral&) = delete;
  clsGeneral& operator=(const clsGeneral&) = delete;

  std::string TypeName() const override { return "clsGeneral"; }
  const MemberTable& Members() const override;

  // The root folder of the active folder set, Nothing before one is chosen.
  Variant QuorvelFolder() override { return quorvelFolder_; }
  // Takes a client folder or Nothing; anything else raises 13.
  void SetQuorvelFolder(const Variant& folder) override;
  // The store location: "", "Mailbox-Online", "Mailbox-Offline",
  // "Exch-Online", "Exch-Offline", "PST-Online" or "PST-Offline".
  std::string SetupAs() const override { return setupAs_; }
  void SetSetupAs(const std::string& text) override { setupAs_ = text; }
  // The StoreID of the root's store as last read from the settings or taken
  // from a picked folder.
  const std::string& StoreID() const { return storeId_; }
  void SetStoreID(std::string id) { storeId_ = std::move(id); }

  // The item window last activated, its current item and that item's
  // EntryID; they change together through SetActiveInspector only.
  Variant ActiveInspector() const override { return activeInspector_; }
  void SetActiveInspector(const Variant& inspector) override;
  const Variant& AssociatedItem() const { return associatedItem_; }
  std::string ActiveInspectorID() const override { return activeInspectorId_; }

  // Outlook's folder picker: the folder becomes the root (Nothing when the
  // picker was cancelled) and its StoreID the StoreID; a fault is shown in
  // the standard form ("GetQuorvelFolder - ...") and gives Nothing.
  Variant GetQuorvelFolder();
  // Writes the root folder into the user's settings; before a new root
  // replaces another, the earlier values are copied to "Previous". Every
  // step that fails is passed over; nothing is reported.
  void SaveQuorvelSetup();
  // Opens a search window (see SearchWindows); always False.
  bool LoadVBForm(const Variant& item, const Variant& parentItem, const std::string& formName,
                  std::string& folderAlias, Variant& control) {
    return n_.searchWindows.LoadVBForm(item, parentItem, formName, folderAlias, control);
  }

  // The item procedures (ItemExists, DisplayItem, MessageAuthor ...), which
  // the by-name members of the same names call.
  shell::GeneralItemHelpers& ItemHelpers() { return itemHelpers_; }
  bool SearchFormItemOpen(const Variant& itemWrapper) override;

  // Beside the shared holders of runtime::GeneralState.
  bool RemoveActiveLink = false;
  bool QuorvelCalendar = false;
  // Plain object holders, Nothing until set.
  Variant SharedRecipient = Variant::Nothing();
  Variant SharedCalendar = Variant::Nothing();
  Variant SharedTasks = Variant::Nothing();
  Variant LastItemModified = Variant::Nothing();
  Variant FavoritesFolder = Variant::Nothing();
  Variant ActiveExplorerClass = Variant::Nothing();

 private:
  // How reopening the root of one section ended.
  enum class Reopen { Done, FallBack, EndEarly };
  void ReadSettings();
  Reopen ReopenRoot(const std::string& section, const std::string& cdoInfoStore, std::string& rootFolder,
                    std::string& infoStore);
  Variant NameSpace();
  Variant FolderFromID(const std::string& entryId, const std::string& storeId);
  bool OnLine();

  shell::GeneralNeighbours n_;
  shell::GeneralItemHelpers itemHelpers_{{n_.tracer, n_.objects, n_.boxes, n_.itemFolders}};
  Variant quorvelFolder_ = Variant::Nothing();
  std::string setupAs_;
  std::string storeId_;
  Variant activeInspector_ = Variant::Nothing();
  Variant associatedItem_ = Variant::Nothing();
  std::string activeInspectorId_;
};

namespace shell {

// Makes the session's one clsGeneral and keeps it among the session's
// objects (`General`), where the store session, scripts and forms find it.
std::shared_ptr<clsGeneral> CreateGeneral(const GeneralNeighbours& neighbours, runtime::SessionObjects& objects);
// The clsGeneral among the session's objects, or nullptr.
std::shared_ptr<clsGeneral> GeneralOf(const runtime::SessionObjects& objects);
// Drops it (the session's close).
void ReleaseGeneral(runtime::SessionObjects& objects);

}  // namespace shell

}  // namespace qv
