#include "addin/sync/import_links.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "addin/runtime/run_scope.h"
#include "addin/sync/import_held_items.h"
#include "addin/sync/import_columns.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/unit_of_work.h"

namespace qv::sync {

namespace {

std::string LinkValueText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty() || value.IsObject()) return {};
  std::string text;
  if (!Try([&] { text = value.ToString(); })) return {};
  return text;
}

std::string LinksStatus(const std::string& lead, const std::string& a, const std::string& b, long position,
                        long count) {
  return lead + " " + ImportValue(a) + " and " + ImportValue(b) + "... Item " + ImportValue(std::to_string(position)) +
         " of " + ImportValue(std::to_string(count));
}

// The saves of one link (its item, its partner, the association item) land
// in one commit of the store, one sync of its log, instead of one each. A
// save that fails is undone alone, as without the unit, and the unit is
// committed however the writes end, so the store keeps every save that went
// through, as the plain saves would. Inside the unit of several rows
// (ImportRowUnits) it joins that one; the first row of each such unit
// still looks its items up outside any (inside a transaction the store
// keeps none of its answers).
template <class Writes>
void WriteInOneUnit(const Variant& item, Writes&& writes) {
  std::unique_ptr<mapi::UnitOfWork> unit;
  Try([&] { unit = outlook::UnitOfWorkFor(item); });
  const auto commit = [&] {
    if (unit) Try([&] { unit->Commit(); });
  };
  {
    const UndoOnThrow keepOnThrow(commit);
    writes();
  }
  commit();
}

// The items the records step left open, let go: while one lives, the
// client answers its EntryID with it.
void LetGoOfMadeItems(ImportRun& run) {
  for (ImportedItems& made : run.imported) made.items.clear();
}

}  // namespace

// The rows of a link's table, read by the column names its catalogue gives.
struct ImportLinks::Rows {
  ImportDatabase& database;
  std::string table;
  std::shared_ptr<ado::Recordset> rows;

  // The row's value in the column of that name (any case); nothing for a
  // column the catalogue does not list.
  // The catalogue's answers by the name asked: a read-only file's
  // catalogue stays as it is for the run, and each row asks the same few.
  std::map<std::string, std::string> names;

  std::optional<std::string> Value(const std::string& column) {
    std::string name;
    if (auto known = names.find(column); known != names.end()) {
      name = known->second;
    } else if (Try([&] { name = database.ColumnName(table, column); })) {
      names.emplace(column, name);
    }
    if (name.empty()) return std::nullopt;
    std::optional<std::string> text;
    Try([&] { text = LinkValueText(rows->Fields().Item(Variant(name)).Value()); });
    return text;
  }
};

// The items the run made on the two sides, found again by their keys, and
// the association items the entry made.
struct ImportLinks::HeldSides {
  ImportHeldItems a;
  ImportHeldItems b;
  ImportMadeAssociations associations;
};

ImportLinkSides LinkSidesOf(const std::vector<ImportLink>& links, std::size_t index, std::size_t associations) {
  const ImportLink& link = links[index];
  ImportLinkSides sides;
  sides.source = link.table;
  if (associations == 2 && index + 1 < links.size()) {
    const ImportLink& next = links[index + 1];
    sides.paired = true;
    if (vb::Like(link.column, "qv*2*")) {
      sides.aliasA = next.target;
      sides.aliasB = link.target;
      sides.columnB = link.column;
    } else {
      sides.aliasA = link.target;
      sides.aliasB = next.target;
      sides.columnB = next.column;
    }
    return sides;
  }
  sides.aliasA = link.table;
  sides.aliasB = link.target;
  sides.columnB = link.column;
  return sides;
}

std::string ImportLinks::FolderKey(const std::string& alias) {
  std::string key = "qv";
  for (const std::string& word : vb::Split(alias, " ")) {
    if (!word.empty()) key += n_.Singular(word);
  }
  return key + "ID";
}

