/*
 * Declares one object that serves the import run, its progress display and its table dialog
 * together, so all three work on the same status window, cancel flag and message box. The import
 * gets its progress display from Progress(), which returns this same object, and the table forms
 * are built with it as their services.
 */
#pragma once
// What the import of a database (sync::AccessImport) and its table dialog
// reach of the session: the folder model, the words' forms, the product's
// box, the translation, the status window with its Cancel button and bar,
// the user's settings and the file dialog.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/dialogs/dialog_hook.h"
#include "addin/dialogs/frm_import_tables.h"
#include "addin/dialogs/frm_status.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/sync/access_import.h"

namespace qv::session {

// Holds references only, and the service keeps a copy of them, so each part named here must
// outlive the service.
struct ImportParts {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  dialogs::StatusModuleState& statusModule;
  folders::FolderModel& model;
  dialogs::DialogHookModule& dialogHooks;
};

class SessionImportServices : public sync::AccessImportNeighbours,
                              public sync::ImportProgress,
                              public dialogs::ImportTablesServices {
 public:
  // forms_ receives *this while the object is still being built. The base classes are ready by
  // then but barShown_ is not, so the forms must not call back during their construction.
  explicit SessionImportServices(const ImportParts& parts) : p_(parts), forms_(parts.translator, parts.boxes, *this) {}
  // Not copyable: the forms were built to serve this very object, and a copy's forms would still
  // refer to the first one.
  SessionImportServices(const SessionImportServices&) = delete;
  SessionImportServices& operator=(const SessionImportServices&) = delete;

  // The last table dialog shown (the tests press its buttons).
  dialogs::ImportTablesForms& Forms() { return forms_; }

  // sync::AccessImportNeighbours
  modQVL::ExecutionLog& Tracer() override { return p_.tracer; }
  std::string Singular(const std::string& text) override;
  std::string Plural(const std::string& text) override;
  std::string ProgramFolder() override;
  bool FileExists(const std::string& path) override;
  std::vector<std::string> ChooseTables(std::string& database) override;
  std::unique_ptr<sync::ImportDatabase> OpenDatabase(const std::string& path) override;
  Variant FolderClass(const std::string& alias) override;
  std::vector<std::string> FolderAliases() override;
  Variant FolderByAlias(const std::string& alias) override;
  FormProbe ProbeForm(const Variant& folder, const std::vector<std::string>& names) override;
  std::string Translate(const std::string& text) override { return p_.translator.Translate(text); }
  std::int32_t Box(const std::string& text, std::int32_t style) override;
  sync::ImportProgress& Progress() override { return *this; }
  void ShowStatusWindow(const std::string& caption) override;
  // Hides the window and no more: the bar's note and the cancel flag stay as they are until
  // EndStatusWindow.
  void HideStatusWindow() override { p_.status.Hide(); }
  void ShowProgressBar() override;
  void EndStatusWindow() override;

  // sync::ImportProgress
  void SetStatus(const std::string& text) override { p_.status.SetStatusLine(p_.translator.Translate(text)); }
  // On Windows long and int are both 32 bits wide, so the casts lose nothing.
  void SetProgress(long value, long max) override {
    p_.status.SetProgress(static_cast<int>(value), static_cast<int>(max));
  }
  void DoEvents() override;
  // Reading does not clear the flag, so repeated polls do not use up a cancel; EndStatusWindow
  // resets it.
  bool CancelRequested() override { return p_.statusModule.bCancelProcess; }
  std::int32_t ShowMessage(const std::string& text, std::int32_t style) override { return Box(text, style); }

  // dialogs::ImportTablesServices
  std::optional<std::string> FolderAliasOfTable(const std::string& table) override;
  std::optional<std::string> ChooseDatabase(const std::string& folder) override;
  std::string ImportFolder() override;
  void SetImportFolder(const std::string& folder) override;

 private:
  ImportParts p_;
  dialogs::ImportTablesForms forms_;
  // Set by ShowProgressBar and cleared by EndStatusWindow, which hides the bar only when this is
  // set.
  bool barShown_ = false;
};

}  // namespace qv::session
