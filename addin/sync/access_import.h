#pragma once
// The import of a database's tables into the system's folders
// (ClientObject.ImportMDB): the table dialog, the status window, the scan
// of the chosen tables for their key columns, the link discovery, the
// checks of the folders' forms, the two questions, then the rows of each
// table (ImportRecordsStep) and the links between the items made
// (ImportLinksStep), access_import_steps.h.
//
// A table takes part when its name is the alias of a folder class of the
// set and it has a key column (GetImportKeyField); the key column's name
// becomes the class's ConnectKeyField for the rest of the session. The
// database is an Access file (read through libmdb) or a SQLite file, told
// apart by the file's header, always opened read-only.
//
// The run answers True only when it reached its end ("Import Complete");
// False after Cancel, No, a problem found before anything was written, or a
// step that failed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/sync/access_import_steps.h"
#include "platform/automation/variant.h"

namespace qv::runtime {
class FolderClassFace;
}

namespace qv::sync {

// The key-field names of a folder alias or table name ("qv" is fixed text,
// not the user's field prefix). `singular` makes one word (or each word of
// a text) singular.
struct ImportKeyNames {
  // "qv" + Singular(table name) + "ID"; blanks between words stay.
  static std::string TableKey(const std::string& singularOfTable);
  // "qv" + the singular of each word of the alias, joined + "ID", with
  // "qv*AssociationID" made "qv*ID" when `associationRule`.
  static std::string FolderKey(const std::vector<std::string>& singularWords, bool associationRule);
  // "qv" + first + "to" + second + "ID" (the singulars of the two
  // associations), blanks removed, with the association rule.
  static std::string AssociationKey(const std::string& singularFirst, const std::string& singularSecond);
  // The key with "2ID" for its final "ID": the second column of a table
  // that joins a folder to itself.
  static std::string SecondKey(const std::string& folderKey);
};

// What the run reaches of the session.
class AccessImportNeighbours {
 public:
  virtual ~AccessImportNeighbours() = default;
  virtual modQVL::ExecutionLog& Tracer() = 0;
  virtual std::string Singular(const std::string& text) = 0;
  virtual std::string Plural(const std::string& text) = 0;

  // The program folder (for its "Quorvel.MDB") and whether a file exists.
  virtual std::string ProgramFolder() = 0;
  virtual bool FileExists(const std::string& path) = 0;

  // The table dialog, shown modally with the file proposed (may be empty).
  // `database` receives the file whose tables it listed (the person may
  // have chosen another); the answer is the aliases chosen, empty after
  // Cancel.
  virtual std::vector<std::string> ChooseTables(std::string& database) = 0;

  // The database, read-only; raises with a clear description when the file
  // is missing, damaged or of neither kind.
  virtual std::unique_ptr<ImportDatabase> OpenDatabase(const std::string& path) = 0;

  // GetFolderClassByAlias(alias, "", Nothing, True): the session's class
  // (a clsFolder), Nothing when there is none.
  virtual Variant FolderClass(const std::string& alias) = 0;
  // The aliases of the folder set's classes, in the set's order.
  virtual std::vector<std::string> FolderAliases() = 0;
  // GetFolderByAlias: the client folder, Nothing when there is none.
  virtual Variant FolderByAlias(const std::string& alias) = 0;

  // What a new item of the folder's default form is (a probe, never
  // saved): its message class, and for each name whether the item has a
  // user property or a field of that name. Raises when no item can be made.
  struct FormProbe {
    std::string messageClass;
    std::vector<bool> has;
  };
  virtual FormProbe ProbeForm(const Variant& folder, const std::vector<std::string>& names) = 0;

  // The text in the person's language (values in braces stay as they are).
  virtual std::string Translate(const std::string& text) = 0;
  // The product's box ("Quorvel"), which translates the text (values in
  // braces stay as they are); the answer.
  virtual std::int32_t Box(const std::string& text, std::int32_t style) = 0;

  // The status window (caption, status line, progress bar, Cancel button)
  // and the product's box, as the steps use them.
  virtual ImportProgress& Progress() = 0;
  virtual void ShowStatusWindow(const std::string& caption) = 0;
  virtual void HideStatusWindow() = 0;
  // The progress bar shown, from 0.
  virtual void ShowProgressBar() = 0;
  // The end of a run: the bar hidden, the window unloaded, the cancel flag
  // cleared.
  virtual void EndStatusWindow() = 0;
};

class AccessImport {
 public:
  AccessImport(AccessImportNeighbours& neighbours, ImportRecordsStep& records, ImportLinksStep& links)
      : n_(neighbours), records_(records), links_(links) {}

  // ImportMDB(sDatabase, sIncludeTables, sExcludeTables). A list leaves a
  // table in or out when the table's name followed by ";" occurs in it
  // (without regard to case); the exclusion is tested first.
  bool ImportMDB(const std::string& database, const std::string& includeTables, const std::string& excludeTables);

  // GetImportKeyField: the table's key column among its columns - the table
  // key, the folder key (or association key) of its folder class, "FullName",
  // "qvKeyField" - as the catalogue spells it; empty when it has none.
  std::string GetImportKeyField(const std::string& table, const std::vector<ado::ColumnInfo>& columns);

  // The folder key of an alias ("qvCompanyID" for "Companies").
  std::string FolderKeyOf(const std::string& alias);
  // The link columns of the import set's tables (the link discovery).
  std::vector<ImportLink> DiscoverLinks(ImportDatabase& database, const std::vector<ImportTable>& tables);
  // The checks of the folders' forms: one line a problem, each translated;
  // empty when every form can hold the key fields and link columns. False
  // in `goOn` when the cancel flag was found set.
  std::string CheckForms(const std::vector<ImportTable>& tables, const std::vector<ImportLink>& links, bool& goOn);

 private:
  bool Run(const std::string& database, const std::string& includeTables, const std::string& excludeTables);
  // The import set from the chosen tables; the problems found go into
  // `message`.
  std::vector<ImportTable> ScanTables(ImportDatabase& database, const std::vector<std::string>& chosen,
                                      const std::string& includeTables, const std::string& excludeTables,
                                      std::string& message);
  std::string T(const std::string& text) { return n_.Translate(text); }

  AccessImportNeighbours& n_;
  ImportRecordsStep& records_;
  ImportLinksStep& links_;
};

}  // namespace qv::sync
