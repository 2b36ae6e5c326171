#pragma once
// The session's answers to the folder-set setup wizard: its store work
// (paths, the root marker below a folder, the renewal of clsCDO, the folder
// classes dropping their CDO folders, the default views of a new set) and
// what its window asks of the session (clsGeneral's root and store location,
// the root test, the store classification, the public folders, the file
// dialog for a personal folders file). The session builds one of each and
// the wizard over them (`SetupWizardDialog`), which the root discovery shows
// when no root can be had and the "Folder Setup Wizard" command shows on
// request.
#include <memory>
#include <optional>
#include <string>

#include "addin/dialogs/dialog_hook.h"
#include "addin/dialogs/frm_select_folder.h"
#include "addin/dialogs/wizard_stores.h"
#include "addin/folders/folder_views.h"
#include "addin/session/property_page_note.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/root_test.h"
#include "addin/stores/session_root.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "platform/automation/variant.h"

namespace qv::session {

// ClientObject.SetupDefaultViews over a new folder set, as the wizard asks it.
class WizardDefaultViews {
 public:
  virtual ~WizardDefaultViews() = default;
  virtual void SetupDefaultViews(const Variant& root) = 0;
};

class SessionWizardDefaultViews : public WizardDefaultViews {
 public:
  explicit SessionWizardDefaultViews(folders::FolderViews& views) : views_(views) {}
  void SetupDefaultViews(const Variant& root) override { views_.SetupDefaultViews(root); }

 private:
  folders::FolderViews& views_;
};

// What the wizard's store work asks of the store session and the folder model.
class SessionWizardStores : public dialogs::WizardStoreServices {
 public:
  SessionWizardStores(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                      stores::StoreFolders& folders, stores::RootTest& rootTest, stores::FolderSet& folderSet,
                      WizardDefaultViews& views)
      : tracer_(tracer), objects_(objects), folders_(folders), rootTest_(rootTest), folderSet_(folderSet),
        views_(views) {}

  Variant GetFolderByPath(const std::string& path) override { return folders_.paths.GetFolderByPath(path); }
  // The client folder that holds the root marker: the folder itself or the
  // first one below it, as the hidden-message search finds it.
  Variant RootFolderBelow(const Variant& folder) override;
  // clsCDO logs off, so that no one keeps the old CDO session, and logs on
  // again, so that it sees the stores the profile has gained or lost; it
  // keeps what it knows besides (the root's InfoStore, the user).
  void RenewCdoSession() override;
  void DropCdoFolders() override;
  void SetupDefaultViews(const Variant& root) override { views_.SetupDefaultViews(root); }

 private:
  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
  stores::StoreFolders& folders_;
  stores::RootTest& rootTest_;
  stores::FolderSet& folderSet_;
  WizardDefaultViews& views_;
};

// What the wizard's window asks of the session.
class SessionWizardFolders : public dialogs::WizardFolderServices {
 public:
  SessionWizardFolders(const runtime::SessionObjects& objects, stores::SessionRoot& root,
                       stores::StoreClassification& classes, stores::StoreFolders& folders,
                       stores::RootTest& rootTest, PropertyPageNote& propertyPage, dialogs::DialogHookModule& hooks)
      : objects_(objects), root_(root), classes_(classes), folders_(folders), rootTest_(rootTest),
        propertyPage_(propertyPage), hooks_(hooks) {}

  Variant QuorvelFolder() override { return root_.QuorvelFolder(); }
  void SetQuorvelFolder(const Variant& folder) override { root_.SetQuorvelFolder(folder); }
  // clsGeneral.SetupAs; empty without clsGeneral.
  std::string SetupAs() override;
  // The session's bOnlineRootFolder: the root the user switched to is
  // reached online.
  void SetOnlineRootFolder() override { onlineRootFolder_ = true; }
  bool OnlineRootFolder() const { return onlineRootFolder_; }
  bool PropertyPageAvailable() override { return propertyPage_.Found(); }
  bool ValidQuorvelRootFolder(const Variant& folder) override { return rootTest_.ValidQuorvelRootFolder(folder); }
  bool IsPublicStore(const Variant& folder) override { return classes_.IsPublicStore(folder); }
  // clsCDO.OnLine; raises 91 without clsCDO.
  bool CdoOnline() override;
  bool IsSameFolderOrItem(const Variant& a, const Variant& b) override {
    return folders_.conversion.IsSameFolderOrItem(a, b);
  }
  std::string PublicFolderEntryId(const Variant& folder) override;
  // A store of clsCDO's session whose provider name, lower-cased, holds
  // "exchange"; a store that cannot be read is passed over.
  bool HasExchangeStore() override;
  // The top-level folder named as the public store, then its subfolder named
  // as the public store's folder tree (clsCDO's names); Nothing when either
  // is missing.
  Variant TopPublicFolder() override;
  std::string GetFolderPathByFolder(const Variant& folder) override {
    return folders_.paths.GetFolderPathByFolder(folder);
  }
  // The file dialog (cCommonDialog: "Choose PST File", path and file must
  // exist, "Personal Folders (*.PST)|*.PST"); the chosen file made absolute.
  std::optional<std::string> ChoosePstFile(const std::string& initialFolder) override;

 private:
  const runtime::SessionObjects& objects_;
  stores::SessionRoot& root_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& folders_;
  stores::RootTest& rootTest_;
  PropertyPageNote& propertyPage_;
  dialogs::DialogHookModule& hooks_;
  bool onlineRootFolder_ = false;
};

// The wizard as the session builds it: its store work and window answered by
// the session, shown modally by the root discovery and the commands.
struct SessionSetupWizard {
  SessionSetupWizard(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects, runtime::MessageBoxes& boxes,
                     runtime::StatusWindow& status, runtime::Translator& translator,
                     stores::StoreClassification& classes, stores::StoreFolders& folders,
                     stores::RootTest& rootTest, stores::FolderSet& folderSet, WizardDefaultViews& views,
                     stores::SessionRoot& root, PropertyPageNote& propertyPage, dialogs::DialogHookModule& hooks)
      : storeWork(tracer, objects, folders, rootTest, folderSet, views),
        window(objects, root, classes, folders, rootTest, propertyPage, hooks),
        dialog({tracer, objects, boxes, status, translator, storeWork}, window) {}

  SessionWizardStores storeWork;
  SessionWizardFolders window;
  dialogs::SetupWizardDialog dialog;
};

}  // namespace qv::session
