#pragma once
// A folder's user-defined fields against the fields of its default form:
// FieldExceptions compares the two for one folder, writes the differences
// into an exceptions log post in the "System Log" folder ("Exception Fields
// - <alias>") and, as asked, reconciles them (fields added to the item and
// so to the form, item-only fields removed from the form or added to the
// folder), republishes the form, keeps it as a template post in the "Forms"
// folder and backs the template up to a folder of the file system.
// VerifyCustomFields runs it over every folder of the folder set behind the
// status window.
#include <cstdint>
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::modQuorvel {

inline constexpr const char* kSystemLogAlias = "System Log";
inline constexpr const char* kFormsAlias = "Forms";
inline constexpr const char* kTemplateClass = "IPM.Document.Outlook.Template";

// What a verification run may do (the verify-options dialog's boxes).
struct FieldCheckOptions {
  bool checkOnly = false;        // compare; changes nothing by itself
  bool ignoreStdForms = false;   // no folder-to-item comparison for a standard form
  bool addToFolder = false;      // item-only fields into the folder's list
  bool addToItem = false;        // folder-only fields onto the item (and so the form)
  bool publishToFolder = false;  // the form as a template post in "Forms"
  bool removeFromItem = false;   // item-only fields off the item; wins over addToFolder
  std::string fileSystem;        // backup folder for the template; empty: none
};

// The file name of a folder's form template: the alias made one safe name
// (SafeFileName, safe_file_name.h), then ".oft"; a blank alias gives
// "_.oft". The name never leaves the folder it is put in.
std::string TemplateFileName(const std::string& alias);

struct FieldVerificationNeighbours {
  // The folder set, its directory and the lookups by folder; the tracer, the
  // session's objects and the conversions of its services.
  folders::FolderModel& model;
  modQVL::FolderUserFields& userFields;
  // The earlier template post in "Forms" (by its subject).
  stores::MessageSearch& search;
  // SafeItem: the item as saved to a template file.
  runtime::ItemIdentity& identity;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
};

class FieldVerification {
 public:
  explicit FieldVerification(FieldVerificationNeighbours& neighbours) : n_(neighbours) {}

  // One folder (a client folder; Nothing: the active explorer's current
  // folder, handed back in `folder`). Raises nothing.
  void FieldExceptions(const FieldCheckOptions& options, Variant& folder);
  // Every folder of the folder set that has a client folder, with progress
  // in the status window, which is unloaded at the end.
  void VerifyCustomFields(const FieldCheckOptions& options);

 private:
  void Pump();

  FieldVerificationNeighbours& n_;
};

}  // namespace qv::modQuorvel
