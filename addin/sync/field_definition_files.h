#pragma once
// ClientObject.CreateFieldDefinitionFiles: the reports' field definition
// files. One file per folder lists the columns of the folder's field
// recordset (folder_recordsets.h), so that a report can be laid out on the
// folder's fields without data; each is kept as the attachment of one item
// of the "Report Definitions" folder whose subject is the file's name. The
// report runner looks the item up by that subject ("<alias>.ttx").
//
// The file is text: one line per column, in column order, each
// "<name>\t<type word>\t<length>\r\n" (layout and type words in
// docs/addin/sync.md); this is its one writer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/status_cancel.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr const char* kFieldDefinitionsFamily = "sync.fielddefinitions";
inline constexpr const char* kReportDefinitionsAlias = "Report Definitions";
inline constexpr const char* kDefinitionClass = "IPM.Document.*ttx";
inline constexpr const char* kDefinitionExtension = ".ttx";

// The name part of a folder's definition: the alias as it is, or with
// `replaceSpaces` every blank made "_" (and then "e-mail" in any case
// "E_Mail").
std::string DefinitionNamePart(const std::string& alias, bool replaceSpaces);

// The type word of a column type: "String", "Memo", "Number", "Integer",
// "Currency", "Boolean", "Date" or "Binary".
std::string DefinitionTypeWord(int adoType);

// The file's text for the recordset's columns.
std::string FieldDefinitionText(const ado::Recordset& columns);

struct FieldDefinitionNeighbours {
  modQVL::ExecutionLog& tracer;
  stores::FolderSet& folderSet;
  // The folder's field recordset (FolderFieldsToRS); Nothing when none.
  std::function<Variant(const Variant& folder)> folderFieldsToRS;
  runtime::StatusWindow& status;
  stores::StatusCancel& cancel;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
};

class FieldDefinitionFiles {
 public:
  explicit FieldDefinitionFiles(const FieldDefinitionNeighbours& neighbours) : n_(neighbours) {}

  // Writes the definition of the folder of `alias`, or of every folder of
  // the set (with progress and Cancel) when `alias` is empty. A folder's
  // earlier definition items (under either form of its name part) are
  // deleted only once its new item is saved, so a folder whose recordset
  // has no columns keeps what it had. An item is made only from a file that
  // was written whole; a folder whose file or item could not be made is
  // named in one message at the end. Without the "Report Definitions"
  // folder nothing is done but a message. Returns the number of items
  // saved; raises nothing.
  int CreateFieldDefinitionFiles(const std::string& alias, bool replaceSpaces = false);

 private:
  enum class Outcome { NoColumns, Saved, Failed };
  Outcome WriteOne(const Variant& definitions, const std::string& alias, const Variant& folder, bool replaceSpaces);

  FieldDefinitionNeighbours n_;
};

// Adds CreateFieldDefinitionFiles([sFolderAlias][, ReplaceNameSpaces]) to
// ClientObject (Empty). Once the files object has gone the member does
// nothing.
class FieldDefinitionMembers {
 public:
  explicit FieldDefinitionMembers(FieldDefinitionFiles& files);
  ~FieldDefinitionMembers();
  FieldDefinitionMembers(const FieldDefinitionMembers&) = delete;
  FieldDefinitionMembers& operator=(const FieldDefinitionMembers&) = delete;

  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    FieldDefinitionFiles* files;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