ImportStepEnd ImportLinks::CreateLinks(ImportRun& run) {
  primaryNames_.clear();
  // The step links the same companies and contacts row after row: the run
  // of links reads each one's search key once, and lets go of it however
  // the step ends.
  const runtime::RunScope<ImportNeighbours, &ImportNeighbours::BeginLinkRun, &ImportNeighbours::EndLinkRun> linkRun(n_);
  // However the step ends, nothing holds the made items open after it.
  struct MadeItemsLetGo {
    ImportRun& run;
    ~MadeItemsLetGo() { LetGoOfMadeItems(run); }
  } const letGo{run};
  ImportProgress& progress = run.progress;
  if (!run.links.empty()) {
    progress.SetStatus("Create Associations ...");
    progress.DoEvents();
  }
  for (std::size_t i = 0; i < run.links.size(); ++i) {
    progress.SetStatus("Create Associations ...");
    progress.DoEvents();
    runtime::FolderClassFace* source = n_.FolderClass(run.links[i].table);
    if (source != nullptr) {
      const ImportLinkSides sides = LinkSidesOf(run.links, i, source->Associations.size());
      if (sides.paired) ++i;
      const ImportStepEnd end = LinkEntry(sides, run);
      if (end != ImportStepEnd::Done) return end;
    }
    progress.DoEvents();
    if (progress.CancelRequested()) return ImportStepEnd::Cancelled;
  }
  // Journals' activities are read as stored.
  LetGoOfMadeItems(run);
  FinishJournals(run);
  return ImportStepEnd::Done;
}

ImportStepEnd ImportLinks::LinkEntry(const ImportLinkSides& sides, ImportRun& run) {
  runtime::FolderClassFace* classA = n_.FolderClass(sides.aliasA);
  runtime::FolderClassFace* classB = n_.FolderClass(sides.aliasB);
  if (classA == nullptr || classB == nullptr) return ImportStepEnd::Done;
  Rows rows{run.database, sides.source, nullptr, {}};
  // A table that cannot be read is passed over, as the rows step passes
  // over one it cannot open.
  if (!Try([&] { rows.rows = run.database.OpenTable(sides.source); }) || !rows.rows) return ImportStepEnd::Done;
  long count = 0;
  Try([&] { count = rows.rows->RecordCount(); });
  // Rows find their items through the folder keys of the two sides.
  for (runtime::FolderClassFace* side : {classA, classB}) {
    if (side->Associations.empty()) side->ConnectKeyField = FolderKey(side->FolderAlias());
  }
  HeldSides held{ImportHeldItems(n_, run, sides.aliasA, classA->ConnectKeyField),
                 ImportHeldItems(n_, run, sides.aliasB, classB->ConnectKeyField), ImportMadeAssociations(n_)};
  ImportProgress& progress = run.progress;
  // Several rows' saves land in one unit, committed however the rows end.
  ImportRowUnits units;
  long position = 0;
  // The bar takes no maximum below its minimum: an empty table leaves it.
  if (count > 0) progress.SetProgress(position, count);
  progress.SetStatus(LinksStatus("Creating Associations/Links for", sides.aliasA, sides.aliasB, position, count));
  progress.DoEvents();
  while (!rows.rows->Eof()) {
    const ImportStepEnd end = LinkRow(sides, *classA, *classB, rows, held, units, run);
    if (end != ImportStepEnd::Done) return end;
    units.RowDone();
    if (!Try([&] { rows.rows->MoveNext(); })) break;
    ++position;
    if (position <= count) progress.SetProgress(position, count);
    progress.SetStatus(LinksStatus("Creating Links for", sides.aliasA, sides.aliasB, position, count));
    progress.DoEvents();
    if (progress.CancelRequested()) return ImportStepEnd::Cancelled;
  }
  return ImportStepEnd::Done;
}

ImportStepEnd ImportLinks::LinkRow(const ImportLinkSides& sides, runtime::FolderClassFace& classA,
                                   runtime::FolderClassFace& classB, Rows& rows, HeldSides& held,
                                   ImportRowUnits& units, ImportRun& run) {
  const Variant folderA = n_.FolderByAlias(sides.aliasA);
  if (!folderA.HoldsObject()) return ImportStepEnd::Done;
  const std::optional<std::string> keyA = rows.Value(classA.ConnectKeyField);
  if (!keyA || keyA->empty()) return ImportStepEnd::Done;
  Variant itemA = Variant::Nothing();
  Try([&] { itemA = held.a.Find(*keyA, folderA); });
  if (!itemA.HoldsObject()) return ImportStepEnd::Done;
  const Variant folderB = n_.FolderByAlias(sides.aliasB);
  if (!folderB.HoldsObject()) return ImportStepEnd::Done;
  // A table that joins a folder to itself names the second item in its
  // second key column.
  const bool sameFolder = classA.FolderAlias() == classB.FolderAlias();
  const std::string columnOfB =
      sameFolder ? vb::Left(classA.ConnectKeyField, vb::Len(classA.ConnectKeyField) - 2) + "2ID" : classB.ConnectKeyField;
  const std::optional<std::string> keyB = rows.Value(columnOfB);
  if (!keyB || keyB->empty()) return ImportStepEnd::Done;
  Variant itemB = Variant::Nothing();
  Try([&] { itemB = held.b.Find(*keyB, folderB); });
  if (!itemB.HoldsObject()) return ImportStepEnd::Done;

  runtime::FolderClassFace* association = n_.AssociationClass(sides.aliasA, sides.aliasB);
  if (association == nullptr) {
    const std::optional<std::string> value = rows.Value(sides.columnB);
    if (!value || value->empty()) return ImportStepEnd::Done;
    return PlainLinks(sides, itemB, *value, units, run);
  }
  Associate(*association, classA, classB, itemA, itemB, rows, held, units);
  return ImportStepEnd::Done;
}

