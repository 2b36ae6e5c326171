#pragma once
// The last step of a database import: the link columns found in the
// imported tables (link entries "table:column;target:column") become links
// between the imported items, or association items where the system has an
// association folder for the two folders; then the activities the run
// imported into "Journals" take that folder's form, and the run says it is
// complete.
#include <string>
#include <vector>

#include "addin/runtime/folder_class_face.h"
#include "addin/sync/import_neighbours.h"

namespace qv::sync {

inline constexpr const char* kImportCompleteText = "Import Complete";
// The report of the values that were not written, the list as one
// placeholder.
inline constexpr const char* kNotWrittenText = "These values are no numbers and were not imported:";

// The two sides of a link entry, or of an entry paired with the next one
// for an association table.
struct ImportLinkSides {
  std::string source;   // the table whose rows are read
  std::string aliasA;
  std::string aliasB;
  std::string columnB;  // the link column of a plain link
  bool paired = false;  // the next entry was consumed
};

// The sides of entry `index`; nothing when it does not split into two
// halves of alias (or table) and column. `associations` is the number of
// associations of the source table's folder class.
bool LinkSidesOf(const std::vector<std::string>& entries, std::size_t index, std::size_t associations,
                 ImportLinkSides& sides);

class ImportLinks {
 public:
  explicit ImportLinks(ImportNeighbours& neighbours) : n_(neighbours) {}

  // The link step over the run's link entries, then the activities of
  // "Journals" and the closing message. EndRun when the cancel flag ended
  // it (nothing after the entries is done then).
  ImportStepEnd Run(const std::vector<std::string>& entries, ImportTables& tables, ImportRunState& run);

  // The folder key of an alias: "qv" + each word of the alias in the
  // singular, joined, + "ID".
  std::string FolderKey(const std::string& alias);

 private:
  ImportStepEnd LinkEntry(const ImportLinkSides& sides, ImportTables& tables);
  ImportStepEnd LinkRow(const ImportLinkSides& sides, runtime::FolderClassFace& classA,
                        runtime::FolderClassFace& classB, ado::Recordset& rows,
                        const std::vector<ado::ColumnInfo>& columns);
  ImportStepEnd PlainLinks(const ImportLinkSides& sides, const Variant& itemB, const std::string& value);
  void Associate(runtime::FolderClassFace& association, runtime::FolderClassFace& classA,
                 runtime::FolderClassFace& classB, const Variant& itemA, const Variant& itemB, ado::Recordset& rows,
                 const std::vector<ado::ColumnInfo>& columns);
  bool WritePrimaryKeys(const Variant& into, const Variant& primary, const std::string& alias);
  void FinishJournals(const ImportRunState& run);

  ImportNeighbours& n_;
};

}  // namespace qv::sync
