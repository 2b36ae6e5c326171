#include "addin/sync/import_records.h"

#include <optional>

#include "addin/runtime/run_scope.h"
#include "addin/sync/import_columns.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::sync {

namespace {

constexpr const char* kJournals = "Journals";
constexpr const char* kActivityClass = "IPM.Activity";

// The value of a column as the import reads it: Null as the empty text, the
// whole value (a ";" in it is part of it).
std::string RecordValueText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty() || value.IsObject()) return {};
  std::string text;
  if (!Try([&] { text = value.ToString(); })) return {};
  return text;
}

// The catalogue's column of that name (any case); nullptr when it lists
// none. `lowered` holds the columns' names in lower case, made once a table
// rather than for every field of every row.
const ado::ColumnInfo* CatalogueColumn(const std::vector<ado::ColumnInfo>& columns,
                                       const std::vector<std::string>& lowered, const std::string& name) {
  const std::string lower = vb::LCase(name);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (lowered[i] == lower) return &columns[i];
  }
  return nullptr;
}

bool IsNumberPropertyType(std::int32_t type) {
  return type == import_type::kNumber || type == import_type::kPercent || type == import_type::kCurrency;
}

}  // namespace

// What a row gathers while its columns go in.
struct ImportRecords::Row {
  std::optional<std::string> street1;
  std::optional<std::string> street2;
  std::optional<std::string> companyName;
};

std::string ItemNotMadeMessage(const std::string& description, const std::string& alias) {
  return ImportValue(description) + " - Folder : " + ImportValue(alias);
}

std::string ImportTableStatus(const std::string& alias, long position, long count) {
  return "Importing Table " + ImportValue(alias) + "... Record " + ImportValue(std::to_string(position)) + " of " +
         ImportValue(std::to_string(count));
}

// The items the records step holds open over the run's tables.
std::size_t HeldItemCount(const ImportRun& run) {
  std::size_t held = 0;
  for (const ImportedItems& items : run.imported) held += items.items.size();
  return held;
}

std::string NotANumberNote(const std::string& table, const std::string& column, const std::string& value) {
  return "The value " + ImportValue(value) + " of column " + ImportValue(column) + " in table " + ImportValue(table) +
         " is no number and was not imported.";
}

