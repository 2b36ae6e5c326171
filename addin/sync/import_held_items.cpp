#include "addin/sync/import_held_items.h"

#include <algorithm>
#include <utility>

#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

ImportHeldItems::ImportHeldItems(ImportNeighbours& neighbours, ImportRun& run, const std::string& alias,
                                 const std::string& keyField)
    : n_(neighbours), keyField_(keyField) {
  ImportedItems* made = nullptr;
  for (ImportedItems& items : run.imported) {
    if (items.alias != alias) continue;
    // A folder imported into twice in one run is searched.
    if (made != nullptr) return;
    made = &items;
  }
  if (made == nullptr || !made->onlyItemsOfFolder || made->keys.size() != made->entryIds.size()) return;
  if (vb::LCase(made->keyField) != vb::LCase(keyField)) return;
  // An item added to the folder or taken out of it since: searched.
  long count = -1;
  if (!Try([&] { count = n_.ItemCount(n_.FolderByAlias(alias)); })) return;
  if (count != static_cast<long>(made->entryIds.size())) return;
  // The records step holds the first of its items only (ImportRun::
  // itemsHeldMost): those are taken up, the rest opened by EntryID.
  const std::size_t held = std::min(made->items.size(), made->entryIds.size());
  for (std::size_t i = 0; i < made->keys.size(); ++i) {
    // The search compares keys without regard to case.
    auto [at, added] = byKey_.emplace(vb::FoldCase(made->keys[i]), made->entryIds[i]);
    if (!added) at->second.clear();
    // The records step's item is taken up as one kept open would be.
    if (i < held) opened_[made->entryIds[i]] = Opened{true, std::move(made->items[i]), true};
  }
  // Held here alone, so that letting one go lets the client open it afresh.
  made->items.clear();
}

Variant ImportHeldItems::Find(const std::string& value, const Variant& folder) {
  if (auto known = byKey_.find(vb::FoldCase(value)); known != byKey_.end() && !known->second.empty()) {
    Opened& opened = opened_[known->second];
    Variant item = Variant::Nothing();
    bool unsaved = true;
    if (opened.item.HoldsObject()) {
      Try([&] { unsaved = opened.made ? !n_.ReadsAsStored(opened.item) : n_.HasUnsavedChanges(opened.item); });
    }
    if (!unsaved) {
      item = opened.item;
      // Taken up once, a made item is one kept open like any other.
      opened.made = false;
    } else {
      // The client answers an EntryID with the item object alive for it: a
      // made item that no longer reads as stored is let go first, so the
      // item is read afresh.
      if (opened.made) opened.item = Variant::Nothing();
      opened.made = false;
      Try([&] { item = n_.ItemByEntryID(known->second); });
      opened.item = opened.asked ? item : Variant::Nothing();
      opened.asked = true;
    }
    std::string held;
    if (item.HoldsObject() && Try([&] { held = n_.FieldText(item, keyField_); }) && held == value) return item;
  }
  return n_.FindByKeyField(keyField_, value, folder);
}

bool ImportMadeAssociations::NoneFor(const Variant& folder, const std::string& valueA, const std::string& valueB) {
  if (!counted_) {
    counted_ = true;
    long count = -1;
    Try([&] { count = n_.ItemCount(folder); });
    known_ = count == 0;
  }
  return known_ && pairs_.count({vb::FoldCase(valueA), vb::FoldCase(valueB)}) == 0;
}

void ImportMadeAssociations::Made(const Variant& association, const std::string& keyFieldA,
                                  const std::string& keyFieldB) {
  if (!known_) return;
  // A making that answers none may still have left an item, and one whose
  // keys cannot be read could be found by any search: the rest of the
  // entry searches.
  std::string a;
  std::string b;
  if (!association.HoldsObject() || !Try([&] {
        a = n_.FieldText(association, keyFieldA);
        b = n_.FieldText(association, keyFieldB);
      })) {
    known_ = false;
    return;
  }
  pairs_.emplace(vb::FoldCase(a), vb::FoldCase(b));
}

}  // namespace qv::sync
