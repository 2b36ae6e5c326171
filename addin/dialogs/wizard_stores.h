#pragma once
// The store work of the folder-set setup wizard: the personal folders files
// of the program folder, opened for the folder tree and closed again when the
// wizard closes (PSTfiles), and the new public folder set copied from a
// personal folders file (CreateFolderSetFromPST).
//
// The wizard closes only the stores it opened itself: a store that was in
// the profile before, or that someone else attached meanwhile, stays. The
// store a new set is copied from is found by its file path, never by its
// place among the top-level folders, and a copy that fails half-way is
// removed again.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::dialogs {

// What the wizard's store work needs of the store session and the folder
// model.
class WizardStoreServices {
 public:
  virtual ~WizardStoreServices() = default;
  // The folder at a "\\Top\Sub\..." path (GetFolderByPath); Nothing when none.
  virtual Variant GetFolderByPath(const std::string& path) = 0;
  // The client folder that holds the root marker message, searched from the
  // folder down through its subfolders; Nothing when none holds one.
  virtual Variant RootFolderBelow(const Variant& folder) = 0;
  // clsCDO logs off and on again, so that CDO sees the profile's stores.
  virtual void RenewCdoSession() = 0;
  // The folder classes drop their CDO folders (they belong to the old CDO
  // session).
  virtual void DropCdoFolders() = 0;
  // ClientObject.SetupDefaultViews over a new folder set.
  virtual void SetupDefaultViews(const Variant& root) = 0;
};

// Everything the store work is given.
struct WizardStoreContext {
  modQVL::ExecutionLog& tracer;
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  WizardStoreServices& services;
};

// The personal folders files of the program folder (PSTfiles): the first
// call opens, every later call closes.
class WizardPstFiles {
 public:
  // A top-level folder of the profile as the wizard lists it.
  struct TopFolder {
    std::string folderId;
    std::string storeId;
    std::string name;
  };

  explicit WizardPstFiles(WizardStoreContext context) : ctx_(context) {}

  // Opens (first call) or closes (later calls). An empty folder means the
  // program folder. The window's panel (PanelText) tells the user that files
  // are being opened (after Yes to the question) or closed.
  void PSTfiles(const std::string& folder);
  // The store of the chosen root stays open when the wizard closes.
  void KeepStoreOf(const Variant& folder);

  // Whether the opening ran and the user did not decline (rsStores exists).
  bool Listed() const { return listed_; }
  // The top-level folders found before anything was opened.
  const std::vector<TopFolder>& Before() const { return before_; }
  // The stores this wizard opened and has not closed.
  const std::vector<TopFolder>& Opened() const { return opened_; }
  // The panel's text, empty while it is hidden.
  const std::string& PanelText() const { return panel_; }

 private:
  void Open(const std::string& folder);
  void Close();
  void End();

  WizardStoreContext ctx_;
  bool listed_ = false;
  std::vector<TopFolder> before_;
  std::vector<TopFolder> opened_;
  std::vector<std::string> keptStoreIds_;
  std::string panel_;
};

// The client's top-level folders, in the collection's order; a folder that
// cannot be read is left out.
std::vector<WizardPstFiles::TopFolder> WizardTopFolders(const runtime::SessionObjects& objects);

// The new public folder set from a personal folders file.
class WizardNewPublicSet {
 public:
  explicit WizardNewPublicSet(WizardStoreContext context) : ctx_(context) {}

  // Copies the folder set of the file at `pstPath` under the public folder
  // that `location` names ("\\Public Folders\All Public Folders\<root name>":
  // the last part is the new root's name). The progress goes line by line
  // into `log`. True with `copy` the new root; False when nothing was copied
  // (a copy that failed half-way is removed). The file is detached at the
  // end when this call attached it.
  bool CreateFolderSetFromPST(const std::string& pstPath, const std::string& location, std::string& log,
                              Variant& copy);

 private:
  void Log(std::string& log, const std::string& line);

  WizardStoreContext ctx_;
};

}  // namespace qv::dialogs
