#pragma once
// The rows of one imported table becoming items of its folder: one new
// item per row, each column put into the item's property of the same name,
// into a standard contact property named by a synonym, or, for a column
// whose name begins with "qv", into a user property of the item's form.
// The items are saved through the link-field update; the links between
// them follow in the link step (import_links.h).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "addin/sync/access_import_steps.h"
#include "addin/sync/import_neighbours.h"
#include "addin/sync/import_row_units.h"

namespace qv::sync {

// The message of an item that cannot be made: the error's description and
// the folder's alias go in as values, so the translation table learns only
// the fixed text.
std::string ItemNotMadeMessage(const std::string& description, const std::string& alias);
// The status of a table's rows.
std::string ImportTableStatus(const std::string& alias, long position, long count);
// The note of a value that is no number.
std::string NotANumberNote(const std::string& table, const std::string& column, const std::string& value);

class ImportRecords : public ImportRecordsStep {
 public:
  explicit ImportRecords(ImportNeighbours& neighbours) : n_(neighbours) {}

  // The rows of the table (opened by the run, filtered to a key) become
  // items of its folder. With the existing-items check a row whose key an
  // item of the folder already carries - one that was there before the
  // table's import began, or one this run imported - changes nothing.
  // Cancelled when the cancel flag was found set, Failed when an item could
  // not be made (after the message).
  ImportStepEnd ImportRows(const ImportTable& table, ado::Recordset& rows, ImportRun& run) override;

 private:
  struct Row;
  ImportStepEnd ImportRow(const ImportTable& table, const std::vector<std::string>& loweredColumns, ado::Recordset& rows,
                          ImportRun& run, ImportedItems& made, ImportRowUnits& units);
  // Commits `units` before it tells the person of an item it cannot make.
  Variant MakeItem(const ImportTable& table, ImportRun& run, ImportRowUnits& units);
  void FillColumn(const Variant& item, const ImportTable& table, const ado::ColumnInfo& column, const Variant& value,
                  Row& row, ImportRun& run);
  void FillUserProperty(const Variant& item, const ImportTable& table, const ado::ColumnInfo& column,
                        const Variant& value, ImportRun& run);
  void CompleteContact(const Variant& item, const Row& row);

  ImportNeighbours& n_;
  // What a run keeps from table to table, begun afresh with a run's first
  // table: the user-property type chosen last, and the keys imported per
  // folder alias (lower case).
  std::int32_t typeMemory_ = 0;
  std::map<std::string, std::set<std::string>> importedKeys_;
};

}  // namespace qv::sync
