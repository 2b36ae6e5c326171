#include "addin/sync/import_records.h"

#include <optional>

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
// none.
const ado::ColumnInfo* CatalogueColumn(const std::vector<ado::ColumnInfo>& columns, const std::string& name) {
  for (const ado::ColumnInfo& column : columns) {
    if (vb::LCase(column.name) == vb::LCase(name)) return &column;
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
  return "{" + description + "} - Folder : {" + alias + "}";
}

std::string ImportTableStatus(const std::string& alias, long position, long count) {
  return "Importing Table {" + alias + "}... Record {" + std::to_string(position) + "} of {" + std::to_string(count) +
         "}";
}

ImportStepEnd ImportRecords::ImportTable(runtime::FolderClassFace& folderClass, ImportTables& tables,
                                         ImportRunState& run) {
  const std::string alias = folderClass.FolderAlias();
  Variant folder = Variant::Nothing();
  if (!Try([&] { folder = folderClass.Folder(); }) || !folder.HoldsObject()) return ImportStepEnd::Next;
  long itemCount = 0;
  Try([&] { itemCount = n_.ItemCount(folder); });
  const bool folderWasEmpty = itemCount == 0;

  // The table is opened by its name and the key test is a filter on it;
  // the key column must be one the catalogue lists.
  const std::vector<ado::ColumnInfo> columns = tables.Columns(alias);
  const ado::ColumnInfo* key = CatalogueColumn(columns, folderClass.ConnectKeyField);
  if (key == nullptr || !FilterableColumnName(key->name)) return ImportStepEnd::Next;
  std::shared_ptr<ado::Recordset> rows = tables.Open(alias);
  if (!rows) return ImportStepEnd::Next;
  if (!Try([&] { rows->SetFilter(Variant("[" + key->name + "] <> Null")); })) return ImportStepEnd::Next;

  long count = 0;
  Try([&] { count = rows->RecordCount(); });
  long position = 0;
  if (count > 0) {
    n_.SetStatus(ImportTableStatus(alias, position, count), position, count);
    n_.DoEvents();
  }
  std::set<std::string>& importedKeys = run.importedKeys[vb::LCase(alias)];
  while (!rows->Eof()) {
    std::string keyValue;
    Try([&] { keyValue = vb::Trim(RecordValueText(rows->Fields().Item(Variant(key->name)).Value())); });
    bool existing = false;
    if (run.checkExisting) {
      existing = importedKeys.count(keyValue) > 0;
      if (!existing && !folderWasEmpty) {
        Variant found = Variant::Nothing();
        Try([&] { found = n_.FindByKeyField(key->name, keyValue, folder); });
        existing = found.HoldsObject();
      }
    }
    if (!existing) {
      if (ImportRow(folderClass, folder, *rows, columns, run) == ImportStepEnd::EndRun) return ImportStepEnd::EndRun;
      importedKeys.insert(keyValue);
    }
    n_.DoEvents();
    if (n_.CancelRequested()) return ImportStepEnd::EndRun;
    ++position;
    n_.SetStatus(ImportTableStatus(alias, position, count), position, count);
    n_.DoEvents();
    if (!Try([&] { rows->MoveNext(); })) break;
  }
  Try([&] { rows->Close(); });
  n_.DoEvents();
  return n_.CancelRequested() ? ImportStepEnd::EndRun : ImportStepEnd::Next;
}

Variant ImportRecords::MakeItem(const std::string& alias, const Variant& folder, ImportRunState& run, bool& failed) {
  Variant item = Variant::Nothing();
  AutomationError error(0, "", "");
  failed = false;
  if (alias == kJournals) {
    // An activity, carrying the user properties of the folder's own form,
    // which a second item of that form lends (and is never saved).
    if (!Try([&] { item = n_.AddItem(folder, kActivityClass); }, &error) || !item.HoldsObject()) {
      failed = true;
    } else {
      Try([&] {
        const Variant lender = n_.AddItem(folder, "");
        for (const auto& property : n_.UserPropertyDefinitions(lender)) {
          Try([&] { n_.AddUserProperty(item, property.name, property.type); });
        }
      });
    }
  } else if (!Try([&] { item = n_.AddItem(folder, ""); }, &error) || !item.HoldsObject()) {
    failed = true;
  }
  if (failed) {
    n_.ShowMessage(ItemNotMadeMessage(error.Description(), alias), win::mb::Critical);
    return Variant::Nothing();
  }
  ++run.itemsMade;
  return item;
}

ImportStepEnd ImportRecords::ImportRow(runtime::FolderClassFace& folderClass, const Variant& folder,
                                       ado::Recordset& rows, const std::vector<ado::ColumnInfo>& columns,
                                       ImportRunState& run) {
  const std::string alias = folderClass.FolderAlias();
  bool failed = false;
  const Variant item = MakeItem(alias, folder, run, failed);
  if (failed) return ImportStepEnd::EndRun;

  Row row;
  ado::Fields& fields = rows.Fields();
  const long fieldCount = fields.Count();
  for (long i = 0; i < fieldCount; ++i) {
    n_.DoEvents();
    ado::Field& field = fields.Item(Variant::Long(static_cast<std::int32_t>(i)));
    // Only the columns the catalogue lists for the table go in.
    if (const ado::ColumnInfo* column = CatalogueColumn(columns, field.Name())) {
      Variant value;
      if (Try([&] { value = field.Value(); })) FillColumn(item, alias, *column, value, row, run);
    }
    if (n_.CancelRequested()) return ImportStepEnd::EndRun;
  }
  if (row.street1 || row.street2) {
    Try([&] { n_.PutProperty(item, "BusinessAddressStreet", Variant(JoinStreetLines(row.street1, row.street2))); });
  }
  if (vb::Like(n_.PropertyText(item, "MessageClass"), "IPM.Contact*")) CompleteContact(item, row);
  Try([&] { n_.UpdateQvLinks(item); });
  if (alias == kJournals) {
    const std::string entryId = n_.EntryID(item);
    if (!entryId.empty()) run.journalEntryIds.push_back(entryId);
  }
  return ImportStepEnd::Next;
}

void ImportRecords::FillColumn(const Variant& item, const std::string& table, const ado::ColumnInfo& column,
                               const Variant& value, Row& row, ImportRunState& run) {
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

void ImportRecords::FillUserProperty(const Variant& item, const std::string& table, const ado::ColumnInfo& column,
                                     const Variant& value, ImportRunState& run) {
  bool takesPart = false;
  Try([&] { takesPart = n_.FormFieldExists(item, column.name); });
  if (!takesPart && n_.PropertyText(item, "MessageClass") != kActivityClass) return;
  // A Null value has no text to write.
  if (value.IsNull() || value.IsEmpty()) return;
  std::int32_t type = 0;
  Try([&] { type = n_.UserPropertyType(item, column.name); });
  if (type == 0) type = UserPropertyTypeOfColumn(column.type);
  run.typeMemory = type;
  const std::string text = RecordValueText(value);
  const std::optional<std::string> written = ValueForUserProperty(text, type);
  if (!written) {
    if (IsNumberPropertyType(type) && !text.empty()) run.notWritten.push_back(table + ", " + column.name + ": " + text);
    return;
  }
  Try([&] { n_.WriteUserProperty(item, column.name, *written, type); });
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
