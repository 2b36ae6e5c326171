/*
 * Fills list controls from pick lists and from database tables, and selects the rows that match
 * the item's present value. LoadFromItem takes its entries from a field of the given item or,
 * without one, from a pick-list item found by subject in the pick-list folder. Results of that
 * search are held in kept_ under a mark of the folder's contents, so an unchanged folder need not
 * be searched again. LoadFromDb is independent of this and reads one column of a table or query.
 * Both read the shown text before clearing the control.
 */
#include "addin/controls/pick_list_loader.h"

#include <algorithm>
#include <vector>

#include "addin/controls/list_control_members.h"
#include "addin/controls/pick_list_entries.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/arrays.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/dao.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/shipped_data.h"

namespace qv::controls {

namespace {

constexpr const char* kPickListModule = "modQuorvel";

// Null, Empty, arrays and values that cannot be converted read as empty text, so one odd cell does
// not stop a comparison.
std::string PickListText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty() || value.IsArray()) return {};
  return ValueOr([&] { return value.ToString(); }, std::string());
}

// Rows whose text equals one of the choice's values (without regard to
// case) are selected: every such row for several values, the first for
// one; an array choice selects every row it holds.
void SelectPickListChoice(const Variant& control, const Variant& choice, bool textShownBefore) {
  if (choice.IsArray()) {
    std::vector<std::string> parts;
    for (const Variant& v : choice.AsArray().data) parts.push_back(PickListText(v));
    // The closing ";" lets the last part match like the others: "Red" and "Green" join to
    // "red;green;", and the row "Green" is looked up as "green;".
    const std::string joined = vb::LCase(vb::Join(parts, ";") + ";");
    const long rows = ValueOr([&] { return ListRowCount(control); }, 0L);
    for (long r = 0; r < rows; ++r) {
      Try([&] {
        const std::string row = vb::LCase(PickListText(ListCell(control, 0, r))) + ";";
        if (joined.find(row) != std::string::npos) SetListSelected(control, r, true);
      });
    }
    return;
  }
  // A single-text choice gives way to the text the control already showed, while an array choice
  // above is applied regardless.
  if (textShownBefore) return;
  const std::string text = PickListText(choice);
  if (text.empty()) return;
  std::vector<std::string> values;
  // Only a comma followed by a blank separates values: "Red, Green" is two values, "Red,Green" is
  // one.
  const bool several = vb::Like(text, "*, *");
  if (several) {
    for (const std::string& v : vb::Split(text, ", ")) values.push_back(vb::LCase(v));
  } else {
    values.push_back(vb::LCase(text));
  }
  const long rows = ValueOr([&] { return ListRowCount(control); }, 0L);
  for (long r = 0; r < rows; ++r) {
    // A return inside the lambda leaves only the current row, so the flag carries the decision to
    // end the loop outside.
    bool stop = false;
    Try([&] {
      const std::string row = vb::LCase(PickListText(ListCell(control, 0, r)));
      if (std::find(values.begin(), values.end(), row) == values.end()) return;
      SetListSelected(control, r, true);
      stop = !several;
    });
    if (stop) return;
  }
}

}  // namespace

Variant PickListLoader::PickListFolder() {
  const Variant folder = s_.neighbours.FolderByAlias(s_.neighbours.PickListFolderAlias());
  if (!folder.HoldsObject()) return Variant::Nothing();
  return s_.neighbours.FolderToWorkIn(folder);
}

// An empty result means there is no second name to search for: translation is not wanted, the
// language is English, or the translator gave the name back unchanged.
std::string PickListLoader::TranslatedName(const std::string& pickList, bool translated) {
  if (!translated || vb::LCase(s_.neighbours.Language()) == "english") return {};
  const std::string translation = s_.translator.Translate(pickList);
  return translation != pickList ? translation : std::string();
}

