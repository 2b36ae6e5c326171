#pragma once
// The table dialog of a database import (frmImportTables, "Import Access
// Data"): the database file, a button that picks another, and a check-box
// list of the file's tables that have a folder in the set, each under that
// folder's alias. OK leaves the ticked aliases in Tables and hides the
// form; Cancel and the close box leave Tables empty.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"

namespace qv::dialogs {

// What the dialog needs of the session.
class ImportTablesServices {
 public:
  virtual ~ImportTablesServices() = default;
  // The file's tables that are no system tables and have a folder class,
  // each under the class's alias, in the file's order. Raises, with a
  // description that says why, when the file cannot be read.
  virtual std::vector<std::string> ListTables(const std::string& database) = 0;
  // The file dialog (Access and SQLite databases) opened in `folder`: the
  // chosen file, none after Cancel.
  virtual std::optional<std::string> ChooseDatabase(const std::string& folder) = 0;
  // The folder the last chosen file was in (the user's setting
  // "ImportMDBFolder" of "Startup"), else the program folder; and its
  // change.
  virtual std::string ImportFolder() = 0;
  virtual void SetImportFolder(const std::string& folder) = 0;
};

class frmImportTables : public forms::WindowForm {
 public:
  frmImportTables(runtime::Translator& translator, ImportTablesServices& services);

  // The database whose tables the list shows; setting it on a loaded form
  // lists its tables.
  const std::string& Database() const { return database_; }
  void SetDatabase(const std::string& path);
  // After OK the aliases ticked, in the list's order; otherwise empty.
  const std::vector<std::string>& Tables() const { return tables_; }

  std::shared_ptr<forms::TextBox> txtDatabase() { return Ctl<forms::TextBox>("txtDatabase"); }
  std::shared_ptr<forms::ListBox> lstTables() { return Ctl<forms::ListBox>("lstTables"); }
  std::shared_ptr<forms::Label> lblMessage() { return Ctl<forms::Label>("lblMessage"); }
  std::shared_ptr<forms::CommandButton> cmdBrowse() { return Ctl<forms::CommandButton>("cmdBrowse"); }
  std::shared_ptr<forms::CommandButton> cmdOK() { return Ctl<forms::CommandButton>("cmdOK"); }
  std::shared_ptr<forms::CommandButton> cmdCancel() { return Ctl<forms::CommandButton>("cmdCancel"); }

 protected:
  void Design() override;
  void OnLoad() override;

 private:
  void FillTables();
  void EnableOK();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdBrowse_Click();
  std::string T(const std::string& text) { return translator_.Translate(text); }

  runtime::Translator& translator_;
  ImportTablesServices& services_;
  std::string database_;
  std::vector<std::string> tables_;
  std::vector<Connection> wiring_;
};

// A new dialog for every showing; the last one stays reachable until the
// next (the tests press its buttons).
class ImportTablesForms {
 public:
  ImportTablesForms(runtime::Translator& translator, ImportTablesServices& services)
      : translator_(translator), services_(services) {}
  std::shared_ptr<frmImportTables> Make() {
    current_ = std::make_shared<frmImportTables>(translator_, services_);
    return current_;
  }
  std::shared_ptr<frmImportTables> Current() const { return current_; }

 private:
  runtime::Translator& translator_;
  ImportTablesServices& services_;
  std::shared_ptr<frmImportTables> current_;
};

}  // namespace qv::dialogs
