#include "addin/sync/import_links.h"

#include <optional>

#include "addin/sync/import_columns.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"
#include "platform/windows/message_box.h"

namespace qv::sync {

namespace {

struct EntryHalf {
  std::string alias;
  std::string column;
};

// "alias:column;alias:column" into its two halves; nothing when it does not
// split into exactly two halves of two parts each.
std::optional<std::pair<EntryHalf, EntryHalf>> SplitEntry(const std::string& entry) {
  const std::vector<std::string> halves = vb::Split(entry, ";");
  if (halves.size() != 2) return std::nullopt;
  const std::vector<std::string> first = vb::Split(halves[0], ":");
  const std::vector<std::string> second = vb::Split(halves[1], ":");
  if (first.size() != 2 || second.size() != 2) return std::nullopt;
  return std::make_pair(EntryHalf{first[0], first[1]}, EntryHalf{second[0], second[1]});
}

std::string LinkValueText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty() || value.IsObject()) return {};
  std::string text;
  if (!Try([&] { text = value.ToString(); })) return {};
  return text;
}

// The row's value in the column the catalogue lists under that name (any
// case); nothing for a column it does not list.
std::optional<std::string> ColumnValue(ado::Recordset& rows, const std::vector<ado::ColumnInfo>& columns,
                                       const std::string& name) {
  for (const ado::ColumnInfo& column : columns) {
    if (vb::LCase(column.name) != vb::LCase(name)) continue;
    std::optional<std::string> text;
    Try([&] { text = LinkValueText(rows.Fields().Item(Variant(column.name)).Value()); });
    return text;
  }
  return std::nullopt;
}

std::string LinksStatus(const std::string& lead, const std::string& a, const std::string& b, long position,
                        long count) {
  return lead + " {" + a + "} and {" + b + "}... Item {" + std::to_string(position) + "} of {" +
         std::to_string(count) + "}";
}

}  // namespace

bool LinkSidesOf(const std::vector<std::string>& entries, std::size_t index, std::size_t associations,
                 ImportLinkSides& sides) {
  const auto entry = SplitEntry(entries[index]);
  if (!entry) return false;
  sides = ImportLinkSides{};
  sides.source = entry->first.alias;
  if (associations == 2 && index + 1 < entries.size()) {
    sides.paired = true;
    const auto next = SplitEntry(entries[index + 1]);
    if (!next) return false;
    if (vb::Like(entry->first.column, "qv*2*")) {
      sides.aliasA = next->second.alias;
      sides.aliasB = entry->second.alias;
      sides.columnB = entry->first.column;
    } else {
      sides.aliasA = entry->second.alias;
      sides.aliasB = next->second.alias;
      sides.columnB = next->first.column;
    }
    return true;
  }
  sides.aliasA = entry->first.alias;
  sides.aliasB = entry->second.alias;
  sides.columnB = entry->first.column;
  return true;
}

std::string ImportLinks::FolderKey(const std::string& alias) {
  std::string key = "qv";
  for (const std::string& word : vb::Split(alias, " ")) {
    if (!word.empty()) key += n_.Singular(word);
  }
  return key + "ID";
}

ImportStepEnd ImportLinks::Run(const std::vector<std::string>& entries, ImportTables& tables, ImportRunState& run) {
  if (!entries.empty()) {
    n_.SetStatus("Create Associations ...", 0, 0);
    n_.DoEvents();
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    n_.SetStatus("Create Associations ...", 0, 0);
    n_.DoEvents();
    const auto entry = SplitEntry(entries[i]);
    if (entry) {
      runtime::FolderClassFace* source = n_.FolderClass(entry->first.alias);
      const std::size_t associations = source != nullptr ? source->Associations.size() : 0;
      ImportLinkSides sides;
      if (source != nullptr && LinkSidesOf(entries, i, associations, sides)) {
        if (sides.paired) ++i;
        sides.source = source->FolderAlias();
        if (LinkEntry(sides, tables) == ImportStepEnd::EndRun) return ImportStepEnd::EndRun;
      } else if (associations == 2 && i + 1 < entries.size()) {
        ++i;
      }
    }
    n_.DoEvents();
    if (n_.CancelRequested()) return ImportStepEnd::EndRun;
  }
  FinishJournals(run);
  if (!run.notWritten.empty()) {
    std::string lines;
    for (const std::string& line : run.notWritten) {
      lines += (lines.empty() ? "" : "\r\n") + vb::Replace(vb::Replace(line, "{", "("), "}", ")");
    }
    n_.ShowMessage(std::string(kNotWrittenText) + "\r\n\r\n{" + lines + "}", win::mb::Exclamation);
  }
  n_.ShowMessage(kImportCompleteText, win::mb::OKOnly);
  return ImportStepEnd::Next;
}