Variant PickListLoader::FindIn(const Variant& folder, const std::string& pickList, const std::string& translation) {
  // A failing search counts as finding nothing.
  auto find = [&](const std::string& name) {
    return ValueOr([&] { return s_.search.FindMessageByKeyField(stores::kKeySubject, name, folder, true, false); },
                   Variant::Nothing());
  };
  // The translated name goes first, so a localized list wins over the original, which serves as
  // the fallback.
  Variant found;
  if (!translation.empty()) found = find(translation);
  if (!found.HoldsObject()) found = find(pickList);
  return found.HoldsObject() ? found : Variant::Nothing();
}

// Searches the folder on each call and neither reads nor fills kept_.
Variant PickListLoader::FindPickList(const std::string& pickList, bool translated) {
  const Variant folder = PickListFolder();
  if (!folder.HoldsObject()) return Variant::Nothing();
  return FindIn(folder, pickList, TranslatedName(pickList, translated));
}

// A null result means nothing is known under this mark. A result without entries means the list
// was searched for and not found. The pointer leads into kept_, so it must not be used after Keep
// has changed that vector.
const PickListLoader::KeptPickList* PickListLoader::Kept(const std::optional<runtime::FolderContentsMark>& mark,
                                                         const std::string& pickList,
                                                         const std::string& translation,
                                                         const std::string& field) const {
  if (!mark) return nullptr;
  for (const KeptPickList& kept : kept_) {
    if (kept.name == pickList && kept.translation == translation && kept.field == field && kept.mark.SameAs(*mark)) {
      return &kept;
    }
  }
  return nullptr;
}

void PickListLoader::Keep(const std::optional<runtime::FolderContentsMark>& mark, const std::string& pickList,
                          const std::string& translation, const std::string& field,
                          std::optional<std::vector<std::string>> entries) {
  if (!mark) return;
  // What was kept under an older mark of the folder is read again anyway.
  std::erase_if(kept_, [&](const KeptPickList& kept) {
    // The field is left out of this test, so an entry stored under another field prefix is
    // replaced and not kept beside the new one.
    return !kept.mark.SameAs(*mark) || (kept.name == pickList && kept.translation == translation);
  });
  // New entries go to the back, so the front one is the oldest and makes room.
  if (kept_.size() >= kKeptPickListsMost) kept_.erase(kept_.begin());
  kept_.push_back(KeptPickList{*mark, pickList, translation, field, std::move(entries)});
}