ImportStepEnd ImportRecords::ImportRows(const ImportTable& table, ado::Recordset& rows, ImportRun& run) {
  if (run.imported.empty()) {
    typeMemory_ = 0;
    importedKeys_.clear();
  }
  run.imported.push_back(ImportedItems{table.alias, {}});
  const std::size_t made = run.imported.size() - 1;
  ImportProgress& progress = run.progress;
  const Variant& folder = table.folder;
  if (!folder.HoldsObject()) return ImportStepEnd::Done;
  long itemCount = 0;
  Try([&] { itemCount = n_.ItemCount(folder); });
  const bool folderWasEmpty = itemCount == 0;
  // The key column as the catalogue spells it.
  const std::string key = run.database.ColumnName(table.table, table.keyField);
  if (key.empty()) return ImportStepEnd::Done;
  run.imported[made].keyField = key;
  run.imported[made].onlyItemsOfFolder = folderWasEmpty;

  long count = 0;
  Try([&] { count = rows.RecordCount(); });
  long position = 0;
  if (count > 0) {
    progress.SetProgress(position, count);
    progress.SetStatus(ImportTableStatus(table.alias, position, count));
    progress.DoEvents();
  }
  std::set<std::string>& importedKeys = importedKeys_[vb::LCase(table.alias)];
  std::vector<std::string> loweredColumns;
  loweredColumns.reserve(table.columns.size());
  for (const ado::ColumnInfo& column : table.columns) loweredColumns.push_back(vb::LCase(column.name));
  // Row after row writes the same user properties into items of the
  // folder: the run knows which its list holds, and lets go of that
  // however the step ends.
  const runtime::RunScope<ImportNeighbours, &ImportNeighbours::BeginRowsRun, &ImportNeighbours::EndRowsRun> rowsRun(n_);
  // Several rows' saves land in one unit, committed however the rows end.
  // Only while no row searches the folder: inside a unit the store keeps
  // none of its answers, and a search a row cost more than the commits
  // save.
  const bool rowsSearch = run.checkExisting && !folderWasEmpty;
  ImportRowUnits units(rowsSearch ? 1 : ImportRowUnits::kRowsPerUnit);
  while (!rows.Eof()) {
    std::string keyText;
    Try([&] { keyText = RecordValueText(rows.Fields().Item(Variant(key)).Value()); });
    const std::string keyValue = vb::Trim(keyText);
    bool existing = false;
    if (run.checkExisting) {
      existing = importedKeys.count(keyValue) > 0;
      if (!existing && !folderWasEmpty) {
        Variant found = Variant::Nothing();
        Try([&] { found = n_.FindByKeyField(key, keyValue, folder); });
        existing = found.HoldsObject();
      }
    }
    if (!existing) {
      ImportedItems& items = run.imported[made];
      const std::size_t before = items.entryIds.size();
      units.Begin(folder);
      const ImportStepEnd end = ImportRow(table, loweredColumns, rows, run, items, units);
      units.RowDone();
      // The key beside the EntryID of the item made for it, as the row gave it.
      if (items.entryIds.size() > before) items.keys.push_back(keyText);
      if (end != ImportStepEnd::Done) return end;
      importedKeys.insert(keyValue);
    }
    progress.DoEvents();
    if (progress.CancelRequested()) return ImportStepEnd::Cancelled;
    ++position;
    if (position <= count) progress.SetProgress(position, count);
    progress.SetStatus(ImportTableStatus(table.alias, position, count));
    progress.DoEvents();
    if (!Try([&] { rows.MoveNext(); })) break;
  }
  progress.DoEvents();
  return progress.CancelRequested() ? ImportStepEnd::Cancelled : ImportStepEnd::Done;
}

Variant ImportRecords::MakeItem(const ImportTable& table, ImportRun& run, ImportRowUnits& units) {
  Variant item = Variant::Nothing();
  AutomationError error(0, "", "");
  bool failed = false;
  if (table.alias == kJournals) {
    // An activity, carrying the user properties of the folder's own form,
    // which a second item of that form lends (and is never saved).
    if (!Try([&] { item = n_.AddItem(table.folder, kActivityClass); }, &error) || !item.HoldsObject()) {
      failed = true;
    } else {
      Try([&] {
        const Variant lender = n_.AddItem(table.folder, "");
        for (const auto& property : n_.UserPropertyDefinitions(lender)) {
          Try([&] { n_.AddUserProperty(item, property.name, property.type); });
        }
      });
    }
  } else if (!Try([&] { item = n_.AddItem(table.folder, ""); }, &error) || !item.HoldsObject()) {
    failed = true;
  }
  if (failed) {
    units.Commit();
    run.progress.ShowMessage(ItemNotMadeMessage(error.Description(), table.alias), win::mb::Critical);
    return Variant::Nothing();
  }
  return item;
}

