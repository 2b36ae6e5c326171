/*
 * Builds and drives the table dialog: Design creates the controls and wires their events, OnLoad
 * empties the lists, and OnActivate reads a database handed in. LoadTables does the main work: it
 * opens the file, maps its tables to folder aliases and fills the check-box list. Each tick then
 * comes back through UpdateButtons and Status, which work out the buttons from the list. Only
 * cmdOK_Click turns ticks into tables_, which the caller reads after the form is gone from the
 * screen. Most control calls sit in a Try of their own, so one that fails does not stop the steps
 * after it.
 */
#include "addin/dialogs/frm_import_tables.h"

#include <filesystem>

#include "platform/ado/catalog.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::dialogs {

namespace {

constexpr int kImportHourglass = 11;
constexpr int kImportDefaultPointer = 0;

// A run-time text inside the box's braces: the braces of the text itself
// must not end the placeholder early.
std::string ImportBraced(std::string text) {
  // Braces become round brackets before the outer pair is added: "bad {x}" comes back as "{bad
  // (x)}".
  for (char& c : text) {
    if (c == '{') c = '(';
    if (c == '}') c = ')';
  }
  return "{" + text + "}";
}

// The last part of a path, "\" and "/" both separating.
std::string ImportFileName(const std::string& path) {
  // "C:\data/set.mdb" gives "set.mdb"; a path that ends in a separator gives an empty name.
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

std::string ImportTablesConnectionString(const std::string& path) {
  // Whatever is not recognised as SQLite goes to Jet, so it is left to Open to refuse a file that
  // is no database at all.
  const std::string provider = ado::IsSqliteFile(path) ? "SQLite" : "Microsoft.Jet.OLEDB.4.0";
  // Only read: the dialog lists a catalogue and never writes.
  return "Provider=" + provider + ";Data Source=" + ado::QuoteConnectionValue(path) +
         ";Persist Security Info=False;Mode=Read";
}

frmImportTables::frmImportTables(runtime::Translator& translator, runtime::MessageBoxes& boxes,
                                 ImportTablesServices& services)
    : WindowForm("frmImportTables"), translator_(translator), boxes_(boxes), services_(services) {}

void frmImportTables::Design() {
  wiring_.clear();
  SetCaption("frmImportTables");
  SetClientSize(6600, 3300);
  auto selectAll = Add<forms::CommandButton>("cmdSelectAll");
  selectAll->Move(5040, 240, 1455, 495);
  selectAll->SetCaption("&Select All");
  selectAll->SetEnabled(false);
  auto clearAll = Add<forms::CommandButton>("cmdClearAll");
  clearAll->Move(5040, 840, 1455, 495);
  clearAll->SetCaption("&Clear All");
  clearAll->SetEnabled(false);
  auto browse = Add<forms::CommandButton>("cmdBrowse");
  browse->Move(5040, 1440, 1455, 495);
  browse->SetCaption("Select &MDB");
  auto ok = Add<forms::CommandButton>("cmdOK");
  ok->Move(5040, 2160, 1455, 495);
  ok->SetCaption("&OK");
  ok->SetEnabled(false);
  auto cancel = Add<forms::CommandButton>("cmdCancel");
  cancel->Move(5040, 2760, 1455, 495);
  cancel->SetCaption("C&ancel");
  // Enter as well as Esc leads to Cancel, so a stray key does not start an import.
  cancel->SetDefault(true);
  cancel->SetCancel(true);
  auto frame = Add<forms::Frame>("Frame1");
  frame->Move(120, 120, 4815, 3135);
  frame->SetCaption("Import Tables");
  auto tables = frame->Add<forms::ListBox>("lstTables");
  tables->Move(120, 240, 4575, 2760);
  tables->SetStyle(1);

  wiring_.push_back(ok->Events().On("Click", [this](Args&) { cmdOK_Click(); }));
  wiring_.push_back(cancel->Events().On("Click", [this](Args&) { cmdCancel_Click(); }));
  wiring_.push_back(browse->Events().On("Click", [this](Args&) { cmdBrowse_Click(); }));
  wiring_.push_back(selectAll->Events().On("Click", [this](Args&) { TickAll(true); }));
  wiring_.push_back(clearAll->Events().On("Click", [this](Args&) { TickAll(false); }));
  // UpdateButtons reads the list's present state each time, so being reached by both events for
  // one tick does no harm.
  wiring_.push_back(tables->Events().On("ItemCheck", [this](Args&) { UpdateButtons(); }));
  wiring_.push_back(tables->Events().On("Click", [this](Args&) { UpdateButtons(); }));
}

void frmImportTables::OnLoad() {
  Try([&] { SetCaption(T("Import Access Data")); });
  // Drops aliases set before the load. database_ is left alone, because OnActivate still has to
  // read it.
  SetTables({});
  Try([&] {
    cmdClearAll()->SetEnabled(false);
    cmdSelectAll()->SetEnabled(false);
  });
  Try([&] {
    cmdBrowse()->SetCaption(T("Select MDB"));
    cmdCancel()->SetCaption(T("Cancel"));
    cmdClearAll()->SetCaption(T("Clear All"));
    cmdSelectAll()->SetCaption(T("Select All"));
    cmdOK()->SetCaption(T("OK"));
    Frame1()->SetCaption(T("Import Tables"));
  });
}

void frmImportTables::OnActivate() {
  // A database the caller handed in is read once, at the first showing.
  if (Tag().empty() && !database_.empty()) LoadTables(database_);
  // Set even when there was no database to read: one handed over later is then not listed by a new
  // activation, and LoadTables has to be called for it.
  SetTag(kImportTablesLoadedTag);
}

void frmImportTables::SetTables(const std::vector<std::string>& tables) {
  tables_.clear();
  for (const std::string& t : tables) {
    // A second entry of the same text is refused, as a collection's key is.
    bool seen = false;
    // Compared without regard to case, and the first spelling stays: "Mail", "MAIL", "Notes"
    // become "Mail", "Notes".
    for (const std::string& kept : tables_) seen = seen || vb::LCase(kept) == vb::LCase(t);
    if (!seen) tables_.push_back(t);
  }
  Try([&] {
    auto list = lstTables();
    list->Clear();
    for (const std::string& t : tables_) list->AddItem(Variant(t));
    if (list->ListCount() > 0) list->SetListIndex(0);
  });
}

void frmImportTables::LoadTables(const std::string& given) {
  // Its own copy: the path given may be Database itself, cleared below.
  const std::string path = given;
  Try([&] { SetMousePointer(kImportHourglass); });
  // Emptied before the open and set again near the end, so Database() does not name a file that
  // could not be opened.
  database_.clear();
  auto connection = ado::Connection::Create();
  AutomationError failure(0, "", "");
  if (!Try([&] { connection->Open(ImportTablesConnectionString(path)); }, &failure) ||
      connection->State() != ado::adStateOpen) {
    // The file is outside input: say what is wrong with it, here where the
    // person can pick another.
    Try([&] {
      runtime::ShowMessage(boxes_, "The database cannot be opened: " + ImportBraced(failure.Description()),
                           win::mb::OKOnly);
    });
    // The list is cleared only after a successful open, so OK is worked out here from the rows
    // still on show.
    Status();
    Try([&] { SetMousePointer(kImportDefaultPointer); });
    return;
  }
  Try([&] { Frame1()->SetCaption(ImportFileName(connection->DataSource())); });
  Try([&] {
    auto catalog = ado::Catalog::Create();
    catalog->SetActiveConnection(Variant(ObjectPtr(connection)));
    auto tables = catalog->GetTables();
    auto list = lstTables();
    list->Clear();
    for (const Variant& entry : tables->Enumerate()) {
      // Each table has its own Try, so one that cannot be read is skipped and the rest are still
      // listed. The return below leaves this function alone and so acts as a continue.
      Try([&] {
        auto table = std::dynamic_pointer_cast<ado::Table>(entry.AsObject());
        // The engine's own tables (Access's too) hold nothing of a folder.
        const std::string type = table ? vb::UCase(table->Type()) : std::string();
        if (!table || type == "SYSTEM TABLE" || type == "ACCESS TABLE") return;
        const std::optional<std::string> alias = services_.FolderAliasOfTable(table->Name());
        // Tables without a folder get no row. Two tables with the same alias give two rows, and
        // cmdOK_Click drops the repeat.
        if (alias) list->AddItem(Variant(*alias));
      });
    }
  });
  Try([&] {
    cmdSelectAll()->SetEnabled(true);
    cmdClearAll()->SetEnabled(false);
    cmdOK()->SetEnabled(false);
  });
  // Closed only after the loop, since the catalogue reads its tables through this connection; the
  // rows themselves hold plain text.
  Try([&] { connection->Close(); });
  database_ = path;
  Status();
  Try([&] { SetMousePointer(kImportDefaultPointer); });
}

void frmImportTables::Status() {
  Try([&] {
    cmdOK()->SetEnabled(lstTables()->SelCount() > 0);
  });
}

void frmImportTables::UpdateButtons() {
  Try([&] {
    auto list = lstTables();
    const long ticked = list->SelCount();
    // With five rows, no tick leaves only Select All on, two ticks leave both on, and five leave
    // only Clear All.
    cmdClearAll()->SetEnabled(ticked > 0);
    cmdSelectAll()->SetEnabled(ticked < list->ListCount());
  });
  Status();
}

void frmImportTables::TickAll(bool ticked) {
  Try([&] {
    lstTables()->SetAllSelected(ticked);
  });
  Try([&] {
    cmdClearAll()->SetEnabled(ticked);
    cmdSelectAll()->SetEnabled(!ticked);
  });
  // OK follows the ticks at once: a list whose ticks set from code raise no
  // click would otherwise keep OK as it was.
  Status();
}

void frmImportTables::cmdOK_Click() {
  // Gathered outside the Try, so rows read before a failure are kept.
  std::vector<std::string> chosen;
  Try([&] {
    auto list = lstTables();
    for (long i = 0; i < list->ListCount(); ++i) {
      if (list->Selected(i)) chosen.push_back(list->List(i).ToString());
    }
  });
  // Repeats are dropped as in SetTables, but without calling it, as that would also refill the
  // list and lose the ticks.
  tables_.clear();
  for (const std::string& t : chosen) {
    bool seen = false;
    for (const std::string& kept : tables_) seen = seen || vb::LCase(kept) == vb::LCase(t);
    if (!seen) tables_.push_back(t);
  }
  Hide();
}

void frmImportTables::cmdCancel_Click() {
  tables_.clear();
  Unload();
}

void frmImportTables::cmdBrowse_Click() {
  std::string folder = ValueOr([&] { return services_.ImportFolder(); }, std::string());
  std::optional<std::string> chosen;
  // A failed file dialog, a Cancel and an empty name all leave the list and Database() as they
  // were.
  if (!Try([&] { chosen = services_.ChooseDatabase(folder); }) || !chosen || chosen->empty()) return;
  // Remembered before the file is read, so the next search starts there even if this file does not
  // open: "C:\data\set.mdb" stores "C:\data".
  Try([&] { services_.SetImportFolder(std::filesystem::path(*chosen).parent_path().string()); });
  LoadTables(*chosen);
}

}  // namespace qv::dialogs