// Works in two stages. Finding the source comes first, and a failure there is reported and leaves
// the control untouched. Filling comes after, where each step may fail alone, so a control lacking
// one member still gets its rows.
void PickListLoader::LoadFromItem(const Variant& control, const std::string& pickList, bool sorted, const Variant& item,
                                  const std::string& restriction, const Variant& itemWrapper) {
  modQVL::TraceScope trace(s_.tracer, kPickListModule, "LoadPickListFromItem");
  Variant source;
  std::string entryField;
  std::string wrapperAlias;
  std::string pickListAlias;
  std::optional<runtime::FolderContentsMark> mark;
  std::string keptName;
  std::string keptTranslation;
  std::optional<std::vector<std::string>> keptEntries;
  try {
    if (!s_.neighbours.ExplorerShown()) return;
    if (itemWrapper.HoldsObject()) wrapperAlias = PickListText(Variant(runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).Alias()));
    if (item.HoldsObject()) {
      source = item;
      entryField = pickList;
      // With an item at hand the alias is needed only to compare it with the form's alias, so a
      // failed lookup falls back to the standard name. Without an item the alias leads to the
      // folder, and a failure is reported.
      pickListAlias = ValueOr([&] { return s_.neighbours.PickListFolderAlias(); }, std::string("PickLists"));
    } else {
      pickListAlias = s_.neighbours.PickListFolderAlias();
      const Variant folder = PickListFolder();
      if (!folder.HoldsObject()) return;
      const std::string translation = TranslatedName(pickList, true);
      // Taken before the search, so that a change while it reads shows in
      // the next window's mark.
      mark = s_.neighbours.ContentsMark(folder);
      keptName = pickList;
      keptTranslation = translation;
      // The list field is named anew with the field prefix of the moment.
      entryField = s_.prefix.Prefix() + "PickValues";
      if (const KeptPickList* kept = Kept(mark, pickList, translation, entryField)) {
        // The earlier search under this mark found no such list, so the control keeps its rows, as
        // after a fresh search that finds nothing.
        if (!kept->entries) return;
        // Copied, because the entries are moved and may be sorted below while the kept ones must
        // stay in stored order.
        keptEntries = *kept->entries;
      } else {
        source = FindIn(folder, pickList, translation);
        if (!source.HoldsObject()) {
          // A miss is remembered too, which spares further searches until the folder's mark
          // changes.
          Keep(mark, pickList, translation, entryField, std::nullopt);
          return;
        }
      }
    }
    // On a form of the pick-list folder a Tag may name the field without its prefix; the current
    // prefix is then put in front.
    if (vb::LCase(entryField) == "pickvalues" && vb::LCase(wrapperAlias) == "picklists") {
      entryField = s_.prefix.Prefix() + "PickValues";
    }
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "LoadPickListFromItem", e);
    return;
  }

  // From here on a failing step is passed over.
  Variant choice;
  Try([&] {
    const std::string field = PickListChoiceField(GetMember(control, "Tag").ToString());
    if (field.empty()) return;
    // Two parents above the control is the object whose CurrentItem is shown. If any of this
    // fails, choice stays Empty and no row is selected.
    const Variant shown = GetMember(GetMember(GetMember(control, "Parent"), "Parent"), "CurrentItem");
    choice = s_.neighbours.FieldValue(shown, field);
  });
  std::vector<std::string> entries;
  if (keptEntries) {
    entries = std::move(*keptEntries);
  } else if (Try([&] { entries = PickListEntriesOf(s_.neighbours.FieldValue(source, entryField)); }) &&
             !keptName.empty()) {
    Keep(mark, keptName, keptTranslation, entryField, entries);
  }
  // Whole entries are sorted, including a "=value" part. The result replaces entries only at the
  // end, so a failed sort leaves the stored order.
  if (sorted && !entries.empty()) {
    Try([&] {
      std::vector<Variant> values(entries.begin(), entries.end());
      Variant list = Variant::MakeArray(std::move(values));
      modArrays::SelectionSortText(s_.tracer, list, "ascending");
      std::vector<std::string> ordered;
      for (const Variant& v : list.AsArray().data) ordered.push_back(PickListText(v));
      entries = std::move(ordered);
    });
  }
  std::string shownBefore;
  Try([&] { shownBefore = ListText(control); });
  Try([&] { ClearList(control); });
  // On forms of the pick-list folder and of "Field Mappings" an entry stays whole, so "Germany=DE"
  // appears as one text. Elsewhere the row shows "Germany" and holds "DE" in column 1.
  const bool splitCoded = !EqualsNoCase(wrapperAlias, pickListAlias) && !EqualsNoCase(wrapperAlias, "field mappings");
  for (const std::string& entry : entries) {
    // A restriction is the beginning an entry must have: "Ger" lets "Germany=DE" through and skips
    // "France=FR". Without one, only empty entries are skipped.
    if (!restriction.empty() ? !vb::Like(entry, restriction + "*") : entry.empty()) continue;
    const PickListEntry parsed = ParsePickListEntry(entry);
    if (parsed.coded && splitCoded) {
      Try([&] {
        // The row must exist before its second column can be set. If the control has no Column,
        // the text row stays.
        AddListRow(control, Variant(parsed.text));
        SetListCell(control, 1, ListRowCount(control) - 1, Variant(parsed.value));
      });
    } else {
      Try([&] { AddListRow(control, Variant(entry)); });
    }
    if (!shownBefore.empty() && shownBefore == entry) Try([&] { SetListCurrentRow(control, ListRowCount(control) - 1); });
  }
  // Restored after the filling whether or not an entry matched, so a text typed by hand can
  // survive a reload.
  if (!shownBefore.empty()) Try([&] { SetListText(control, shownBefore); });
  SelectPickListChoice(control, choice, !shownBefore.empty());
}