ImportStepEnd ImportLinks::PlainLinks(const ImportLinkSides& sides, const Variant& itemB, const std::string& value,
                                      ImportRowUnits& units, ImportRun& run) {
  ImportProgress& progress = run.progress;
  std::vector<Variant> items;
  Try([&] { items = n_.FindAllByKeyField(sides.columnB, value, n_.FolderByAlias(sides.aliasA)); });
  for (const Variant& item : items) {
    progress.DoEvents();
    bool linked = false;
    Try([&] { linked = n_.LinkExists(item, itemB); });
    if (!linked) {
      units.Begin(item);
      WriteInOneUnit(item, [&] {
        Try([&] { n_.AddLink(item, itemB); });
        progress.DoEvents();
        Try([&] { n_.WriteKeyFields(item, itemB); });
        progress.DoEvents();
        Try([&] { n_.UpdateQvLinks(item); });
        progress.DoEvents();
        Try([&] { n_.Save(item); });
      });
    }
    if (progress.CancelRequested()) return ImportStepEnd::Cancelled;
  }
  return ImportStepEnd::Done;
}

void ImportLinks::Associate(runtime::FolderClassFace& association, runtime::FolderClassFace& classA,
                            runtime::FolderClassFace& classB, const Variant& itemA, const Variant& itemB, Rows& rows,
                            HeldSides& held, ImportRowUnits& units) {
  Variant existing = Variant::Nothing();
  bool filtered = false;
  const std::string key = association.ConnectKeyField;
  if (!key.empty()) {
    Variant folder = Variant::Nothing();
    Try([&] { folder = association.Folder(); });
    const std::string value = vb::Trim(rows.Value(key).value_or(std::string()));
    if (!value.empty()) {
      Try([&] { existing = n_.FindByKeyField(key, value, folder); });
    } else if (FilterableColumnName(classA.ConnectKeyField) && FilterableColumnName(classB.ConnectKeyField)) {
      // The two items' own key values, each quoted: a value from the
      // database cannot change what the filter asks.
      const std::string valueA = n_.FieldText(itemA, classA.ConnectKeyField);
      const std::string valueB = n_.FieldText(itemB, classB.ConnectKeyField);
      filtered = true;
      // A search whose answer the entry knows is left out.
      const bool none = held.associations.NoneFor(folder, valueA, valueB);
      if (!none) {
        const std::string filter = "[" + classA.ConnectKeyField + "] = " + QuoteFilterValue(valueA) + " And [" +
                                   classB.ConnectKeyField + "] = " + QuoteFilterValue(valueB);
        Try([&] { existing = n_.FindFirst(folder, filter); });
      }
    }
  }
  std::vector<PrimarySide> sides;
  if (association.AssociatingKeyIsPrimary && association.Associations.size() >= 2) {
    sides.push_back({&itemA, &itemB, association.Associations[1]});
  }
  if (association.AssociatedKeyIsPrimary && !association.Associations.empty()) {
    sides.push_back({&itemB, &itemA, association.Associations[0]});
  }
  units.Begin(itemA);
  Variant made = Variant::Nothing();
  WriteInOneUnit(itemA, [&] { made = WriteAssociation(itemA, itemB, existing, association, sides); });
  if (filtered) held.associations.Made(made, classA.ConnectKeyField, classB.ConnectKeyField);
}