ImportStepEnd ImportLinks::LinkEntry(const ImportLinkSides& sides, ImportTables& tables) {
  runtime::FolderClassFace* classA = n_.FolderClass(sides.aliasA);
  runtime::FolderClassFace* classB = n_.FolderClass(sides.aliasB);
  if (classA == nullptr || classB == nullptr) return ImportStepEnd::Next;
  std::shared_ptr<ado::Recordset> rows = tables.Open(sides.source);
  if (!rows) return ImportStepEnd::Next;
  const std::vector<ado::ColumnInfo> columns = tables.Columns(sides.source);
  long count = 0;
  Try([&] { count = rows->RecordCount(); });
  // Rows find their items through the folder keys of the two sides.
  for (runtime::FolderClassFace* side : {classA, classB}) {
    if (side->Associations.empty()) side->ConnectKeyField = FolderKey(side->FolderAlias());
  }
  long position = 0;
  n_.SetStatus(LinksStatus("Creating Associations/Links for", sides.aliasA, sides.aliasB, position, count), position,
               count);
  n_.DoEvents();
  while (!rows->Eof()) {
    if (LinkRow(sides, *classA, *classB, *rows, columns) == ImportStepEnd::EndRun) return ImportStepEnd::EndRun;
    if (!Try([&] { rows->MoveNext(); })) break;
    ++position;
    n_.SetStatus(LinksStatus("Creating Links for", sides.aliasA, sides.aliasB, position, count), position, count);
    n_.DoEvents();
    if (n_.CancelRequested()) return ImportStepEnd::EndRun;
  }
  return ImportStepEnd::Next;
}

ImportStepEnd ImportLinks::LinkRow(const ImportLinkSides& sides, runtime::FolderClassFace& classA,
                                   runtime::FolderClassFace& classB, ado::Recordset& rows,
                                   const std::vector<ado::ColumnInfo>& columns) {
  const Variant folderA = n_.FolderByAlias(sides.aliasA);
  if (!folderA.HoldsObject()) return ImportStepEnd::Next;
  const std::optional<std::string> keyA = ColumnValue(rows, columns, classA.ConnectKeyField);
  if (!keyA || keyA->empty()) return ImportStepEnd::Next;
  Variant itemA = Variant::Nothing();
  Try([&] { itemA = n_.FindByKeyField(classA.ConnectKeyField, *keyA, folderA); });
  if (!itemA.HoldsObject()) return ImportStepEnd::Next;
  const Variant folderB = n_.FolderByAlias(sides.aliasB);
  if (!folderB.HoldsObject()) return ImportStepEnd::Next;
  // A table that joins a folder to itself names the second item in its
  // second key column.
  const bool sameFolder = classA.FolderAlias() == classB.FolderAlias();
  const std::string columnOfB =
      sameFolder ? vb::Left(classA.ConnectKeyField, vb::Len(classA.ConnectKeyField) - 2) + "2ID" : classB.ConnectKeyField;
  const std::optional<std::string> keyB = ColumnValue(rows, columns, columnOfB);
  if (!keyB || keyB->empty()) return ImportStepEnd::Next;
  Variant itemB = Variant::Nothing();
  Try([&] { itemB = n_.FindByKeyField(classB.ConnectKeyField, *keyB, folderB); });
  if (!itemB.HoldsObject()) return ImportStepEnd::Next;

  runtime::FolderClassFace* association = n_.AssociationClass(sides.aliasA, sides.aliasB);
  if (association == nullptr) {
    const std::optional<std::string> value = ColumnValue(rows, columns, sides.columnB);
    if (!value || value->empty()) return ImportStepEnd::Next;
    return PlainLinks(sides, itemB, *value);
  }
  Associate(*association, classA, classB, itemA, itemB, rows, columns);
  return ImportStepEnd::Next;
}