// Returns what follows the first "fieldname", up to the next one or the end of the Tag, without
// "=" and outer blanks. In "Sorted;FieldName=City" the key starts at 7, so the rest from 16 is
// "=City" and the result "City". The search ignores case, but the result keeps the Tag's own
// letters.
std::string PickListChoiceField(const std::string& tag) {
  const std::string lower = vb::LCase(tag);
  const std::size_t first = lower.find("fieldname");
  if (first == std::string::npos) return {};
  const std::size_t from = first + 9;
  const std::size_t second = lower.find("fieldname", from);
  const std::string rest = tag.substr(from, second == std::string::npos ? std::string::npos : second - from);
  return vb::Trim(vb::Replace(rest, "=", ""));
}

// A relative path is taken from the shipped folder: "data/lists.mdb" becomes that file below it,
// with "." and ".." steps resolved in the text alone. An absolute path, or any path when the
// folder is unknown, is returned as given.
std::string ListDatabasePath(const std::string& connectionSource, const std::filesystem::path& shippedFolder) {
  const std::filesystem::path given(connectionSource);
  if (connectionSource.empty() || given.is_absolute() || shippedFolder.empty()) return connectionSource;
  return (shippedFolder / given).lexically_normal().string();
}

void PickListLoader::LoadFromDb(const Variant& control, const std::string& connectionSource,
                                const std::string& recordSource, std::string& boundColumn) {
  modQVL::TraceScope trace(s_.tracer, kPickListModule, "LoadPickListFromDb");
  std::shared_ptr<ado::dao::Database> db;
  std::shared_ptr<ado::dao::Recordset> records;
  try {
    // Read-only, and only a table or query the database itself has: the
    // Tag names the source, it never runs SQL text or writes the file.
    db = ado::dao::DBEngine::Create()->OpenDatabase(ListDatabasePath(connectionSource, win::ShippedDataFolder()), true);
    std::string table = recordSource;
    // "[Orders]" becomes "Orders", as the names it is compared with carry no added brackets. The
    // size test comes first because front and back must not be called on an empty text.
    if (table.size() >= 2 && table.front() == '[' && table.back() == ']') table = table.substr(1, table.size() - 2);
    const std::vector<std::string> names = db->TableAndQueryNames();
    const auto known = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, table); });
    if (known == names.end()) {
      throw AutomationError(3078, "DAO.Database",
                            "'" + recordSource + "' is no table or query of " + connectionSource +
                                "; a list names a table or query, never SQL text.");
    }
    // Opened under the database's own spelling of the name, since the comparison above ignores
    // case.
    records = db->OpenRecordset(*known);
    const std::string shownBefore = ValueOr([&] { return ListText(control); }, std::string());
    // Without a bound column the first field is used, and its name goes back to the caller. An
    // empty table leaves the argument as it was.
    if (!records->Eof() && boundColumn.empty()) boundColumn = records->Item(Variant::Long(0))->Name();
    // Cleared only once the source is open, so a wrong path or name leaves the old rows in place.
    ClearList(control);
    while (!records->Eof()) {
      const Variant value = records->Item(Variant(boundColumn))->Value();
      AddListRow(control, value);
      if (!shownBefore.empty() && PickListText(value) == shownBefore) SetListCurrentRow(control, ListRowCount(control) - 1);
      // Lets waiting messages be handled after each row, so a long table does not block the
      // windows.
      s_.neighbours.Pump();
      records->MoveNext();
    }
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "LoadPickListFromDb", e);
  }
  // Runs after success and failure alike. Either pointer is null if its open never succeeded, and
  // the records close before the database they came from.
  if (records) Try([&] { records->Close(); });
  if (db) Try([&] { db->Close(); });
}

}  // namespace qv::controls
