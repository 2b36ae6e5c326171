// The client's own search (Items.Find/FindNext, Items.Restrict under a
// translated client) and, while the store is offline, the scan of the
// folder's link lists.
#include <memory>
#include <set>

#include "addin/links/key_field_forms.h"
#include "addin/links/key_field_search.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"

namespace qv::links {

namespace {

// The key of the session value that says the folder was sorted by the field.
std::string KeySearchSortCacheKey(const std::string& entryId, const std::string& field) {
  return "Sort " + entryId + " - " + field;
}

}  // namespace

Variant KeyFieldSearch::ClientSearch(const KeySearchRequest& request, bool& handled) {
  // The platform's own folder is its own client folder: known by its type
  // in C++ without its type name.
  std::shared_ptr<outlook::MAPIFolder> clientFolder = outlook::AsFolder(request.folder);
  const Variant folder = clientFolder ? request.folder : ClientFolderOf(request.folder);
  if (!clientFolder) clientFolder = outlook::AsFolder(folder);
  if (IsLinksKeyField(request.keyField)) {
    // Link lists are searched this way in contact folders only: elsewhere
    // the client may keep no index of the field.
    std::string messageClass;
    if (Try([&] { messageClass = GetMember(folder, "DefaultMessageClass").ToString(); }) &&
        !vb::Like(messageClass, "IPM.Contact*")) {
      handled = false;
      return Variant::Nothing();
    }
  }
  // The platform's own folder gives its collection in C++, not through its
  // member table by name, and only when the search needs one; any other
  // folder object is asked by name.
  std::shared_ptr<outlook::Items> clientItems;
  Variant items;
  if (clientFolder) {
    // A folder whose session has ended raises here, as making its
    // collection does.
    clientFolder->S();
  } else {
    items = GetMember(folder, "Items");
    if (items.IsObject()) clientItems = std::dynamic_pointer_cast<outlook::Items>(items.AsObject());
  }
  const ClientKeyField field = ClientKeyFieldOf(request.keyField);
  std::string value = KeyValueText(request.keyValue);
  if (field.sortOnce) SortOnce(request.folder, field.field);
  return RunClientFilter(request, std::move(items), std::move(clientItems), clientFolder, field, std::move(value));
}

void KeyFieldSearch::SortOnce(const Variant& folder, const std::string& field) {
  if (!n_.SessionStarted()) return;
  std::string entryId;
  if (!Try([&] { entryId = GetMember(folder, "EntryID").ToString(); })) return;
  const std::string key = KeySearchSortCacheKey(entryId, field);
  if (cache_.Get(key, Variant(false)).ToBool()) return;
  n_.SortFolderBy(folder, field);
  cache_.Set(key, Variant(true));
}

Variant KeyFieldSearch::RunClientFilter(const KeySearchRequest& request, Variant items,
                                        std::shared_ptr<outlook::Items> ownItems,
                                        const std::shared_ptr<outlook::MAPIFolder>& ownFolder,
                                        const ClientKeyField& field, std::string value) {
  Variant result = Variant::Nothing();
  std::string language;
  Try([&] { language = n_.InterfaceLanguage(); });
  const auto asFound = [](const outlook::ItemPtr& item) { return item ? Variant(item) : Variant::Nothing(); };
  if (ownFolder && language == "English" && request.singleOnly && !field.anyEmail) {
    // The first match of one comparison is all that is asked: the folder
    // finds it without a collection kept for FindNext.
    Variant found = Variant::Nothing();
    // The value is handed on, not copied: its last use.
    if (!Try([&] { found = asFound(outlook::Items::FindFirstEqual(*ownFolder, field.field, std::move(value))); }) ||
        !found.HoldsObject()) {
      return result;
    }
    Try([&] { result = AsAsked(found, request.asOutlookItem); });
    return result;
  }
  if (ownFolder) {
    ownItems = ownFolder->NewItems();
    items = Variant(ownItems);
  }
  // The platform's own collection is given the comparisons as they are: the
  // filter's text would only be parsed back into them, once for every
  // linked item the links open. Another collection, and a translated
  // client, which looks for an address field in the text, take the text.
  const std::shared_ptr<outlook::Items> clientItems = language == "English" ? ownItems : nullptr;
  std::string filter;
  if (!clientItems) filter = ClientKeyFilter(field, value);
  if (language != "English" && vb::LCase(filter).find("email1") != std::string::npos) {
    // A translated client does not find by Email1Address through Find: the
    // restriction on the one field does.
    Try([&] { CallMember(items, "ResetColumns"); });
    Variant restricted = Variant::Nothing();
    std::int32_t count = 0;
    if (!Try([&] {
          restricted = CallMember(items, "Restrict", {Variant(ClientOneFieldFilter(field.field, value))});
          count = GetMember(restricted, "Count").ToLong();
        }) ||
        count < 1) {
      return result;
    }
    if (request.singleOnly) {
      Try([&] { result = AsAsked(CallMember(restricted, "Item", {Variant::Long(1)}), request.asOutlookItem); });
      return result;
    }
    auto matches = Collection::Create();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] { matches->Add(AsAsked(CallMember(restricted, "Item", {Variant::Long(i)}), request.asOutlookItem)); });
    }
    return Variant(matches);
  }

  Variant found = Variant::Nothing();
  if (!Try([&] {
        if (clientItems) {
          found = asFound(clientItems->FindEqualToAny(ClientKeyTermsOf(field, value)));
          return;
        }
        // The filter is handed on, not copied: its last use.
        Args findArgs;
        findArgs.emplace_back(std::move(filter));
        found = CallMember(items, "Find", std::move(findArgs));
      }) ||
      !found.HoldsObject()) {
    return result;
  }
  if (request.singleOnly) {
    Try([&] { result = AsAsked(found, request.asOutlookItem); });
    return result;
  }
  auto matches = Collection::Create();
  // FindNext may come back to an item it gave before (the folder changed
  // under the search): the search ends there instead of going round again.
  std::set<std::string> given;
  Variant current = found;
  while (current.HoldsObject()) {
    std::string entryId;
    if (!Try([&] { entryId = GetMember(current, "EntryID").ToString(); }) || !given.insert(entryId).second) break;
    Try([&] { matches->Add(AsAsked(current, request.asOutlookItem)); });
    current = Variant::Nothing();
    if (!Try([&] { current = clientItems ? asFound(clientItems->FindNext()) : CallMember(items, "FindNext"); })) break;
  }
  return Variant(matches);
}

Variant KeyFieldSearch::LinkListScan(const KeySearchRequest& request) {
  const Variant folder = ClientFolderOf(request.folder);
  const Variant items = GetMember(folder, "Items");
  const std::string key = KeyValueText(request.keyValue);
  auto matches = Collection::Create();
  const std::int32_t count = GetMember(items, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant item = CallMember(items, "Item", {Variant::Long(i)});
    // The key is looked for as text, never as a pattern: a key holding
    // "[", "#" or "?" is found as written.
    bool holds = false;
    if (!Try([&] { holds = n_.LinkListOf(item).ToString().find(key) != std::string::npos; }) || !holds) continue;
    if (request.singleOnly) return AsAsked(item, request.asOutlookItem);
    matches->Add(AsAsked(item, request.asOutlookItem));
  }
  if (request.singleOnly) return Variant::Nothing();
  return Variant(matches);
}

}  // namespace qv::links