ImportStepEnd ImportLinks::PlainLinks(const ImportLinkSides& sides, const Variant& itemB, const std::string& value) {
  std::vector<Variant> items;
  Try([&] { items = n_.FindAllByKeyField(sides.columnB, value, n_.FolderByAlias(sides.aliasA)); });
  for (const Variant& item : items) {
    n_.DoEvents();
    bool linked = false;
    Try([&] { linked = n_.LinkExists(item, itemB); });
    if (!linked) {
      Try([&] { n_.AddLink(item, itemB); });
      n_.DoEvents();
      Try([&] { n_.WriteKeyFields(item, itemB); });
      n_.DoEvents();
      Try([&] { n_.UpdateQvLinks(item); });
      n_.DoEvents();
      Try([&] { n_.Save(item); });
    }
    if (n_.CancelRequested()) return ImportStepEnd::EndRun;
  }
  return ImportStepEnd::Next;
}

void ImportLinks::Associate(runtime::FolderClassFace& association, runtime::FolderClassFace& classA,
                            runtime::FolderClassFace& classB, const Variant& itemA, const Variant& itemB,
                            ado::Recordset& rows, const std::vector<ado::ColumnInfo>& columns) {
  Variant existing = Variant::Nothing();
  const std::string key = association.ConnectKeyField;
  if (!key.empty()) {
    Variant folder = Variant::Nothing();
    Try([&] { folder = association.Folder(); });
    const std::string value = vb::Trim(ColumnValue(rows, columns, key).value_or(std::string()));
    if (!value.empty()) {
      Try([&] { existing = n_.FindByKeyField(key, value, folder); });
    } else if (FilterableColumnName(classA.ConnectKeyField) && FilterableColumnName(classB.ConnectKeyField)) {
      // The two items' own key values, each quoted: a value from the
      // database cannot change what the filter asks.
      const std::string filter = "[" + classA.ConnectKeyField + "] = " +
                                 outlook::Quote(n_.FieldText(itemA, classA.ConnectKeyField)) + " And [" +
                                 classB.ConnectKeyField + "] = " +
                                 outlook::Quote(n_.FieldText(itemB, classB.ConnectKeyField));
      Try([&] { existing = n_.FindFirst(folder, filter); });
    }
  }
  Try([&] { n_.CreateAssociationItem(itemA, itemB, existing); });
  if (association.AssociatingKeyIsPrimary && association.Associations.size() >= 2) {
    if (WritePrimaryKeys(itemA, itemB, association.Associations[1])) Try([&] { n_.Save(itemA); });
  }
  if (association.AssociatedKeyIsPrimary && !association.Associations.empty()) {
    if (WritePrimaryKeys(itemB, itemA, association.Associations[0])) Try([&] { n_.Save(itemB); });
  }
}

bool ImportLinks::WritePrimaryKeys(const Variant& into, const Variant& primary, const std::string& alias) {
  const std::string stem = "qvPrimary" + n_.Singular(alias);
  bool written = false;
  const std::pair<std::string, bool> fields[] = {{stem + "SearchKey", true}, {stem + "EntryID", false}};
  for (const auto& field : fields) {
    const std::string& name = field.first;
    const bool searchKey = field.second;
    bool exists = false;
    Try([&] { exists = n_.FormFieldExists(into, name); });
    if (!exists) continue;
    const std::string value = searchKey ? n_.SearchKey(primary) : n_.EntryID(primary);
    written = Try([&] { n_.WriteUserProperty(into, name, value, 0); }) || written;
  }
  return written;
}

void ImportLinks::FinishJournals(const ImportRunState& run) {
  // Only the activities this run imported take the folder's form; what the
  // folder held before stays as it is.
  if (run.journalEntryIds.empty()) return;
  const Variant folder = n_.FolderByAlias("Journals");
  if (!folder.HoldsObject()) return;
  const std::string messageClass = n_.FolderMessageClass(folder);
  if (messageClass.empty()) return;
  for (const std::string& entryId : run.journalEntryIds) {
    Try([&] {
      const Variant item = n_.ItemByEntryID(entryId);
      if (!item.HoldsObject()) return;
      n_.PutProperty(item, "MessageClass", Variant(messageClass));
      n_.Save(item);
    });
    n_.DoEvents();
  }
}

}  // namespace qv::sync
