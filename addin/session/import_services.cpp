/*
 * Carries out what a database import and its table dialog ask of the session: word forms, folder
 * lookups, a probe of a folder's form, file and table choice, and the status window. Lookups go to
 * the folder model's directory and report a missing folder as Nothing or nullopt. The status
 * window methods share barShown_ and the status module's cancel flag, and EndStatusWindow resets
 * both, so it has to close a run that showed the window.
 */
#include "addin/session/import_services.h"

#include <filesystem>

#include "addin/dialogs/common_dialog_object.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/word_forms.h"
#include "addin/shell/user_settings.h"
#include "addin/sync/access_import_database.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/environment.h"

namespace qv::session {

namespace {

// The file dialog's flags: the file must exist, the path too, no
// read-only box.
constexpr std::int32_t kImportDialogFlags = 0x1000 | 0x800 | 0x4;

}  // namespace

std::string SessionImportServices::Singular(const std::string& text) {
  return modQVL::Singular(p_.tracer, p_.boxes, text);
}

std::string SessionImportServices::Plural(const std::string& text) { return modQVL::Plural(p_.tracer, text); }

std::string SessionImportServices::ProgramFolder() { return win::ProgramFolder().string(); }

bool SessionImportServices::FileExists(const std::string& path) {
  std::error_code ec;
  // With the error code overload a path that cannot be examined gives false instead of an
  // exception; a directory gives false as well.
  return std::filesystem::is_regular_file(path, ec);
}

// The database path goes in and out: it fills the dialog first, then takes whatever path the
// dialog ended with, even when no table was chosen. Both results are read before the form is
// unloaded.
std::vector<std::string> SessionImportServices::ChooseTables(std::string& database) {
  auto form = forms_.Make();
  form->SetDatabase(database);
  form->Show(true);
  database = form->Database();
  std::vector<std::string> chosen = form->Tables();
  // A failed unload must not lose the choice already read.
  Try([&] { form->Unload(); });
  return chosen;
}

std::unique_ptr<sync::ImportDatabase> SessionImportServices::OpenDatabase(const std::string& path) {
  return sync::OpenImportDatabase(path);
}

Variant SessionImportServices::FolderClass(const std::string& alias) {
  folders::FolderClassPtr found = p_.model.Directory().GetFolderClassByAlias(alias);
  return found ? Variant(ObjectPtr(found)) : Variant::Nothing();
}

std::vector<std::string> SessionImportServices::FolderAliases() {
  std::vector<std::string> aliases;
  folders::colFolders& set = p_.model.Folders();
  for (std::int32_t i = 1; i <= set.Count(); ++i) {
    // An empty entry is skipped, so the list can be shorter than Count.
    if (folders::FolderClassPtr c = set.Item(i)) aliases.push_back(c->FolderAlias());
  }
  return aliases;
}

Variant SessionImportServices::FolderByAlias(const std::string& alias) {
  return p_.model.Directory().GetFolderByAlias(alias);
}

// Entry i of probe.has answers names[i], so each name must add exactly one entry, found or not. An
// error in adding the item or reading its class leaves the method, while an error on a single name
// only counts as not found.
sync::AccessImportNeighbours::FormProbe SessionImportServices::ProbeForm(const Variant& folder,
                                                                        const std::vector<std::string>& names) {
  FormProbe probe;
  // A new item of the folder's default form, only to see its fields: never
  // saved, let go at the end.
  const Variant item = CallMember(GetMember(folder, "Items"), "Add");
  probe.messageClass = GetMember(item, "MessageClass").ToString();
  const Variant properties = GetMember(item, "UserProperties");
  for (const std::string& name : names) {
    Variant found = Variant::Nothing();
    Try([&] { found = CallMember(properties, "Find", {Variant(name)}); });
    bool has = found.HoldsObject();
    // Find knows user-defined fields only. A built-in one such as Subject gives Nothing there but
    // can be read as a member of the item, so it still counts as present; a name that fails both
    // ways gives false.
    if (!has) has = Try([&] { GetMember(item, name); });
    probe.has.push_back(has);
  }
  return probe;
}

std::int32_t SessionImportServices::Box(const std::string& text, std::int32_t style) {
  return runtime::ShowMessage(p_.boxes, text, style);
}

void SessionImportServices::ShowStatusWindow(const std::string& caption) {
  p_.status.SetCaption(caption);
  dialogs::StatusCancelService(p_.statusModule).ShowCancel();
  DoEvents();
  p_.status.ShowModeless();
}

void SessionImportServices::ShowProgressBar() {
  p_.status.ShowModeless();
  Try([&] { p_.statusModule.Window()->ShowStatusBar(0); });
  // Set even if showing the bar failed, so that EndStatusWindow still tries to hide it.
  barShown_ = true;
}

void SessionImportServices::EndStatusWindow() {
  // The window is touched only while it is loaded, and the bar is hidden before the unload.
  if (p_.statusModule.bStatusFormLoaded) {
    if (barShown_) Try([&] { p_.statusModule.Window()->HideStatusBar(); });
    p_.status.Unload();
  }
  barShown_ = false;
  // Cleared whether or not a window was loaded; otherwise a cancelled import would leave the next
  // one cancelled from the start.
  p_.statusModule.bCancelProcess = false;
}

void SessionImportServices::DoEvents() { modQVL::DoEvents(p_.tracer); }

std::optional<std::string> SessionImportServices::FolderAliasOfTable(const std::string& table) {
  folders::FolderClassPtr found = p_.model.Directory().GetFolderClassByAlias(table);
  if (!found) return std::nullopt;
  // The text returned is the alias the folder class holds, not the table name passed in.
  return found->FolderAlias();
}

std::optional<std::string> SessionImportServices::ChooseDatabase(const std::string& folder) {
  return dialogs::ChooseFileToOpen(
      p_.dialogHooks, {"Select Database File", kImportDialogFlags, folder,
                       "Access Database (*.MDB)|*.MDB|SQLite Database (*.sqlite;*.db)|*.sqlite;*.db"});
}

std::string SessionImportServices::ImportFolder() {
  const std::string kept = shell::ReadSetting(shell::kStartupSection, shell::setting::kImportMDBFolder);
  // An empty setting counts as none, and the program's folder is offered.
  return kept.empty() ? ProgramFolder() : kept;
}

void SessionImportServices::SetImportFolder(const std::string& folder) {
  shell::WriteSetting(shell::kStartupSection, shell::setting::kImportMDBFolder, folder);
}

}  // namespace qv::session
