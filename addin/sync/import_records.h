#pragma once
// The rows of one imported table becoming items of its folder: one new
// item per row, each column put into the item's property of the same name,
// into a standard contact property named by a synonym, or, for a column
// whose name begins with "qv", into a user property of the item's form.
// The items are saved through the link-field update; the links between
// them follow in the link step (import_links.h).
#include <string>

#include "addin/runtime/folder_class_face.h"
#include "addin/sync/import_neighbours.h"

namespace qv::sync {

// The message of an item that cannot be made: the error's description and
// the folder's alias go in as placeholders, so the translation table
// learns only the fixed text.
std::string ItemNotMadeMessage(const std::string& description, const std::string& alias);
// The status of a table's rows.
std::string ImportTableStatus(const std::string& alias, long position, long count);

class ImportRecords {
 public:
  explicit ImportRecords(ImportNeighbours& neighbours) : n_(neighbours) {}

  // The rows of the folder class's table (the table named by its alias)
  // whose key column (its ConnectKeyField) holds a value. A table the
  // catalogue does not hold, whose key column the catalogue does not list,
  // or that cannot be opened is passed over. With the existing-items check
  // a row whose key an item of the folder already carries - one that was
  // there before the table's import began, or one this run imported -
  // changes nothing. EndRun when the cancel flag was found set or an item
  // could not be made (after the message).
  ImportStepEnd ImportTable(runtime::FolderClassFace& folderClass, ImportTables& tables, ImportRunState& run);

 private:
  struct Row;
  ImportStepEnd ImportRow(runtime::FolderClassFace& folderClass, const Variant& folder, ado::Recordset& rows,
                          const std::vector<ado::ColumnInfo>& columns, ImportRunState& run);
  Variant MakeItem(const std::string& alias, const Variant& folder, ImportRunState& run, bool& failed);
  void FillColumn(const Variant& item, const std::string& table, const ado::ColumnInfo& column, const Variant& value,
                  Row& row, ImportRunState& run);
  void FillUserProperty(const Variant& item, const std::string& table, const ado::ColumnInfo& column,
                        const Variant& value, ImportRunState& run);
  void CompleteContact(const Variant& item, const Row& row);

  ImportNeighbours& n_;
};

}  // namespace qv::sync
