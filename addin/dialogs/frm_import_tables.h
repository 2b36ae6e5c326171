#pragma once
// The table dialog of a database import (frmImportTables, "Import Access
// Data"): "Select MDB" picks the database file, whose name the frame's
// caption shows; the check-box list offers each of its tables that has a
// folder in the set, under that folder's alias; Select All and Clear All
// tick and untick them. OK leaves the ticked aliases in Tables and hides
// the form; Cancel and the close box leave Tables empty.
//
// The file is opened read-only through the platform's ADO with its path
// quoted in the connection string, so a name holding ";" cannot add
// options of its own (and opens).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/window_form.h"

namespace qv::dialogs {

// What the dialog needs of the session.
class ImportTablesServices {
 public:
  virtual ~ImportTablesServices() = default;
  // The alias of the folder class a table of that name belongs to
  // (GetFolderClassByAlias with the name alone, both to match); none when
  // the set has no such class.
  virtual std::optional<std::string> FolderAliasOfTable(const std::string& table) = 0;
  // The file dialog (Access and SQLite databases) opened in `folder`: the
  // chosen file, none after Cancel.
  virtual std::optional<std::string> ChooseDatabase(const std::string& folder) = 0;
  // The folder the last chosen file was in (the user's setting
  // "ImportMDBFolder" of "Startup"), else the program folder; and its
  // change.
  virtual std::string ImportFolder() = 0;
  virtual void SetImportFolder(const std::string& folder) = 0;
};

// The connection string that opens a database file for the dialog: the
// provider its header names (SQLite, else Access's Jet) and the path as a
// quoted value.
std::string ImportTablesConnectionString(const std::string& path);

// The form's Tag once its first activation has listed a database handed in.
inline constexpr const char* kImportTablesLoadedTag = "Form Loaded";

class frmImportTables : public forms::WindowForm {
 public:
  frmImportTables(runtime::Translator& translator, runtime::MessageBoxes& boxes, ImportTablesServices& services);

  // The database whose tables the list shows: set by the caller before the
  // form is shown (listed at the first activation); empty while a file is
  // being read and after one that could not be opened.
  const std::string& Database() const { return database_; }
  void SetDatabase(const std::string& path) { database_ = path; }
  // After OK the aliases ticked, in the list's order; otherwise empty.
  // Setting it fills the list with them.
  const std::vector<std::string>& Tables() const { return tables_; }
  void SetTables(const std::vector<std::string>& tables);

  // Lists the tables of the file (what Select MDB does once a file is
  // chosen).
  void LoadTables(const std::string& path);

  std::shared_ptr<forms::Frame> Frame1() { return Ctl<forms::Frame>("Frame1"); }
  std::shared_ptr<forms::ListBox> lstTables() { return Ctl<forms::ListBox>("lstTables"); }
  std::shared_ptr<forms::CommandButton> cmdSelectAll() { return Ctl<forms::CommandButton>("cmdSelectAll"); }
  std::shared_ptr<forms::CommandButton> cmdClearAll() { return Ctl<forms::CommandButton>("cmdClearAll"); }
  std::shared_ptr<forms::CommandButton> cmdBrowse() { return Ctl<forms::CommandButton>("cmdBrowse"); }
  std::shared_ptr<forms::CommandButton> cmdOK() { return Ctl<forms::CommandButton>("cmdOK"); }
  std::shared_ptr<forms::CommandButton> cmdCancel() { return Ctl<forms::CommandButton>("cmdCancel"); }

 protected:
  void Design() override;
  void OnLoad() override;
  void OnActivate() override;

 private:
  void Status();
  void UpdateButtons();
  void TickAll(bool ticked);
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdBrowse_Click();
  std::string T(const std::string& text) { return translator_.Translate(text); }

  runtime::Translator& translator_;
  runtime::MessageBoxes& boxes_;
  ImportTablesServices& services_;
  std::string database_;
  std::vector<std::string> tables_;
  std::vector<Connection> wiring_;
};

// A new dialog for every showing; the last one stays reachable until the
// next (the tests press its buttons).
class ImportTablesForms {
 public:
  ImportTablesForms(runtime::Translator& translator, runtime::MessageBoxes& boxes, ImportTablesServices& services)
      : translator_(translator), boxes_(boxes), services_(services) {}
  std::shared_ptr<frmImportTables> Make() {
    current_ = std::make_shared<frmImportTables>(translator_, boxes_, services_);
    return current_;
  }
  std::shared_ptr<frmImportTables> Current() const { return current_; }

 private:
  runtime::Translator& translator_;
  runtime::MessageBoxes& boxes_;
  ImportTablesServices& services_;
  std::shared_ptr<frmImportTables> current_;
};

}  // namespace qv::dialogs
