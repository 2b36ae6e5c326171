#include "addin/dialogs/frm_save_attachments.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::dialogs {

frmSaveAttachments::frmSaveAttachments(runtime::Translator& translator, modFileSystem::FolderPicker& picker)
    : WindowForm("frmSaveAttachments"), translator_(translator), picker_(picker) {}

void frmSaveAttachments::Design() {
  wiring_.clear();
  SetCaption("frmSaveAttachments");
  SetWidth(6300);
  SetHeight(5100);
  auto files = Add<forms::ListBox>("lstFiles");
  files->Move(120, 120, 4575, 2655);
  files->SetStyle(1);
  auto selectAll = Add<forms::CommandButton>("cmdSelectAll");
  selectAll->Move(4815, 120, 1335, 375);
  auto clearAll = Add<forms::CommandButton>("cmdClearAll");
  clearAll->Move(4815, 555, 1335, 375);
  Add<forms::Label>("lblSaveAs")->Move(120, 2880, 1800, 255);
  auto location = Add<forms::TextBox>("txtLocation");
  location->Move(120, 3135, 4575, 315);
  auto browse = Add<forms::CommandButton>("cmdBrowse");
  browse->Move(4815, 3105, 1335, 375);
  auto remove = Add<forms::CheckBox>("chkRemoveAttachments");
  remove->Move(120, 3540, 3000, 255);
  remove->SetVisible(false);
  auto asDocument = Add<forms::CheckBox>("chkSaveAsDocument");
  asDocument->Move(120, 3540, 3000, 255);
  asDocument->SetVisible(false);
  auto shortcut = Add<forms::CheckBox>("chkReplaceWithShortcut");
  shortcut->Move(120, 3540, 3500, 255);
  shortcut->SetCaption("Replace Attachments with Shortcuts?");
  auto open = Add<forms::CheckBox>("chkOpenDocuments");
  open->Move(120, 3840, 3500, 255);
  open->SetCaption("Open Document Items?");
  auto ok = Add<forms::CommandButton>("cmdOK");
  ok->Move(3615, 4215, 1215, 375);
  auto cancel = Add<forms::CommandButton>("cmdCancel");
  cancel->Move(4935, 4215, 1215, 375);

  wiring_.push_back(ok->Events().On("Click", [this](Args&) { cmdOK_Click(); }));
  wiring_.push_back(cancel->Events().On("Click", [this](Args&) { cmdCancel_Click(); }));
  wiring_.push_back(browse->Events().On("Click", [this](Args&) { cmdBrowse_Click(); }));
  wiring_.push_back(selectAll->Events().On("Click", [this](Args&) { SelectAll(true); }));
  wiring_.push_back(clearAll->Events().On("Click", [this](Args&) { SelectAll(false); }));
  wiring_.push_back(files->Events().On("ItemCheck", [this](Args&) { EnableSave(); }));
  wiring_.push_back(files->Events().On("Click", [this](Args&) { EnableSave(); }));
}

void frmSaveAttachments::OnLoad() {
  Try([&] {
    SetCaption(T("Save Attachments to Documents Folder"));
    cmdCancel()->SetCaption(T("C&ancel"));
    Ctl<forms::CommandButton>("cmdSelectAll")->SetCaption(T("&Select All"));
    Ctl<forms::CommandButton>("cmdClearAll")->SetCaption(T("&Clear All"));
    cmdOK()->SetCaption(T("&Save"));
    cmdBrowse()->SetCaption(T("Browse ..."));
    Ctl<forms::Label>("lblSaveAs")->SetCaption(T("Documents Folder:"));
  });
  Try([&] {
    cmdBrowse()->SetVisible(true);
    cmdBrowse()->SetEnabled(true);
  });
  SetTag("");
  Try([&] {
    // As laid out: the documents are opened, nothing else is asked.
    chkOpenDocuments()->SetValue(Variant(true));
    chkOpenDocuments()->SetEnabled(false);
    if (saveType_ == "QV") {
      txtLocation()->SetText(documentsName_);
      chkSaveAsDocument()->SetEnabled(true);
    } else if (saveType_ == "SP") {
      cmdBrowse()->SetEnabled(false);
      chkRemoveAttachments()->SetEnabled(true);
      chkRemoveAttachments()->SetValue(Variant(true));
      chkReplaceWithShortcut()->SetValue(Variant(true));
      chkReplaceWithShortcut()->SetEnabled(true);
      chkSaveAsDocument()->SetEnabled(false);
    } else {
      chkRemoveAttachments()->SetEnabled(true);
      chkReplaceWithShortcut()->SetEnabled(true);
      chkSaveAsDocument()->SetEnabled(false);
    }
  });
  Try([&] { cmdOK()->SetEnabled(false); });
}

void frmSaveAttachments::SelectAll(bool selected) {
  Try([&] {
    auto list = lstFiles();
    for (long i = 0; i < list->ListCount(); ++i) list->SetSelected(i, selected);
  });
  EnableSave();
}

void frmSaveAttachments::EnableSave() {
  Try([&] {
    auto list = lstFiles();
    bool any = false;
    for (long i = 0; i < list->ListCount(); ++i) any = any || list->Selected(i);
    cmdOK()->SetEnabled(any);
  });
}

void frmSaveAttachments::cmdOK_Click() {
  std::string tag;
  Try([&] {
    auto list = lstFiles();
    for (long i = 0; i < list->ListCount(); ++i) {
      if (list->Selected(i)) tag += list->List(i).ToString() + ";";
    }
  });
  SetTag(tag);
  Hide();
}

void frmSaveAttachments::cmdCancel_Click() {
  SetTag("");
  Hide();
}

void frmSaveAttachments::cmdBrowse_Click() {
  // A web location is opened by the browser, which this platform does not
  // start; a folder is picked.
  if (saveType_ == "SP") return;
  const std::string start = ValueOr([&] { return txtLocation()->Text(); }, std::string());
  const std::string chosen = ValueOr(
      [&] { return picker_.BrowseForFolder(Variant(ObjectPtr(shared_from_this())), T("Select A Directory"), start); },
      std::string());
  if (!chosen.empty()) Try([&] { txtLocation()->SetText(chosen); });
}

}  // namespace qv::dialogs
