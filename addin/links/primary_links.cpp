#include "addin/links/primary_links.h"

#include "addin/links/link_properties.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/item.h"

namespace qv::links {

namespace {

// CDO's field type of text.
constexpr std::int32_t kPrimaryCdoText = 8;

std::string PrimaryTextOf(const Variant& value) {
  if (value.IsEmpty() || value.IsNull() || value.IsArray() || value.IsObject()) return {};
  std::string text;
  Try([&] { text = value.Text(); });
  return text;
}

std::string PrimaryReplaced(const std::string& name, const char* find, const char* with) {
  return vb::Replace(name, find, with, 1, -1, vb::CompareMode::Text);
}

// Whether a field of this name (in lower case) may name a primary item.
bool MayNamePrimary(const std::string& lower, const std::string& prefix) {
  return vb::Like(lower, prefix + "primary*") || vb::Like(lower, prefix + "parentsearchkey*");
}

// Whether a client item, as the store holds it, has no field whose name
// could name a primary item: then neither its stored fields nor its user
// properties give one, and the store need not be asked for its message
// again. False whenever that cannot be told from the item alone (another
// kind of item, unsaved changes, a newer save by anyone).
bool PrimaryNoneNamed(const Variant& item, const std::string& prefix) {
  const outlook::ItemPtr client = outlook::AsItem(item);
  if (!client || !client->Saved()) return false;
  const mapi::MessagePtr& message = client->Message();
  if (!message || !message->ReadsAsStored()) return false;
  const mapi::Store& store = *message->GetStore();
  // Only the stored named properties can carry such a name: the computed
  // ones PropTags adds (the parent's entry id among them) are never named.
  for (const auto& [tag, value] : message->HeldProps().Raw()) {
    if (!mapi::IsNamedId(mapi::IdOf(tag))) continue;
    const std::optional<mapi::NamedProp> name = store.NameFromTag(tag);
    if (!name || name->IsId()) continue;
    if (MayNamePrimary(LowerAscii(name->Text()), prefix)) return false;
  }
  return true;
}

}  // namespace

PrimaryLinks::PrimaryLinks(const PrimaryLinksNeighbours& neighbours) : n_(neighbours) {
  n_.linking.UsePrimaryLinks(this);
}

PrimaryLinks::~PrimaryLinks() { n_.linking.UsePrimaryLinks(nullptr); }

std::string PrimaryLinks::Prefix() {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  return prefix;
}

std::vector<PrimaryItem> PrimaryLinks::GetPrimaryKeys(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "GetPrimaryKeys");
  if (!item.HoldsObject()) return {};
  if (ValueOr([&] { return PrimaryNoneNamed(item, LowerAscii(Prefix())); }, false)) return {};
  Variant message = Variant::Nothing();
  Try([&] {
    std::string storeId;
    message = n_.store.CdoMessageOf(item, storeId);
  });
  if (message.HoldsObject()) return KeysOfMessage(item, message);
  return KeysOfProperties(item);
}

std::vector<PrimaryItem> PrimaryLinks::KeysOfMessage(const Variant& item, const Variant& message) {
  std::vector<PrimaryItem> result;
  const std::string prefix = LowerAscii(Prefix());
  std::string ownAlias;
  Try([&] { ownAlias = n_.folders.GetFolderAliasByItem(item); });
  std::string storeId;
  Try([&] { storeId = GetMember(message, "StoreID").ToString(); });
  std::string handled;
  std::int32_t count = 0;
  Variant fields = Variant::Nothing();
  Try([&] {
    fields = GetMember(message, "Fields");
    count = GetMember(fields, "Count").ToLong();
  });
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] {
      const Variant field = CallMember(fields, "Item", {Variant::Long(i)});
      const std::string name = GetMember(field, "Name").ToString();
      if (name.empty() || vb::InStr(handled, name + ";", vb::CompareMode::Text) > 0) return;
      const std::string lower = LowerAscii(name);
      if (!MayNamePrimary(lower, prefix)) return;
      if (GetMember(field, "Type").ToLong() != kPrimaryCdoText) return;
      const std::string value = PrimaryTextOf(GetMember(field, "Value"));
      if (value.empty()) return;
      handled += name + ";";
      Variant found = Variant::Nothing();
      if (vb::InStr(value, ";") > 0) {
        const auto parts = vb::Split(value, ";");
        if (parts.size() == 2) Try([&] { found = n_.lookup.GetItemFromID(parts[0], parts[1]); });
      } else {
        if (vb::Like(lower, prefix + "primary*searchkey*")) {
          const std::string companion = PrimaryReplaced(name, "SearchKey", "EntryID");
          std::string companionId;
          Try([&] { companionId = PrimaryTextOf(n_.fields.FormFieldValue(item, companion, true)); });
          if (!companionId.empty()) Try([&] { found = n_.lookup.GetItemFromID(companionId, storeId); });
          handled += companion + ";";
        }
        if (!found.HoldsObject()) Try([&] { found = n_.lookup.GetItemFromID(value, storeId); });
      }
      if (!found.HoldsObject()) {
        const std::string searchKeyName = PrimaryReplaced(name, "EntryID", "SearchKey");
        found = FindBySearchKey(item, message, searchKeyName);
        if (found.HoldsObject()) RepairEntryId(item, name, value, searchKeyName, found);
      }
      if (!found.HoldsObject() || !PairIsPrimary(found, ownAlias)) return;
      result.push_back({name, found});
    });
  }
  return result;
}

