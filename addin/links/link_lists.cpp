#include "addin/links/link_lists.h"

#include <optional>
#include <vector>

#include "addin/links/link_properties.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/links.h"

namespace qv::links {

namespace {

constexpr const char* kLinkListsModule = "ClientObject";

std::string LinkListsTypeName(const Variant& v) { return v.HoldsObject() ? v.AsObject()->TypeName() : std::string(); }

bool LinkListsIsContact(const Variant& item) { return vb::Like(LinkListsTypeName(item), "Contact*"); }

// The number of the item's Outlook links; raises for an object without a
// Links collection.
std::int32_t LinkListsOutlookCount(const Variant& item) { return GetMember(GetMember(item, "Links"), "Count").ToLong(); }

// The item of the Outlook link at the 1-based position in the item's Links
// collection; Nothing when it cannot be had.
Variant LinkListsLinkedItem(const Variant& links, std::int32_t position) {
  return ValueOr(
      [&] {
        if (position >= 1) {
          if (auto linked = outlook::Links::LinkedItemAt(links, static_cast<std::size_t>(position - 1))) return *linked;
        }
        return GetMember(CallMember(links, "Item", {Variant(position)}), "Item");
      },
      Variant::Nothing());
}

// The item's Links collection, asked once for all its links; Nothing when
// it cannot be had (each link then gives Nothing).
Variant LinkListsLinksOf(const Variant& item) {
  return ValueOr([&] { return GetMember(item, "Links"); }, Variant::Nothing());
}

Variant LinkListsOutlookItem(const Variant& item, std::int32_t position) {
  return LinkListsLinkedItem(LinkListsLinksOf(item), position);
}

}  // namespace

std::string LinkLists::GetQuorvelLinks(const Variant& item, const std::string& alias) {
  modQVL::TraceScope trace(n_.tracer, kLinkListsModule, "GetQuorvelLinks");
  if (!item.HoldsObject()) return {};
  std::string list = n_.identity.SearchKey(item);
  std::int32_t outlookLinks = 0;
  // An object without a Links collection has nothing but its own key.
  if (!Try([&] { outlookLinks = LinkListsOutlookCount(item); })) return list;
  if (outlookLinks == 0 && list.empty()) return {};
  if (!alias.empty()) list.clear();
  if (!list.empty()) list += ";";

  bool collectUsers = false;
  Try([&] {
    const std::string itemAlias = n_.itemAliases.GetFolderAliasByItem(item);
    collectUsers = itemAlias != n_.folders.CompaniesAlias() && itemAlias != "Contacts";
  });
  std::string users;
  bool usersAdded = false;

  const bool contact = LinkListsIsContact(item);
  std::vector<std::string> rowIds;
  if (contact) rowIds = n_.records.LinkedEntryIDs(item);
  const std::int32_t count = contact ? static_cast<std::int32_t>(rowIds.size()) : outlookLinks;
  // Each link of a mail opens its item from the one collection.
  const Variant outlookLinksOf = contact ? Variant::Nothing() : LinkListsLinksOf(item);
  // A list of keys alone (no folder asked, no users gathered) needs no
  // more of a linked item than its search key, which a run of links keeps.
  const bool keysOnly = contact && alias.empty() && !collectUsers;
  for (std::int32_t i = 1; i <= count; ++i) {
    if (keysOnly) {
      const std::string& id = rowIds[static_cast<std::size_t>(i - 1)];
      std::optional<std::string> key = n_.records.KeyRun().Kept(id);
      Variant linked = Variant::Nothing();
      if (!key) {
        linked = n_.lookup.GetItemFromID(id);
        if (!linked.HoldsObject()) continue;
      }
      Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
      if (!key) {
        key = n_.identity.SearchKey(linked);
        n_.records.KeyRun().Keep(id, *key);
      }
      list += *key;
      list += ';';
      Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
      continue;
    }
    const Variant linked = contact ? n_.lookup.GetItemFromID(rowIds[static_cast<std::size_t>(i - 1)])
                                   : LinkListsLinkedItem(outlookLinksOf, i);
    if (!linked.HoldsObject()) continue;
    Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
    if (!alias.empty()) {
      std::string linkedAlias;
      if (!Try([&] { linkedAlias = n_.aliases.GetAliasByFolder(GetMember(linked, "Parent")); }) ||
          linkedAlias != alias) {
        continue;
      }
    }
    list += n_.identity.SearchKey(linked);
    list += ';';
    if (collectUsers) {
      Try([&] {
        if (!modQVL::FormFieldExists(n_.tracer, linked, kUsersField)) return;
        if (!n_.folders.IsChildOfSystemRoot(GetMember(linked, "Parent"))) return;
        const std::string value = n_.fields.FormFieldValue(linked, kUsersField).Text();
        if (value.empty() || vb::InStr(users, value, vb::CompareMode::Text) > 0) return;
        users += value + ";";
        usersAdded = true;
      });
    }
    Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
  }
  if (collectUsers && !users.empty() && usersAdded) n_.fields.WriteUserProperty(item, kUsersField, Variant(users));
  return list;
}

bool LinkLists::LinksReadable(const Variant& item) {
  return !LinkListsIsContact(item) || n_.records.StoredLinksReadable(item);
}

Variant LinkLists::GetItemLinks(const Variant& item, bool asObjects) {
  modQVL::TraceScope trace(n_.tracer, kLinkListsModule, "GetItemLinks");
  auto found = Collection::Create();
  if (!item.HoldsObject()) return Variant(ObjectPtr(found));
  auto add = [&](const Variant& linked) {
    Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
    Try([&] {
      const std::string key = n_.identity.SearchKey(linked);
      // A second link to the same search key finds its key taken.
      if (found->Contains(key)) return;
      if (asObjects) {
        found->Add(linked, key);
        return;
      }
      const std::string entryId = n_.entryIds.SafeEntryID(linked);
      const std::string storeId = GetMember(GetMember(linked, "Parent"), "StoreID").ToString();
      found->Add(Variant(entryId + ";" + storeId), key);
    });
    Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
  };
  if (LinkListsIsContact(item)) {
    for (const std::string& id : n_.records.LinkedEntryIDs(item)) {
      const Variant linked = n_.lookup.GetItemFromID(id);
      if (linked.HoldsObject()) add(linked);
    }
  } else {
    const std::int32_t count = ValueOr([&] { return LinkListsOutlookCount(item); }, 0);
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant linked = LinkListsOutlookItem(item, i);
      if (linked.HoldsObject()) add(linked);
    }
  }
  return Variant(ObjectPtr(found));
}

