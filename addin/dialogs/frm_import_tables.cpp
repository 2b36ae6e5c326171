#include "addin/dialogs/frm_import_tables.h"

#include <filesystem>

#include "platform/automation/try.h"

namespace qv::dialogs {

frmImportTables::frmImportTables(runtime::Translator& translator, ImportTablesServices& services)
    : WindowForm("frmImportTables"), translator_(translator), services_(services) {}

void frmImportTables::Design() {
  wiring_.clear();
  SetCaption("frmImportTables");
  SetWidth(6300);
  SetHeight(5100);
  Add<forms::Label>("lblDatabase")->Move(120, 120, 4575, 255);
  auto database = Add<forms::TextBox>("txtDatabase");
  database->Move(120, 375, 4575, 315);
  database->SetLocked(true);
  auto browse = Add<forms::CommandButton>("cmdBrowse");
  browse->Move(4815, 345, 1335, 375);
  Add<forms::Label>("lblTables")->Move(120, 810, 4575, 255);
  auto tables = Add<forms::ListBox>("lstTables");
  tables->Move(120, 1065, 4575, 2835);
  tables->SetStyle(1);
  auto message = Add<forms::Label>("lblMessage");
  message->Move(120, 3960, 6030, 495);
  auto ok = Add<forms::CommandButton>("cmdOK");
  ok->Move(3615, 4575, 1215, 375);
  auto cancel = Add<forms::CommandButton>("cmdCancel");
  cancel->Move(4935, 4575, 1215, 375);

  wiring_.push_back(ok->Events().On("Click", [this](Args&) { cmdOK_Click(); }));
  wiring_.push_back(cancel->Events().On("Click", [this](Args&) { cmdCancel_Click(); }));
  wiring_.push_back(browse->Events().On("Click", [this](Args&) { cmdBrowse_Click(); }));
  wiring_.push_back(tables->Events().On("ItemCheck", [this](Args&) { EnableOK(); }));
  wiring_.push_back(tables->Events().On("Click", [this](Args&) { EnableOK(); }));
}

void frmImportTables::OnLoad() {
  Try([&] {
    SetCaption(T("Import Access Data"));
    Ctl<forms::Label>("lblDatabase")->SetCaption(T("Database:"));
    Ctl<forms::Label>("lblTables")->SetCaption(T("Tables to import:"));
    cmdBrowse()->SetCaption(T("Browse ..."));
    cmdOK()->SetCaption(T("OK"));
    cmdCancel()->SetCaption(T("Cancel"));
  });
  tables_.clear();
  FillTables();
}

void frmImportTables::SetDatabase(const std::string& path) {
  database_ = path;
  if (Loaded()) FillTables();
}

void frmImportTables::FillTables() {
  Try([&] {
    txtDatabase()->SetText(database_);
    lblMessage()->SetCaption("");
    lstTables()->Clear();
  });
  if (!database_.empty()) {
    std::vector<std::string> aliases;
    AutomationError failure(0, "", "");
    if (Try([&] { aliases = services_.ListTables(database_); }, &failure)) {
      Try([&] {
        for (const std::string& alias : aliases) lstTables()->AddItem(Variant(alias));
        if (aliases.empty()) lblMessage()->SetCaption(T("The database holds no table of a folder."));
      });
    } else {
      // The file is outside input: say what is wrong with it here, where
      // the person can pick another.
      std::string why = failure.Description();
      for (char& c : why) {
        if (c == '{') c = '(';
        if (c == '}') c = ')';
      }
      Try([&] { lblMessage()->SetCaption(T("The database cannot be read: {" + why + "}")); });
    }
  }
  EnableOK();
}

void frmImportTables::EnableOK() {
  Try([&] {
    auto list = lstTables();
    bool any = false;
    for (long i = 0; i < list->ListCount(); ++i) any = any || list->Selected(i);
    cmdOK()->SetEnabled(any);
  });
}

void frmImportTables::cmdOK_Click() {
  tables_.clear();
  Try([&] {
    auto list = lstTables();
    for (long i = 0; i < list->ListCount(); ++i) {
      if (list->Selected(i)) tables_.push_back(list->List(i).ToString());
    }
  });
  Hide();
}

void frmImportTables::cmdCancel_Click() {
  tables_.clear();
  Unload();
}

void frmImportTables::cmdBrowse_Click() {
  std::string folder = ValueOr([&] { return services_.ImportFolder(); }, std::string());
  std::optional<std::string> chosen;
  if (!Try([&] { chosen = services_.ChooseDatabase(folder); }) || !chosen || chosen->empty()) return;
  Try([&] { services_.SetImportFolder(std::filesystem::path(*chosen).parent_path().string()); });
  SetDatabase(*chosen);
}

}  // namespace qv::dialogs
