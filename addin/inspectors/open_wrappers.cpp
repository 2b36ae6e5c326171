#include "addin/inspectors/open_wrappers.h"

#include <string>

#include "addin/runtime/addin_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

Variant InspectorSession::GetItemClassFromItem(const Variant& item, bool& entryIdOnly,
                                               runtime::ItemIdentity& identity) {
  if (!item.HoldsObject()) return Variant::Nothing();
  Collection& open = OpenWrappers();

  std::string entryId;
  Try([&] { entryId = GetMember(item, "EntryID").ToString(); });
  if (!entryId.empty() && open.Contains(entryId)) {
    Variant wrapper = open.Item(Variant(entryId));
    if (runtime::WrapperClassItem(wrapper).HoldsObject()) return wrapper;
    open.Remove(Variant(entryId));
  }
  // With no window open there is no wrapper to find by search key: the key
  // is not read (a mail's links ask for its wrapper at every link).
  if (entryIdOnly || open.Count() == 0) return Variant::Nothing();

  // A search key that cannot be read is none.
  auto searchKeyOf = [&identity](const Variant& of) {
    std::string key;
    Try([&] { key = identity.SearchKey(of); });
    return key;
  };
  std::string searchKey = searchKeyOf(item);
  if (searchKey.empty()) return Variant::Nothing();
  // A new item's wrapper stays under the search key it was registered with.
  if (open.Contains(searchKey)) {
    Variant wrapper = open.Item(Variant(searchKey));
    if (runtime::WrapperClassItem(wrapper).HoldsObject()) return wrapper;
    open.Remove(Variant(searchKey));
  }
  for (std::int32_t i = 1; i <= open.Count();) {
    Variant wrapper = open.Item(Variant(i));
    Variant openItem = runtime::WrapperClassItem(wrapper);
    if (!openItem.HoldsObject()) {
      open.Remove(Variant(i));
      continue;
    }
    if (searchKeyOf(openItem) == searchKey) return wrapper;
    ++i;
  }
  return Variant::Nothing();
}

bool InspectorSession::RemoveEntryOf(const Variant& wrapper) {
  if (!wrapper.HoldsObject()) return false;
  Collection& open = OpenWrappers();
  for (std::int32_t i = 1; i <= open.Count(); ++i) {
    Variant entry = open.Item(Variant(i));
    if (entry.IsObject() && entry.AsObject() == wrapper.AsObject()) {
      open.Remove(Variant(i));
      return true;
    }
  }
  return false;
}

}  // namespace qv::inspectors
