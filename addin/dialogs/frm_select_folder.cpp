/*
 * Runs a wizard that either switches to an existing root folder in Outlook or creates a public
 * folder set from a PST file. The row chosen on page 0 leads through ShowPage to the folder tree
 * (page 1) or to the PST file and location (page 2), and the caption of the Next button decides
 * what a press of it does. folder_ carries the folder picked or made; it becomes the active root
 * only in Finish or, after a creation, in cmdCancel_Click. pst_ looks after the PST files opened
 * on the way, which ClosePstFiles closes at the end.
 */
#include "addin/dialogs/frm_select_folder.h"

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"
#include "platform/windows/message_box.h"

namespace qv::dialogs {

namespace {

constexpr const char* kSelectSwitch = "Switch to an existing set of Quorvel Folders";
constexpr const char* kSelectCreate = "Create a new set of Quorvel Public Folders";
// The caption of the Next button is also its state: cmdNext_Click compares it with the
// translations of these texts, so "Next >", "Finish" and "Busy..." must stay different from one
// another in every language.
constexpr const char* kSelectNext = "Next >";
constexpr const char* kSelectFinish = "Finish";
constexpr const char* kSelectBusy = "Busy...";
constexpr const char* kSelectDetails =
    "Choose the Personal Folders (.PST) file from which a new set of Quorvel Public Folders will be created. Enter "
    "the name of the Quorvel Root Folder that will be created under Public Folders\\All Public Folders.";
// Shown in place of the creation log after an attempt that failed.
constexpr const char* kSelectDetailsAgain =
    "Choose the Personal Folders (.PST) file from which a new set of Quorvel folders will be created. Enter the name "
    "of the Quorvel Root Folder that will be created under Public Folders\\All Public Folders.";
// No is the default answer, so pressing Enter at the question does not start a new set on the
// server.
constexpr std::int32_t kSelectYesNoQuestionNo = win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2;
constexpr int kSelectHourglass = 11;

// A count that cannot be read is taken as 0, so such a folder is treated as one without
// subfolders.
long SelectSubfolderCount(const Variant& folder) {
  return ValueOr([&] { return static_cast<long>(GetMember(GetMember(folder, "Folders"), "Count").ToLong()); }, 0L);
}

// The 43rd character of an EntryID: "8" marks a cached copy of a public
// folder, "0" the online folder.
char SelectIdMark(const std::string& entryId) { return entryId.size() >= 43 ? entryId[42] : '\0'; }

std::string SelectLastPart(const std::string& path) {
  // "A\B\Root" gives "Root"; a text without a backslash is returned whole.
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

frmSelectFolder::frmSelectFolder(WizardStoreContext stores, WizardFolderServices& services)
    : WindowForm("frmSelectFolder"), stores_(stores), services_(services) {}

// Fetched anew for each use. Errors pass through to the callers, which make these calls inside a
// Try.
Variant frmSelectFolder::NameSpace() {
  return CallMember(stores_.objects.Application, "GetNamespace", {Variant("MAPI")});
}

// Outlook finds a folder by its entry ID together with its store ID. That is why each tree node
// keeps the first as its key and the second as its tag.
Variant frmSelectFolder::Reopen(const std::string& entryId, const std::string& storeId) {
  return CallMember(NameSpace(), "GetFolderFromID", {Variant(entryId), Variant(storeId)});
}

void frmSelectFolder::Design() {
  wiring_.clear();
  SetCaption("frmSelectFolder");
  SetWidth(kWidth);
  SetHeight(kHeight);

  auto image = Add<forms::Image>("Image1");
  image->Move(90, 120, 1740, 3495);

  auto page0 = Add<forms::Frame>("fraPage0");
  page0->Move(1920, 30, 5505, 3585);
  page0->Add<forms::Label>("lblAction1")->Move(120, 240, 4515, 255);
  auto options = page0->Add<forms::ListBox>("lstOptions");
  options->Move(120, 600, 5265, 1230);
  auto description = page0->Add<forms::Frame>("fraDescription");
  description->Move(120, 1830, 5265, 1695);
  description->Add<forms::Label>("lblDescription")->Move(120, 240, 5025, 1245);

  auto page1 = Add<forms::Frame>("fraPage1");
  page1->Move(0, 0, 5505, 3585);
  // Pages 1 and 2 start hidden in the corner; ShowPage moves them to the place of page 0 before
  // showing one.
  page1->SetVisible(false);
  page1->Add<forms::Label>("Label1")->Move(120, 240, 4485, 255);
  auto tree = page1->Add<forms::TreeView>("tvwFolders");
  tree->Move(90, 510, 5325, 3015);

  auto page2 = Add<forms::Frame>("fraPage2");
  page2->Move(0, 0, 5505, 3585);
  page2->SetVisible(false);
  page2->Add<forms::Label>("lblAction2")->Move(120, 180, 4635, 255);
  auto pstFile = page2->Add<forms::TextBox>("txtPSTfile");
  pstFile->Move(120, 420, 3915, 375);
  auto browse = page2->Add<forms::CommandButton>("cmdBrowsePST");
  browse->Move(4080, 420, 1335, 375);
  page2->Add<forms::Label>("Label3")->Move(120, 870, 3825, 255);
  auto location = page2->Add<forms::TextBox>("txtLocation");
  location->Move(120, 1110, 3885, 375);
  location->SetText("Quorvel");
  auto choose = page2->Add<forms::CommandButton>("cmdChooseLocation");
  choose->Move(4050, 1110, 1365, 375);
  auto details = page2->Add<forms::Frame>("Frame2");
  details->Move(120, 1530, 5265, 1995);
  auto detailsLabel = details->Add<forms::Label>("lblDetails2");
  detailsLabel->Move(120, 300, 4995, 1545);
  detailsLabel->SetCaption(kSelectDetails);

  auto pstPanel = Add<forms::Frame>("fraPST");
  pstPanel->Move(2070, 1200, 5205, 1335);
  pstPanel->SetVisible(false);
  pstPanel->Add<forms::Image>("Image2")->Move(120, 360, 420, 420);
  auto pstLabel = pstPanel->Add<forms::Label>("lblPST");
  pstLabel->Move(1200, 480, 2295, 615);
  pstLabel->SetCaption("Loading Personal Folders (.PST) files from your Quorvel Program Files folder...");

  Add<forms::ImageList>("imgFolders");
  auto back = Add<forms::CommandButton>("cmdBack");
  back->Move(3750, 3690, 1155, 435);
  auto next = Add<forms::CommandButton>("cmdNext");
  next->Move(4950, 3690, 1275, 435);
  auto cancel = Add<forms::CommandButton>("cmdCancel");
  cancel->Move(6270, 3690, 1155, 435);

  wiring_.push_back(options->Events().On("Click", [this](Args&) { lstOptions_Click(); }));
  wiring_.push_back(next->Events().On("Click", [this](Args&) { cmdNext_Click(); }));
  wiring_.push_back(back->Events().On("Click", [this](Args&) { cmdBack_Click(); }));
  wiring_.push_back(cancel->Events().On("Click", [this](Args&) { cmdCancel_Click(); }));
  wiring_.push_back(browse->Events().On("Click", [this](Args&) { cmdBrowsePST_Click(); }));
  wiring_.push_back(choose->Events().On("Click", [this](Args&) { cmdChooseLocation_Click(); }));
  // Wired after the default location was put in above, so filling that box does not yet run the
  // check.
  wiring_.push_back(pstFile->Events().On("Change", [this](Args&) { ValidatePSTPage(); }));
  wiring_.push_back(location->Events().On("Change", [this](Args&) { ValidatePSTPage(); }));
  // The cast gives null for an argument that is no node, and both handlers that take a node allow
  // for that.
  wiring_.push_back(tree->Events().On("Expand", [this](Args& a) {
    tvwFolders_Expand(std::dynamic_pointer_cast<forms::Node>(a[0].ToObject()));
  }));
  wiring_.push_back(tree->Events().On("Collapse", [this](Args&) { tvwFolders_Collapse(); }));
  wiring_.push_back(tree->Events().On("NodeClick", [this](Args& a) {
    tvwFolders_NodeClick(std::dynamic_pointer_cast<forms::Node>(a[0].ToObject()));
  }));
}

void frmSelectFolder::OnLoad() {
  // A fresh holder for each load. pstFilesLoaded_ is reset with it, so the first visit to page 1
  // lists the files again.
  pst_ = std::make_unique<WizardPstFiles>(stores_);
  pstFilesLoaded_ = false;
  Try([&] { SetCaption(T("Quorvel Folder Setup Wizard")); });
  Try([&] {
    // The order of the rows matters: Finish, SetDescription and ShowPage go by index, 0 for
    // switching and 1 for creating. The second row is left out when the property page is not
    // available, and also when asking about it fails.
    lstOptions()->AddItem(Variant(T(kSelectSwitch)));
    if (services_.PropertyPageAvailable()) lstOptions()->AddItem(Variant(T(kSelectCreate)));
  });
  Try([&] { cmdBack()->SetEnabled(false); });
  Try([&] { cmdNext()->SetEnabled(false); });
  Try([&] {
    cmdCancel()->SetCaption(T("Cancel"));
    cmdNext()->SetCaption(T(kSelectNext));
    cmdBack()->SetCaption(T("< Back"));
    Ctl<forms::Frame>("fraDescription")->SetCaption(T("Description"));
    Ctl<forms::Label>("lblAction1")->SetCaption(T("Choose an action to perform:"));
    lblDescription()->SetCaption(T("Please make a selection from the list shown above."));
    Ctl<forms::Label>("lblAction2")->SetCaption(T("Select Personal Folders (.PST) File:"));
    Ctl<forms::CommandButton>("cmdBrowsePST")->SetCaption(T("Browse ..."));
    Ctl<forms::Label>("Label1")->SetCaption(T("Select Quorvel Root Folder:"));
    Ctl<forms::Frame>("Frame2")->SetCaption(T("Description"));
    lblDetails2()->SetCaption(T(kSelectDetails));
    Ctl<forms::CommandButton>("cmdChooseLocation")->SetCaption(T("Browse ..."));
    Ctl<forms::Label>("Label3")->SetCaption(T("Root Folder Name:"));
    lblPST()->SetCaption(T("Loading Personal Folders (.PST) files from your Quorvel Program Files folder..."));
  });
  Try([&] { txtLocation()->SetText("Quorvel"); });
  // Nothing is selected yet, so this puts up the general text, or the welcome when no root is
  // found.
  SetDescription();
}

void frmSelectFolder::OnQueryUnload(bool&, forms::UnloadMode mode) {
  // The close box is Cancel: the files the wizard opened are closed and the
  // root stays as it was.
  if (mode == forms::UnloadMode::ControlMenu) ClosePstFiles();
}

void frmSelectFolder::ClosePstFiles() {
  // ShowPage loads the files with this same call. Testing Listed() first keeps a wizard that never
  // reached page 1 from loading them on its way out.
  if (pst_ && pst_->Listed()) {
    PSTfiles("");
  }
}

void frmSelectFolder::PSTfiles(const std::string& folder) {
  // Covers a call made before the form has loaded.
  if (!pst_) pst_ = std::make_unique<WizardPstFiles>(stores_);
  pst_->PSTfiles(folder);
  Try([&] {
    // The panel stays visible until ShowPage hides it after loading.
    if (!pst_->PanelText().empty()) {
      lblPST()->SetCaption(pst_->PanelText());
      fraPST()->SetVisible(true);
    }
  });
}

void frmSelectFolder::SetDescription() {
  Try([&] {
    const long index = lstOptions()->ListIndex();
    std::string text;
    if (index == 0) {
      text = T("Switch to a set of folders that already exists under Public Folders, Favorites or Personal Folders.");
    } else if (index == 1) {
      text = T("Create a new set of Quorvel Public Folders using a Personal Folders (.PST) file. The structure (and "
               "data if existing) will be copied from the PST file to the Public Folders.");
    } else {
      Variant root = Variant::Nothing();
      Try([&] { root = services_.QuorvelFolder(); });
      // A root whose name cannot be read or is empty counts as missing too, so a reference that no
      // longer works also brings up the welcome text.
      const bool noRoot =
          !root.HoldsObject() || ValueOr([&] { return GetMember(root, "Name").ToString(); }, std::string()).empty();
      text = noRoot ? T("Welcome to the Quorvel Folder Wizard.\r\nQuorvel is unable to find a valid set of "
                        "folders.\r\n\r\nPlease make a selection from the list shown above.")
                    : T("Please make a selection from the list shown above.");
    }
    lblDescription()->SetCaption(text);
    // This only turns Next on; turning it off is left to the pages and to cmdBack_Click.
    if (index >= 0 && !cmdNext()->Enabled()) cmdNext()->SetEnabled(true);
  });
}

void frmSelectFolder::lstOptions_Click() {
  Try([&] {
    if (lstOptions()->ListIndex() < 0) return;
    cmdNext()->SetEnabled(true);
    SetDescription();
  });
}

void frmSelectFolder::cmdNext_Click() {
  std::string caption;
  Try([&] { caption = cmdNext()->Caption(); });
  if (caption == T(kSelectFinish)) {
    Finish();
    return;
  }
  if (caption != T(kSelectNext)) return;  // "Busy..."
  // "Next >" leads on from page 0 alone. On the other pages a press does nothing until the caption
  // has become "Finish".
  if (!ValueOr([&] { return Page(0)->Visible(); }, false)) return;
  const long index = ValueOr([&] { return lstOptions()->ListIndex(); }, -1L);
  if (index < 0) return;
  // Tells the action by its text, which is the translated text OnLoad put in the list.
  if (ValueOr([&] { return lstOptions()->TextOf(index); }, std::string()) == T(kSelectCreate)) {
    // A question that fails counts as no store, so the creation is not offered on a guess.
    if (!ValueOr([&] { return services_.HasExchangeStore(); }, false)) {
      runtime::ShowMessage(stores_.boxes,
                           T("You have selected the option to create a new set of Quorvel Public Folders. However, "
                             "no Exchange Server is detected. Please check your Outlook profile."),
                           win::mb::Exclamation);
      return;
    }
    if (runtime::ShowMessage(stores_.boxes,
                             T("You are about to create a new set of Quorvel Public Folders on your Exchange Server. "
                               "Please ensure that you have the necessary permissions from your Exchange "
                               "Administrator to do this. Do you wish to continue?"),
                             kSelectYesNoQuestionNo) != win::answer::Yes)
      return;
  }
  // Row 0 opens page 1, the tree; row 1 opens page 2, the PST file.
  ShowPage(static_cast<int>(index) + 1);
}

void frmSelectFolder::Finish() {
  // All three buttons go off first, so no second press can start while the work below runs.
  Try([&] { cmdNext()->SetEnabled(false); });
  Try([&] { cmdBack()->SetEnabled(false); });
  Try([&] { cmdCancel()->SetEnabled(false); });
  const long index = ValueOr([&] { return lstOptions()->ListIndex(); }, -1L);
  if (index == 1) {
    const std::string path = ValueOr([&] { return txtPSTfile()->Text(); }, std::string());
    // Without a file there is nothing to create. The last button becomes "Close", which
    // cmdCancel_Click does not take for "Done", so the active root stays.
    if (path.empty()) {
      Try([&] {
        cmdNext()->SetCaption(T(kSelectNext));
        cmdNext()->SetEnabled(false);
        cmdCancel()->SetCaption(T("Close"));
        cmdCancel()->SetEnabled(true);
      });
      return;
    }
    // Also sets the caption to "Busy...", which cmdNext_Click ignores.
    SetPageControls(false);
    std::string log;
    Variant copy = Variant::Nothing();
    const std::string location = ValueOr([&] { return txtLocation()->Text(); }, std::string());
    // Fills log with the text shown below and copy with the new root folder.
    const bool made = WizardNewPublicSet(stores_).CreateFolderSetFromPST(path, location, log, copy);
    Try([&] { lblDetails2()->SetCaption(log); });
    if (made) {
      // The new root is only held here. Pressing "Done" makes it active in cmdCancel_Click, while
      // the close box leaves the old root in place.
      folder_ = copy;
      Try([&] {
        cmdCancel()->SetCaption(T("Done"));
        cmdCancel()->SetEnabled(true);
        cmdCancel()->SetFocus();
      });
      return;
    }
    Try([&] {
      cmdBack()->SetEnabled(true);
      cmdCancel()->SetCaption(T("Cancel"));
      cmdCancel()->SetEnabled(true);
      lblDetails2()->SetCaption(T(kSelectDetailsAgain));
      lblDetails2()->SetVisible(true);
    });
    // Frees the controls of page 2 while its row is still selected. The "Busy..." caption is put
    // back by cmdBack_Click, so without that call Next would go on ignoring presses.
    SetPageControls(true);
    cmdBack_Click();
    return;
  }
  // Reached when switching. With no folder held, nothing is set and the wizard simply closes.
  if (folder_.HoldsObject()) {
    if (vb::Like(ValueOr([&] { return services_.SetupAs(); }, std::string()), "Exch*") &&
        ValueOr([&] { return services_.CdoOnline(); }, false)) {
      // A folder chosen under Favorites stands for its public folder.
      Try([&] {
        const std::string id = services_.PublicFolderEntryId(folder_);
        // Without a public ID the folder chosen is kept, and likewise when the reopening below
        // fails or finds nothing.
        if (id.empty()) return;
        Variant online = Reopen(id, GetMember(folder_, "StoreID").ToString());
        if (online.HoldsObject()) folder_ = online;
      });
    }
    Try([&] { services_.SetQuorvelFolder(folder_); });
    // Comes before ClosePstFiles, so the holder knows which store the new root lives in when the
    // files are closed.
    if (pst_) pst_->KeepStoreOf(folder_);
    std::string id;
    // Runs for an online folder and also when the ID cannot be read; any other mark skips it.
    if (!Try([&] { id = GetMember(folder_, "EntryID").ToString(); }) || SelectIdMark(id) == '0')
      Try([&] { services_.SetOnlineRootFolder(); });
  }
  ClosePstFiles();
  Unload();
}

void frmSelectFolder::cmdBack_Click() {
  Try([&] {
    Page(0)->SetVisible(true);
    Page(1)->SetVisible(false);
    Page(2)->SetVisible(false);
    cmdNext()->SetCaption(T(kSelectNext));
    cmdBack()->SetEnabled(false);
    // The chosen row is still selected, so Next is usually available at once.
    cmdNext()->SetEnabled(lstOptions()->ListIndex() >= 0);
  });
  // A folder picked in the tree or as a location must not carry over into the other action, where
  // Finish or ShowPage would take it up.
  folder_ = Variant::Nothing();
}

void frmSelectFolder::cmdCancel_Click() {
  // "Done" appears only after a successful creation, so this button then confirms the new set
  // instead of dropping it. With any other caption it just closes.
  if (ValueOr([&] { return cmdCancel()->Caption(); }, std::string()) == T("Done") && folder_.HoldsObject()) {
    Try([&] { services_.SetQuorvelFolder(folder_); });
    if (pst_) pst_->KeepStoreOf(folder_);
  }
  ClosePstFiles();
  Unload();
}

void frmSelectFolder::ShowPage(int page) {
  Try([&] { SetMousePointer(kSelectHourglass); });
  Try([&] {
    // Next is off until the page's own check or a click in the tree turns it on.
    cmdBack()->SetEnabled(true);
    cmdNext()->SetCaption(T(kSelectNext));
    cmdNext()->SetEnabled(false);
  });
  Try([&] {
    auto first = Page(0);
    for (int n = 1; n <= 2; ++n) {
      auto frame = Page(n);
      frame->SetVisible(false);
      // Both pages take the place and size of page 0 at every call, since Design put them in the
      // corner.
      frame->Move(first->Left(), first->Top(), first->Width(), first->Height());
    }
    first->SetVisible(false);
    Page(page)->SetVisible(true);
  });
  if (page == 2) {
    Try([&] {
      std::string path = txtPSTfile()->Text();
      // A path already entered is kept. The file in the program folder is proposed only if it
      // exists.
      if (path.empty()) {
        const std::string proposed = (win::ProgramFolder() / "Quorvel.PST").string();
        if (win::FileSystem::FileExists(proposed)) txtPSTfile()->SetText(proposed);
      }
      path = txtPSTfile()->Text();
      // The path is trimmed for the test only; the box keeps the text as typed.
      const bool exists = !path.empty() && win::FileSystem::FileExists(vb::Trim(path));
      if (exists) cmdNext()->SetCaption(T(kSelectFinish));
      cmdNext()->SetEnabled(exists);
    });
    Try([&] {
      // The new set goes under the folder picked earlier, else under the top public folder: for a
      // base path "A\B" the box reads "A\B\Quorvel".
      Variant base = folder_.HoldsObject() ? folder_ : services_.TopPublicFolder();
      if (!base.HoldsObject()) return;
      const std::string path = services_.GetFolderPathByFolder(base);
      if (!path.empty()) txtLocation()->SetText(path + "\\Quorvel");
    });
  } else if (page == 1) {
    if (!pstFilesLoaded_) {
      // Done once per load and before the tree is filled, so that stores opened here are among the
      // folders FillFolders reads.
      PSTfiles("");
      Try([&] { fraPST()->SetVisible(false); });
      pstFilesLoaded_ = true;
    }
    Try([&] {
      auto tree = tvwFolders();
      tree->SetImageList(Variant(std::static_pointer_cast<Object>(Ctl<forms::ImageList>("imgFolders"))));
      FillFolders(*tree);
    });
    // FillFolders selects the first node by itself, which is not the user's choice, so Next is
    // turned off afterwards.
    Try([&] { cmdNext()->SetEnabled(false); });
  }
  Try([&] { SetMousePointer(0); });
}

void frmSelectFolder::ValidatePSTPage() {
  Try([&] {
    const std::string path = vb::Trim(txtPSTfile()->Text());
    // Both boxes must be filled and the file must exist. Blanks around the path are ignored, while
    // the location is only tested for being empty.
    cmdNext()->SetEnabled(!txtLocation()->Text().empty() && !path.empty() && win::FileSystem::FileExists(path));
  });
}

void frmSelectFolder::SetPageControls(bool enabled) {
  if (!enabled) Try([&] { cmdNext()->SetCaption(T(kSelectBusy)); });
  Try([&] {
    const long index = ValueOr([&] { return lstOptions()->ListIndex(); }, 1L);
    // Row 0 belongs to page 1; any other value, or an index that cannot be read, leads to page 2.
    auto page = Page(index == 0 ? 1 : 2);
    for (const auto& control : page->Descendants()) {
      const std::string name = vb::LCase(control->Name());
      // The details label is passed over, so its text, such as the creation log, does not turn
      // grey with the rest of the page.
      if (vb::Like(name, "lbldetails*") || vb::Like(name, "fradetails*")) continue;
      control->SetEnabled(enabled);
    }
  });
}

void frmSelectFolder::cmdBrowsePST_Click() {
  std::optional<std::string> chosen;
  Try([&] { chosen = services_.ChoosePstFile(win::ProgramFolder().string()); });
  if (chosen) Try([&] { txtPSTfile()->SetText(*chosen); });
  // Showing the page again repeats its file check, which sets the "Finish" caption. It runs after
  // a cancelled choice too, with the old path.
  ShowPage(2);
}

void frmSelectFolder::cmdChooseLocation_Click() {
  Variant picked = Variant::Nothing();
  Try([&] { picked = CallMember(NameSpace(), "PickFolder"); });
  if (!picked.HoldsObject()) return;
  Try([&] {
    // Only the parent changes and the root's name is kept: with "A\Mine" in the box and "P\Q"
    // picked, the box becomes "P\Q\Mine".
    const std::string name = SelectLastPart(txtLocation()->Text());
    txtLocation()->SetText(services_.GetFolderPathByFolder(picked) + "\\" + name);
  });
  // Held as the base for the location when page 2 is shown again; a successful creation replaces
  // it with the new root.
  folder_ = picked;
}

// ----- the folder tree --------------------------------------------------------------

void frmSelectFolder::FillFolders(forms::TreeView& tree) {
  Try([&] { tree.ClearNodes(); });
  Try([&] {
    Variant folders = GetMember(NameSpace(), "Folders");
    const long count = GetMember(folders, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      // Outlook counts from 1. Each top folder has its own Try, so a store that cannot be read
      // does not keep the others out of the tree.
      Try([&] {
        Variant folder = CallMember(folders, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
        auto node = tree.AddNode(Variant(), forms::TreeView::Last, GetMember(folder, "EntryID").ToString(),
                                 GetMember(folder, "Name").ToString(), Variant::Long(1), Variant::Long(2));
        node->SetTag(GetMember(folder, "StoreID").ToString());
        // FillFolder looks for this placeholder directly behind its parent and adds nothing
        // without it, so it has to be in place before the call.
        tree.AddNode(Variant(std::static_pointer_cast<Object>(node)), forms::TreeView::Child, "", kDummyNode,
                     Variant::Long(1), Variant::Long(2));
        FillFolder(tree, node, folder);
      });
    }
  });
  Try([&] {
    if (tree.NodeCount() > 0) tree.SetSelectedItem(tree.NodeAt(Variant::Long(1)));
  });
}

void frmSelectFolder::FillFolder(forms::TreeView& tree, const std::shared_ptr<forms::Node>& parent,
                                 const Variant& folder) {
  Try([&] {
    if (!parent || SelectSubfolderCount(folder) <= 0) return;
    // Relies on a placeholder being added straight after its parent: for a parent at index 4 it is
    // at 5. Once it is gone, the node at 5 has another text, so a second expansion adds nothing
    // twice.
    auto placeholder = tree.NodeAt(Variant::Long(static_cast<std::int32_t>(parent->Index() + 1)));
    if (!placeholder || placeholder->Text() != kDummyNode) return;
    tree.RemoveNode(Variant::Long(static_cast<std::int32_t>(placeholder->Index())));
    Variant folders = GetMember(folder, "Folders");
    const long count = GetMember(folders, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      Try([&] {
        // Subfolders go in one level at a time; deeper levels are read when their node is
        // expanded.
        Variant sub = CallMember(folders, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
        auto node = tree.AddNode(Variant(std::static_pointer_cast<Object>(parent)), forms::TreeView::Child,
                                 GetMember(sub, "EntryID").ToString(), GetMember(sub, "Name").ToString(),
                                 Variant::Long(1), Variant::Long(2));
        node->SetTag(GetMember(sub, "StoreID").ToString());
        // The first subfolder must really open, not just be counted, before the node gets a
        // placeholder and with it something to expand.
        const bool deeper = Holds([&] {
          Variant subs = GetMember(sub, "Folders");
          return GetMember(subs, "Count").ToLong() > 0 && CallMember(subs, "Item", {Variant::Long(1)}).HoldsObject();
        });
        if (deeper)
          tree.AddNode(Variant(std::static_pointer_cast<Object>(node)), forms::TreeView::Child, "", kDummyNode,
                       Variant::Long(1), Variant::Long(2));
      });
    }
  });
}

void frmSelectFolder::tvwFolders_Expand(const std::shared_ptr<forms::Node>& node) {
  // Opening a branch is not a choice, so Next waits for a click on a node; folder_ is not changed
  // here.
  Try([&] { cmdNext()->SetEnabled(false); });
  if (!node) return;
  Variant folder = Variant::Nothing();
  // If the folder cannot be reopened the placeholder stays, and a later expansion tries again.
  if (Try([&] { folder = Reopen(node->Key(), node->Tag()); }) && folder.HoldsObject())
    Try([&] { FillFolder(*tvwFolders(), node, folder); });
}

void frmSelectFolder::tvwFolders_Collapse() { Try([&] { cmdNext()->SetEnabled(false); }); }

void frmSelectFolder::Refuse() {
  // Forgets an earlier choice as well, so Finish cannot use a folder that is no longer the one
  // clicked.
  folder_ = Variant::Nothing();
  Try([&] {
    cmdNext()->SetCaption(T(kSelectNext));
    cmdNext()->SetEnabled(false);
  });
}

void frmSelectFolder::tvwFolders_NodeClick(const std::shared_ptr<forms::Node>& node) {
  if (!node) return;
  Variant folder = Variant::Nothing();
  Try([&] { folder = Reopen(node->Key(), node->Tag()); });
  // A check that fails counts as a refusal, the same as a folder that is no valid root.
  if (!folder.HoldsObject() || !ValueOr([&] { return services_.ValidQuorvelRootFolder(folder); }, false)) {
    Refuse();
    return;
  }
  Variant candidate = Variant::Nothing();
  if (ValueOr([&] { return services_.IsPublicStore(folder); }, false)) {
    const std::string id = ValueOr([&] { return GetMember(folder, "EntryID").ToString(); }, std::string());
    // While the session is online, a cached copy is turned down rather than replaced by its online
    // folder.
    if (ValueOr([&] { return services_.CdoOnline(); }, false) && SelectIdMark(id) == '8') {
      Refuse();
      return;
    }
    // A public folder is taken as it is when it has subfolders or when its key carries the online
    // mark; only the rest need the search below.
    if (SelectSubfolderCount(folder) != 0 || SelectIdMark(node->Key()) == '0') {
      candidate = folder;
    } else {
      // A public folder without subfolders stands for the public folder whose
      // ID it carries (or that ID's sibling form).
      const std::string stands = ValueOr([&] { return services_.PublicFolderEntryId(folder); }, std::string());
      // Tries the ID as given, then with its last three characters replaced by "100": "ABC0F1"
      // becomes "ABC100". A folder found counts only if it has subfolders, and an ID shorter than
      // three characters ends the search.
      for (int attempt = 0; attempt < 2 && !candidate.HoldsObject() && !stands.empty(); ++attempt) {
        std::string tryId = stands;
        if (attempt == 1) {
          if (tryId.size() < 3) break;
          tryId = tryId.substr(0, tryId.size() - 3) + "100";
        }
        Try([&] {
          Variant other = Reopen(tryId, node->Tag());
          if (other.HoldsObject() && SelectSubfolderCount(other) > 0) candidate = other;
        });
      }
      if (!candidate.HoldsObject()) return;  // nothing changes
    }
  } else {
    // Outside the public store the folder clicked is itself the root.
    candidate = folder;
  }
  folder_ = candidate;
  Variant root = Variant::Nothing();
  Try([&] { root = services_.QuorvelFolder(); });
  if (root.HoldsObject() && ValueOr([&] { return services_.IsSameFolderOrItem(candidate, root); }, false)) {
    // Choosing the active root again would change nothing, so the choice is dropped and Next goes
    // off before the message appears.
    folder_ = Variant::Nothing();
    Try([&] {
      cmdNext()->SetCaption(T(kSelectNext));
      cmdNext()->SetEnabled(false);
    });
    runtime::ShowMessage(stores_.boxes,
                         T("This set of Quorvel folders is already the active set of folders. Please select another "
                           "root folder if you want to activate a different set of folders."),
                         win::mb::Information);
    return;
  }
  Try([&] {
    // From here a press of this button runs Finish, which makes folder_ the active root.
    cmdNext()->SetCaption(T(kSelectFinish));
    cmdNext()->SetEnabled(true);
  });
}

void SetupWizardDialog::ShowModal() { form_->Show(true); }

}  // namespace qv::dialogs
