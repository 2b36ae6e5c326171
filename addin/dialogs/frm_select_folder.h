#pragma once
// The folder-set setup wizard (frmSelectFolder): the modal window through
// which the user switches to a folder set that exists anywhere in the
// profile, or makes a new set of public folders from a personal folders
// file. Its one result is the session's root (clsGeneral.QuorvelFolder),
// written when the user finishes; callers load the set and save the root.
//
// Every way out of the window - Cancel, Close, Done, Finish and the close
// box - first closes the personal folders files the wizard opened; the
// close box counts as Cancel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/dialogs/wizard_stores.h"
#include "addin/stores/root_discovery.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/tree_view.h"
#include "platform/forms/window_form.h"

namespace qv::dialogs {

// What the wizard's window needs of the session, the store session and the
// folder model besides the store work.
class WizardFolderServices {
 public:
  virtual ~WizardFolderServices() = default;
  // clsGeneral.QuorvelFolder.
  virtual Variant QuorvelFolder() = 0;
  virtual void SetQuorvelFolder(const Variant& folder) = 0;
  // clsGeneral.SetupAs: the store location ("Exch-Online" ...).
  virtual std::string SetupAs() = 0;
  // The session's bOnlineRootFolder is set.
  virtual void SetOnlineRootFolder() = 0;
  // Whether the folder property page component could be made (the creation
  // of a new set is offered only then).
  virtual bool PropertyPageAvailable() = 0;
  // The root test: the folder holds the root marker and its store opens
  // through CDO.
  virtual bool ValidQuorvelRootFolder(const Variant& folder) = 0;
  // ClientObject.IsPublicStore.
  virtual bool IsPublicStore(const Variant& folder) = 0;
  // clsCDO.OnLine.
  virtual bool CdoOnline() = 0;
  virtual bool IsSameFolderOrItem(const Variant& a, const Variant& b) = 0;
  // The folder's PR_PUBLIC_FOLDER_ENTRYID as hex text, "" when it has none.
  virtual std::string PublicFolderEntryId(const Variant& folder) = 0;
  // A store of the CDO session is an Exchange store.
  virtual bool HasExchangeStore() = 0;
  // The top public folder ("All Public Folders" of the public store), Nothing
  // when the profile has none.
  virtual Variant TopPublicFolder() = 0;
  virtual std::string GetFolderPathByFolder(const Variant& folder) = 0;
  // The file dialog for a personal folders file ("Choose PST File", starting
  // in `initialFolder`): the chosen file's full path, none when cancelled.
  virtual std::optional<std::string> ChoosePstFile(const std::string& initialFolder) = 0;
};

class frmSelectFolder : public forms::WindowForm {
 public:
  static constexpr double kWidth = 7485;
  static constexpr double kHeight = 4200;
  static constexpr const char* kDummyNode = "@DUMMY@";

  frmSelectFolder(WizardStoreContext stores, WizardFolderServices& services);

  // ----- public members, in their order ---------------------------------------------
  // On page 1 the accepted root, on page 2 the location and after a copy the
  // new root. Survives unloads.
  const Variant& Folder() const { return folder_; }
  void SetFolder(Variant folder) { folder_ = std::move(folder); }
  void PSTfiles(const std::string& folder);
  void FillFolders(forms::TreeView& tree);
  void FillFolder(forms::TreeView& tree, const std::shared_ptr<forms::Node>& parent, const Variant& folder);

  // ----- the controls (reaching them loads the window) ------------------------------
  std::shared_ptr<forms::ListBox> lstOptions() { return Ctl<forms::ListBox>("lstOptions"); }
  std::shared_ptr<forms::Label> lblDescription() { return Ctl<forms::Label>("lblDescription"); }
  std::shared_ptr<forms::TreeView> tvwFolders() { return Ctl<forms::TreeView>("tvwFolders"); }
  std::shared_ptr<forms::TextBox> txtPSTfile() { return Ctl<forms::TextBox>("txtPSTfile"); }
  std::shared_ptr<forms::TextBox> txtLocation() { return Ctl<forms::TextBox>("txtLocation"); }
  std::shared_ptr<forms::Label> lblDetails2() { return Ctl<forms::Label>("lblDetails2"); }
  std::shared_ptr<forms::Frame> fraPST() { return Ctl<forms::Frame>("fraPST"); }
  std::shared_ptr<forms::Label> lblPST() { return Ctl<forms::Label>("lblPST"); }
  std::shared_ptr<forms::CommandButton> cmdBack() { return Ctl<forms::CommandButton>("cmdBack"); }
  std::shared_ptr<forms::CommandButton> cmdNext() { return Ctl<forms::CommandButton>("cmdNext"); }
  std::shared_ptr<forms::CommandButton> cmdCancel() { return Ctl<forms::CommandButton>("cmdCancel"); }
  std::shared_ptr<forms::Frame> Page(int n) { return Ctl<forms::Frame>("fraPage" + std::to_string(n)); }

  // The store work of this showing (for the tests: what it opened).
  const WizardPstFiles* PstFiles() const { return pst_.get(); }

 protected:
  void Design() override;
  void OnLoad() override;
  void OnQueryUnload(bool& cancel, forms::UnloadMode mode) override;

 private:
  void lstOptions_Click();
  void cmdNext_Click();
  void cmdBack_Click();
  void cmdCancel_Click();
  void cmdBrowsePST_Click();
  void cmdChooseLocation_Click();
  void tvwFolders_Expand(const std::shared_ptr<forms::Node>& node);
  void tvwFolders_Collapse();
  void tvwFolders_NodeClick(const std::shared_ptr<forms::Node>& node);

  void Finish();
  void ShowPage(int page);
  void SetDescription();
  void ValidatePSTPage();
  void SetPageControls(bool enabled);
  void ClosePstFiles();
  void Refuse();
  Variant Reopen(const std::string& entryId, const std::string& storeId);
  Variant NameSpace();

  std::string T(const std::string& text) { return stores_.translator.Translate(text); }

  WizardStoreContext stores_;
  WizardFolderServices& services_;
  Variant folder_ = Variant::Nothing();
  std::unique_ptr<WizardPstFiles> pst_;
  bool pstFilesLoaded_ = false;
  std::vector<Connection> wiring_;
};

// The wizard as the root discovery and the commands show it: modally, one
// window for the whole session.
class SetupWizardDialog : public stores::SetupWizard {
 public:
  SetupWizardDialog(WizardStoreContext stores, WizardFolderServices& services)
      : form_(std::make_shared<frmSelectFolder>(stores, services)) {}
  void ShowModal() override;
  frmSelectFolder& Form() { return *form_; }

 private:
  std::shared_ptr<frmSelectFolder> form_;
};

}  // namespace qv::dialogs
