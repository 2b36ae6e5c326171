/*
 * Fills a form's list control from a folder and keeps the control usable when single steps fail.
 * Load decides whether to run at all and holds the busy mark. Fill then finds the folder, obtains
 * its items by a direct key search, a restriction or the whole folder, and turns them into rows.
 * The control is locked only while rows are added, and the text it showed before is put back. Most
 * calls are wrapped singly in Try, so one failure costs that step and not the load.
 */
#include "addin/controls/folder_list_loader.h"

#include <set>
#include <vector>

#include "addin/controls/list_control_members.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"
#include "platform/windows/message_box.h"

namespace qv::controls {

namespace {

constexpr const char* kFolderListModule = "modQuorvel";

// Null, empty, array and object values, and those that fail to convert, all become empty text,
// which Fill treats as no value.
std::string FolderListText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty() || value.IsArray() || value.IsObject()) return {};
  return ValueOr([&] { return value.ToString(); }, std::string());
}

// Case is ignored: with "EntryID", the column "AssociatedEntity" becomes "AssociatedEntryID". A
// name without "entity" comes back unchanged.
std::string FolderListReplaceEntity(const std::string& column, const std::string& with) {
  return vb::Replace(column, "entity", with, 1, -1, vb::CompareMode::Text);
}

// Clears the busy mark however the load ends.
class FolderListBusy {
 public:
  explicit FolderListBusy(bool& busy) : busy_(busy) { busy_ = true; }
  ~FolderListBusy() { busy_ = false; }
  FolderListBusy(const FolderListBusy&) = delete;
  FolderListBusy& operator=(const FolderListBusy&) = delete;

 private:
  bool& busy_;
};

}  // namespace

// With prefix "P" and column "AssociatingEntity" both clauses are joined by OR; with
// "AssociatedEntity" only the [PAssociatingSearchKey] clause remains.
std::string CurrentViewFilter(const std::string& prefix, const std::string& boundColumn, const std::string& searchKey) {
  const std::string key = outlook::Quote(searchKey);
  std::string filter = "[" + prefix + "AssociatingSearchKey] = " + key;
  if (vb::InStr(boundColumn, "Associating", vb::CompareMode::Text) > 0) {
    filter += " OR [" + prefix + "AssociatedSearchKey] = " + key;
  }
  return filter;
}

std::optional<std::size_t> FolderListLoader::AssociationCount(const std::string& alias) {
  const Variant folderClass = s_.folderClasses.FolderClassByAlias(alias);
  // No value means no such folder class, which differs from a class that associates zero aliases;
  // callers test for both.
  if (!folderClass.HoldsObject()) return std::nullopt;
  return static_cast<std::size_t>(inspectors::AssociationCount(folderClass));
}

void FolderListLoader::Load(const Variant& itemWrapper, const Variant& control, const std::string& folderAlias,
                            const std::string& boundColumn, bool sorted, std::string& restrict,
                            std::string& dataColumn) {
  modQVL::TraceScope trace(s_.tracer, kFolderListModule, "LoadPickListFromFolder");
  // The test comes before FolderListBusy is made: a nested call must not build one, since its
  // destructor would clear the outer load's mark.
  if (busy_) return;
  std::optional<std::size_t> associations;
  if (!folderAlias.empty()) {
    Try([&] { associations = AssociationCount(folderAlias); });
  }
  // An item never saved lists nothing of an association folder: it has no
  // associations yet.
  bool load = true;
  Try([&] {
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem();
    // An unknown count blocks an unsaved item just as a count of 2 does. If reading the item
    // raises, load stays true.
    if (s_.entryIds.SafeEntryID(item).empty()) load = associations.has_value() && *associations != 2;
  });
  if (!load) return;
  FolderListBusy busy(busy_);
  Fill(itemWrapper, control, folderAlias, boundColumn, sorted, restrict, dataColumn, associations);
}