ImportStepEnd ImportRecords::ImportRow(const ImportTable& table, const std::vector<std::string>& loweredColumns,
                                       ado::Recordset& rows, ImportRun& run, ImportedItems& made,
                                       ImportRowUnits& units) {
  const Variant item = MakeItem(table, run, units);
  if (!item.HoldsObject()) return ImportStepEnd::Failed;

  Row row;
  ado::Fields& fields = rows.Fields();
  const long fieldCount = fields.Count();
  for (long i = 0; i < fieldCount; ++i) {
    run.progress.DoEvents();
    ado::Field& field = fields.Item(Variant::Long(static_cast<std::int32_t>(i)));
    // Only the columns the catalogue lists for the table go in.
    if (const ado::ColumnInfo* column = CatalogueColumn(table.columns, loweredColumns, field.Name())) {
      Variant value;
      if (Try([&] { value = field.Value(); })) FillColumn(item, table, *column, value, row, run);
    }
    if (run.progress.CancelRequested()) return ImportStepEnd::Cancelled;
  }
  if (row.street1 || row.street2) {
    Try([&] { n_.PutProperty(item, "BusinessAddressStreet", Variant(JoinStreetLines(row.street1, row.street2))); });
  }
  if (vb::Like(n_.PropertyText(item, "MessageClass"), "IPM.Contact*")) CompleteContact(item, row);
  Try([&] { n_.UpdateQvLinks(item); });
  const std::string entryId = n_.EntryID(item);
  if (!entryId.empty()) {
    made.entryIds.push_back(entryId);
    // Kept open only for links to come, and while the run holds few: past
    // its bound the link step opens the item again by its EntryID.
    if (!run.links.empty() && HeldItemCount(run) < run.itemsHeldMost && made.items.size() + 1 == made.entryIds.size()) {
      made.items.push_back(item);
    }
  }
  return ImportStepEnd::Done;
}

void ImportRecords::FillColumn(const Variant& item, const ImportTable& table, const ado::ColumnInfo& column,
                               const Variant& value, Row& row, ImportRun& run) {
  const std::string text = RecordValueText(value);
  if (column.name == "CompanyName") row.companyName = text;
  bool put = false;
  Try([&] { put = n_.PutProperty(item, column.name, Variant(text)); });
  if (put) return;
  int streetLine = 0;
  const std::string synonym = SynonymProperty(column.name, streetLine);
  if (!synonym.empty()) {
    if (streetLine == 1) {
      row.street1 = text;
    } else if (streetLine == 2) {
      row.street2 = text;
    } else {
      Try([&] { n_.PutProperty(item, synonym, Variant(text)); });
    }
    return;
  }
  if (vb::LCase(vb::Left(column.name, 2)) == "qv") FillUserProperty(item, table, column, value, run);
}

void ImportRecords::FillUserProperty(const Variant& item, const ImportTable& table, const ado::ColumnInfo& column,
                                     const Variant& value, ImportRun& run) {
  bool takesPart = false;
  Try([&] { takesPart = n_.FormFieldExists(item, column.name); });
  if (!takesPart && n_.PropertyText(item, "MessageClass") != kActivityClass) return;
  // A Null value has no text to write.
  if (value.IsNull() || value.IsEmpty()) return;
  std::int32_t type = 0;
  Try([&] { type = n_.UserPropertyType(item, column.name); });
  if (type == 0) type = UserPropertyTypeOfColumn(column.type);
  typeMemory_ = type;
  const std::string text = RecordValueText(value);
  const std::optional<std::string> written = ValueForUserProperty(text, type);
  if (!written) {
    if (IsNumberPropertyType(type) && !text.empty()) run.notes.push_back(NotANumberNote(table.table, column.name, text));
    return;
  }
  Try([&] { n_.WriteUserProperty(item, column.name, *written, typeMemory_); });
}

void ImportRecords::CompleteContact(const Variant& item, const Row& row) {
  Try([&] {
    const std::string fullName = n_.PropertyText(item, "FullName");
    if (n_.PropertyText(item, "FileAs").empty() && n_.PropertyExists(item, "FullName")) {
      n_.PutProperty(item, "FileAs", Variant(fullName));
    }
    if (n_.PropertyText(item, "Subject").empty()) n_.PutProperty(item, "Subject", Variant(fullName));
  });
  if (row.companyName && !row.companyName->empty() && *row.companyName != n_.PropertyText(item, "CompanyName")) {
    Try([&] { n_.PutProperty(item, "CompanyName", Variant(*row.companyName)); });
  }
  Try([&] { n_.ResetIconIndex(item); });
}

}  // namespace qv::sync