bool LinkLists::WriteQVUsers(const Variant& item, bool save) {
  modQVL::TraceScope trace(n_.tracer, kLinkListsModule, "WriteQVUsers");
  if (!item.HoldsObject()) return false;
  Try([&] { GetQuorvelLinks(item); });
  if (save) {
    Try([&] {
      if (!GetMember(item, "Saved").ToBool()) CallMember(item, "Save");
    });
  }
  return false;
}

Variant LinkLists::GetItemFromLinks(const Variant& itemGiven, const std::string& keyField,
                                    const std::string& keyValue) {
  modQVL::TraceScope trace(n_.tracer, kLinkListsModule, "GetItemFromLinks");
  if (!itemGiven.HoldsObject() || keyField.empty() || keyValue.empty()) return Variant::Nothing();
  Variant item = itemGiven;
  if (LinkListsTypeName(item) == "Message") {
    item = ValueOr([&] { return n_.messages.MapiMessage2OutlookItem(itemGiven); }, Variant::Nothing());
    if (!item.HoldsObject()) return Variant::Nothing();
  }
  std::int32_t count = 0;
  if (!Try([&] { count = LinkListsOutlookCount(item); }) || count == 0) return Variant::Nothing();
  const std::string lowerField = vb::LCase(keyField);
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant linked = LinkListsOutlookItem(item, i);
    if (!linked.HoldsObject()) continue;
    std::string value;
    Try([&] { value = n_.fields.FormFieldValue(linked, keyField).Text(); });
    if (value.empty()) {
      if (vb::Like(lowerField, "*alias*")) {
        Try([&] { value = n_.aliases.GetAliasByFolder(GetMember(linked, "Parent")); });
      } else if (vb::Like(lowerField, "*folderclass*")) {
        bool matches = false;
        Try([&] {
          const Variant folderClass = n_.folders.FolderClassByFolder(GetMember(linked, "Parent"));
          matches = folderClass.HoldsObject() &&
                    vb::LCase(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).FolderAlias()) == vb::LCase(keyValue);
        });
        if (matches) return linked;
        continue;
      }
    }
    if (!value.empty() && value == keyValue) return linked;
  }
  return Variant::Nothing();
}

}  // namespace qv::links