void FolderListLoader::Fill(const Variant& itemWrapper, const Variant& control, const std::string& folderAlias,
                            const std::string& boundColumn, bool sorted, std::string& restrict,
                            std::string& dataColumn, const std::optional<std::size_t>& associations) {
  std::set<std::string> seen;  // the duplicate filter, keys in lower case
  Variant folder;
  Try([&] { folder = s_.neighbours.FolderByAlias(folderAlias); });
  if (!folder.HoldsObject()) return;
  // When this raises, the folder found by alias stays in use.
  Try([&] { folder = s_.neighbours.FolderToWorkIn(folder); });
  const std::string entryIdColumn = boundColumn.empty() ? std::string() : FolderListReplaceEntity(boundColumn, "EntryID");
  const std::string prefix = ValueOr([&] { return s_.prefix.Prefix(); }, std::string(runtime::kDefaultFieldPrefix));

  Variant items;
  bool searched = false;
  if (restrict.empty()) {
    Try([&] { items = GetMember(folder, "Items"); });
  } else {
    if (vb::LCase(restrict) == "currentview") {
      Try([&] {
        const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem();
        const std::string key = s_.neighbours.SearchKey(item);
        // Built before the checks below, so that when one of them returns early the Restrict call
        // still has a real filter instead of "CurrentView".
        restrict = CurrentViewFilter(prefix, boundColumn, key);
        if (!itemWrapper.HoldsObject() || s_.entryIds.SafeEntryID(item).empty()) return;
        auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(itemWrapper);
        if (!wrapper || !wrapper->Answers(runtime::WrapperMember::Alias)) return;
        if (!AssociationCount(wrapper->Alias()).has_value()) return;
        if (!associations.has_value() || *associations != 2) return;
        // The search uses the opposite end of the association: a list bound to the associating
        // side looks for items whose associated key is this window's item.
        const std::string keyField =
            prefix + (vb::Like(vb::LCase(boundColumn), "*associating*") ? "AssociatedSearchKey" : "AssociatingSearchKey");
        // Set before the call, so a search that raises is not followed by Restrict.
        searched = true;
        items = s_.search.FindMessagesByKeyField(keyField, Variant(key), folder, true, false);
      });
    }
    if (!searched) Try([&] { items = CallMember(GetMember(folder, "Items"), "Restrict", {Variant(restrict)}); });
  }
  if (!searched && !boundColumn.empty() && sorted) {
    // Sort orders this very collection object; reading the folder's Items again would give an
    // unsorted one, so the loop must use the same variable.
    Try([&] { CallMember(items, "Sort", {Variant("[" + boundColumn + "]")}); });
  }

  Try([&] { LetMember(control, "ColumnWidths", Variant(";0;0")); });
  std::string shownBefore;
  // Read before the list is cleared, because clearing can take the shown text with it.
  Try([&] { shownBefore = ListText(control); });
  Try([&] { LetMember(control, "Locked", Variant(true)); });
  Try([&] { ClearList(control); });
  if (!shownBefore.empty()) Try([&] { SetListText(control, shownBefore); });
  long count = 0;
  // Without a count there is nothing to walk; the lock is undone here because this path skips the
  // common end.
  if (!Try([&] { count = GetMember(items, "Count").ToLong(); })) {
    Try([&] { LetMember(control, "Locked", Variant(false)); });
    return;
  }

  std::vector<std::string> withoutKey;
  const bool entityColumn = vb::Like(vb::LCase(boundColumn), "*entity*");
  try {
    for (long i = 1; i <= count; ++i) {
      Variant item;
      std::string value;
      // The item's own property of that name, else its field; a failing
      // read leaves the value empty.
      Try([&] { item = CallMember(items, "Item", {Variant::Long(static_cast<std::int32_t>(i))}); });
      Try([&] { value = FolderListText(GetMember(item, boundColumn)); });
      if (value.empty()) Try([&] { value = FolderListText(s_.neighbours.FieldValue(item, boundColumn)); });
      dataColumn.clear();
      std::string key;
      if (entityColumn) {
        dataColumn = FolderListReplaceEntity(boundColumn, "SearchKey");
        Try([&] { key = FolderListText(s_.neighbours.FieldValue(item, dataColumn)); });
        // An entity without its key cannot be told from another: it is left
        // out and named below, not taken silently for a duplicate.
        if (key.empty() && !value.empty()) {
          withoutKey.push_back(value);
          continue;
        }
      }
      // Entities are told apart by key, so two with the same name both get a row. Other columns
      // compare by value: "Smith" and "smith" give one row, from the first item met.
      if (!seen.insert(vb::LCase(entityColumn ? key : value)).second) continue;

      // From here a failure ends the load.
      if (!value.empty()) {
        AddListRow(control, Variant(value));
        const long rows = ListRowCount(control);
        const long columns = GetMember(control, "ColumnCount").ToLong();
        if (rows > 0 && columns > 1) {
          // Rows count from 0: after the fourth row is added, rows is 4 and its cells are written
          // at row 3.
          const long row = rows - 1;
          if (entityColumn) {
            // Entity rows need columns 0 to 2. A control with one column never gets here and
            // receives the text alone.
            if (columns < 3) {
              LetMember(control, "ColumnCount", Variant::Long(3));
              LetMember(control, "ColumnWidths", Variant(";0;0"));
            }
            SetListCell(control, 1, row, Variant(key));
            if (!entryIdColumn.empty()) SetListCell(control, 2, row, s_.neighbours.FieldValue(item, entryIdColumn));
          } else {
            SetListCell(control, 1, row, Variant(s_.entryIds.SafeEntryID(item)));
          }
        }
      }
      // Lets waiting events run between items; an event that calls Load again meets the busy mark.
      s_.neighbours.Pump();
    }
  } catch (const AutomationError&) {
    // Rows added so far stay, but the former text is not compared again and the message about
    // missing keys is not shown.
    Try([&] { LetMember(control, "Locked", Variant(false)); });
    return;
  }

  Try([&] { LetMember(control, "Locked", Variant(false)); });
  if (!shownBefore.empty()) {
    Try([&] {
      if (shownBefore == ListText(control)) return;
      Try([&] { SetListText(control, shownBefore); });
      // If the restored text leaves no row current (-1), the first row is chosen.
      if (ListCurrentRow(control) == -1) SetListCurrentRow(control, 0);
    });
  }
  if (!withoutKey.empty()) {
    // Shown after unlocking. dataColumn still holds the name from the last pass, which is the same
    // for each item because it derives from boundColumn alone.
    runtime::ShowMessage(s_.boxes,
                         "LoadPickListFromFolder - " + folderAlias + ": these rows have no " + dataColumn +
                             " and are not listed:\r\n" + vb::Join(withoutKey, "\r\n"),
                         win::mb::Exclamation);
  }
}

}  // namespace qv::controls