Variant ImportLinks::WriteAssociation(const Variant& itemA, const Variant& itemB, const Variant& existing,
                                      runtime::FolderClassFace& association, std::vector<PrimarySide>& sides) {
  // Keys written before the association is made ride on the saves it
  // makes of its two items, instead of a save of their own after it.
  for (PrimarySide& side : sides) {
    // A partner not stored yet gets its id from the making's save of it.
    side.first = !n_.EntryID(*side.primary).empty() && PrimaryKeysFirst(association, *side.into, side.alias);
    if (side.first) side.written = WritePrimaryKeys(association, *side.into, *side.primary, side.alias);
  }
  Variant made = Variant::Nothing();
  Try([&] { made = n_.CreateAssociationItem(itemA, itemB, existing); });
  for (PrimarySide& side : sides) {
    if (side.first) {
      bool unsaved = true;
      Try([&] { unsaved = n_.HasUnsavedChanges(*side.into); });
      if (side.written && unsaved) Try([&] { n_.Save(*side.into); });
    } else if (WritePrimaryKeys(association, *side.into, *side.primary, side.alias)) {
      Try([&] { n_.Save(*side.into); });
    }
  }
  return made;
}

const ImportLinks::PrimaryNames& ImportLinks::PrimaryNamesOf(runtime::FolderClassFace& association,
                                                              const std::string& alias) {
  const auto key = std::make_pair(static_cast<const runtime::FolderClassFace*>(&association), alias);
  if (auto known = primaryNames_.find(key); known != primaryNames_.end()) return known->second;
  PrimaryNames names;
  const std::string stem = "qvPrimary" + n_.Singular(alias);
  names.searchKey = stem + "SearchKey";
  names.entryId = stem + "EntryID";
  Try([&] {
    if (association.AssociatingKeyIsPrimary) names.own = association.AssociatingKeyField();
    if (names.own.empty() && association.AssociatedKeyIsPrimary) names.own = association.AssociatedKeyField();
  });
  if (!names.own.empty()) {
    names.ownSearchKey = vb::Replace(names.own, "EntryID", "SearchKey");
    const std::string lowerOwn = vb::LCase(names.own);
    const std::string lowerOwnSearchKey = vb::LCase(names.ownSearchKey);
    for (const std::string* name : {&names.searchKey, &names.entryId}) {
      const std::string lower = vb::LCase(*name);
      names.sameName = names.sameName || lower == lowerOwn || lower == lowerOwnSearchKey;
    }
  }
  return primaryNames_.emplace(key, std::move(names)).first->second;
}

bool ImportLinks::PrimaryKeysFirst(runtime::FolderClassFace& association, const Variant& into,
                                   const std::string& alias) {
  // Making the association writes one primary key of its own (the
  // associating key when it is primary, else the associated one) into an
  // item whose key or search key is still empty, and then also the
  // company name of a contact. Written first, keys of that same name
  // would stop it: only an item that has both already, or keys of another
  // name, are written first.
  const PrimaryNames& names = PrimaryNamesOf(association, alias);
  if (names.own.empty() || !names.sameName) return true;
  bool filled = false;
  Try([&] { filled = !n_.FieldText(into, names.own).empty() && !n_.FieldText(into, names.ownSearchKey).empty(); });
  return filled;
}

bool ImportLinks::WritePrimaryKeys(runtime::FolderClassFace& association, const Variant& into,
                                   const Variant& primary, const std::string& alias) {
  const PrimaryNames& names = PrimaryNamesOf(association, alias);
  bool written = false;
  const std::pair<const std::string*, bool> fields[] = {{&names.searchKey, true}, {&names.entryId, false}};
  for (const auto& field : fields) {
    const std::string& name = *field.first;
    const bool searchKey = field.second;
    bool exists = false;
    Try([&] { exists = n_.FormFieldExists(into, name); });
    if (!exists) continue;
    const std::string value = searchKey ? n_.SearchKey(primary) : n_.EntryID(primary);
    written = Try([&] { n_.WriteUserProperty(into, name, value, 0); }) || written;
  }
  return written;
}

void ImportLinks::FinishJournals(ImportRun& run) {
  // Only the activities this run imported take the folder's form; what the
  // folder held before stays as it is.
  std::vector<std::string> entryIds;
  for (const ImportedItems& made : run.imported) {
    if (made.alias == "Journals") entryIds.insert(entryIds.end(), made.entryIds.begin(), made.entryIds.end());
  }
  if (entryIds.empty()) return;
  const Variant folder = n_.FolderByAlias("Journals");
  if (!folder.HoldsObject()) return;
  std::string messageClass;
  Try([&] { messageClass = n_.FolderMessageClass(folder); });
  if (messageClass.empty()) return;
  for (const std::string& entryId : entryIds) {
    Try([&] {
      const Variant item = n_.ItemByEntryID(entryId);
      if (!item.HoldsObject()) return;
      n_.PutProperty(item, "MessageClass", Variant(messageClass));
      n_.Save(item);
    });
    run.progress.DoEvents();
  }
}

}  // namespace qv::sync