Variant PrimaryLinks::FindBySearchKey(const Variant& item, const Variant& message, const std::string& name) {
  Variant found = Variant::Nothing();
  Try([&] {
    if (!n_.fields.MAPIFieldExists(message, name)) return;
    const std::string key = PrimaryTextOf(n_.fields.FormFieldValue(item, name, true));
    if (key.empty()) return;
    Variant folder = Variant::Nothing();
    if (LowerAscii(name) == LowerAscii(kParentSearchKeyField)) {
      folder = GetMember(GetMember(item, "Parent"), "Parent");
    } else {
      std::string singular = PrimaryReplaced(name, "qvPrimary", "");
      singular = PrimaryReplaced(singular, "SearchKey", "");
      singular = PrimaryReplaced(singular, "EntryID", "");
      if (singular.empty()) return;
      folder = n_.folders.GetFolderByAlias(modQVL::Plural(n_.tracer, singular));
    }
    if (!folder.HoldsObject()) return;
    found = n_.search.FindMessageByKeyField(kSearchKeyField, key, folder, true, false);
  });
  return found;
}

void PrimaryLinks::RepairEntryId(const Variant& item, const std::string& name, const std::string& value,
                                 const std::string& searchKeyName, const Variant& found) {
  const std::string foundId = runtime::StoredEntryID(found);
  if (foundId.empty()) return;
  // A field that held "EntryID;StoreID" keeps that form: an EntryID alone
  // would be looked for in the contact's own store, which need not hold the
  // primary item.
  auto repaired = [&](const std::string& stale) {
    if (vb::InStr(stale, ";") == 0) return foundId;
    std::string foundStore;
    Try([&] { foundStore = GetMember(GetMember(found, "Parent"), "StoreID").ToString(); });
    return foundStore.empty() ? foundId : foundId + ";" + foundStore;
  };
  auto staleId = [](const std::string& stale) { return vb::Split(stale, ";")[0]; };
  if (vb::InStr(name, "EntryID", vb::CompareMode::Text) > 0) {
    if (staleId(value) != foundId) Try([&] { n_.fields.WriteUserProperty(item, name, Variant(repaired(value))); });
    return;
  }
  if (!vb::Like(LowerAscii(searchKeyName), "qvprimary*searchkey*")) return;
  const std::string companion = PrimaryReplaced(searchKeyName, "SearchKey", "EntryID");
  Try([&] {
    if (!modQVL::FormFieldExists(n_.tracer, item, companion)) return;
    const std::string stale = PrimaryTextOf(n_.fields.FormFieldValue(item, companion, true));
    if (stale.empty() || staleId(stale) != foundId) {
      n_.fields.WriteUserProperty(item, companion, Variant(repaired(stale)));
    }
  });
}

bool PrimaryLinks::PairIsPrimary(const Variant& found, const std::string& ownAlias) {
  bool primary = false;
  Try([&] {
    const std::string foundAlias = n_.folders.GetFolderAliasByItem(found);
    if (foundAlias.empty() || ownAlias.empty()) return;
    const PrimaryPairMarks marks = n_.folders.PairMarks(foundAlias, ownAlias);
    if (!marks.joined) return;
    if (marks.associatedKeyIsPrimary) {
      primary = marks.secondAssociation != ownAlias;
    } else if (marks.associatingKeyIsPrimary) {
      primary = marks.firstAssociation != ownAlias;
    }
  });
  return primary;
}

std::vector<PrimaryItem> PrimaryLinks::KeysOfProperties(const Variant& item) {
  std::vector<PrimaryItem> result;
  const std::string prefix = LowerAscii(Prefix());
  Try([&] {
    const Variant properties = GetMember(item, "UserProperties");
    const std::int32_t count = GetMember(properties, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] {
        const Variant property = CallMember(properties, "Item", {Variant::Long(i)});
        if (GetMember(property, "Type").ToLong() != modQVL::olText) return;
        const std::string name = GetMember(property, "Name").ToString();
        if (!vb::Like(LowerAscii(name), prefix + "primary*")) return;
        const std::string value = PrimaryTextOf(GetMember(property, "Value"));
        if (value.empty()) return;
        Variant found = Variant::Nothing();
        if (vb::InStr(value, ";") > 0) {
          const auto parts = vb::Split(value, ";");
          if (parts.size() == 2) found = n_.lookup.GetItemFromID(parts[0], parts[1]);
        } else {
          found = n_.lookup.GetItemFromID(value);
        }
        if (found.HoldsObject()) result.push_back({name, found});
      });
    }
  });
  return result;
}

Variant PrimaryLinks::GetPrimaryKeysCollection(const Variant& item) {
  auto collection = Collection::Create();
  for (const auto& primary : GetPrimaryKeys(item)) {
    Try([&] { collection->Add(primary.item, primary.field); });
  }
  return Variant(ObjectPtr(collection));
}

void PrimaryLinks::AddPrimaryLinks(const Variant& target, const Variant& source) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "AddPrimaryLinks");
  if (!target.HoldsObject() || !source.HoldsObject()) return;
  const std::vector<PrimaryItem> primaries = GetPrimaryKeys(source);
  if (primaries.empty()) return;
  const bool wrapper = vb::Like(LowerAscii(target.AsObject()->TypeName()), "cls*");
  Variant item = target;
  if (wrapper && !Try([&] { item = runtime::RequireAddinObject<runtime::WrapperFace>(target).ClassItem(); })) return;
  if (!item.HoldsObject()) return;
  for (const auto& primary : primaries) {
    Try([&] {
      if (n_.records.LinkExistsByID(item, primary.item)) return;
      ClientAddLink(n_.linking, n_.records, n_.state, item, primary.item);
      if (wrapper) runtime::RequireAddinObject<runtime::WrapperFace>(target).SetItemChanged(true);
    });
  }
}

Variant GetLinkItemByIndex(const Variant& item, std::int32_t index) {
  Variant found = Variant::Nothing();
  if (!item.HoldsObject() || index < 1) return found;
  Try([&] {
    const Variant links = GetMember(item, "Links");
    if (index > GetMember(links, "Count").ToLong()) return;
    found = GetMember(CallMember(links, "Item", {Variant::Long(index)}), "Item");
  });
  return found;
}

ClientPrimaryLinks::ClientPrimaryLinks(PrimaryLinks& links)
    : links_(std::make_shared<PrimaryLinks*>(&links)) {}

void ClientPrimaryLinks::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<PrimaryLinks*> link = links_;
  members.Add(kPrimaryLinksFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("GetPrimaryKeys", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetPrimaryKeys");
      if (!*link) return Variant(ObjectPtr(Collection::Create()));
      return (*link)->GetPrimaryKeysCollection(a[0]);
    });
    t.Method<ClientObject>("AddPrimaryLinks", [link](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "AddPrimaryLinks");
      if (*link) (*link)->AddPrimaryLinks(a[0], a[1]);
      return Variant();
    });
    t.Method<ClientObject>("GetLinkItemByIndex", [](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "GetLinkItemByIndex");
      std::int32_t index = 0;
      if (!Try([&] { index = a[1].ToLong(); }) || index > 32767) return Variant::Nothing();
      return GetLinkItemByIndex(a[0], index);
    });
  });
}

ClientPrimaryLinks::~ClientPrimaryLinks() {
  *links_ = nullptr;
}

}  // namespace qv::links
