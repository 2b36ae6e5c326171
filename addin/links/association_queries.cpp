#include "addin/links/association_queries.h"

#include <optional>
#include <set>
#include <utility>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/filter_fields.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/message.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/filter.h"

namespace qv::links {

namespace {

constexpr const char* kQueryWrittenPrefix = "qv";

runtime::FolderClassFace& QueryClass(const Variant& folderClass) {
  return runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass);
}

// Whether the class is an association folder's: exactly two aliases.
bool QueryJoinsTwo(const Variant& folderClass) {
  return Holds([&] { return folderClass.HoldsObject() && inspectors::AssociationCount(folderClass) == 2; });
}

bool QueryIsContactClass(const std::string& messageClass) { return vb::Like(messageClass, "IPM.Contact*"); }

// The default message class of the class's folder; empty when unreadable.
std::string QueryFolderMessageClass(const Variant& folderClass) {
  return ValueOr([&] { return GetMember(QueryClass(folderClass).Folder(), "DefaultMessageClass").ToString(); },
                 std::string());
}

// The prefixes under which association items keep their key fields: the
// user's, and the fixed "qv" under which CreateAssociationItem writes them
// (association_items.h), so the items the add-in made are found whatever
// prefix the user chose. User-property names ignore case.
std::vector<std::string> QueryKeyPrefixes(const std::string& prefix) {
  std::vector<std::string> out{prefix};
  if (vb::LCase(prefix) != vb::LCase(kQueryWrittenPrefix)) out.emplace_back(kQueryWrittenPrefix);
  return out;
}

// The members of a collection of items (Nothing and a failure give none).
std::vector<Variant> QueryMembers(const Variant& collection) {
  std::vector<Variant> out;
  if (!collection.HoldsObject()) return out;
  Try([&] {
    const long count = GetMember(collection, "Count").ToLong();
    for (long i = 1; i <= count; ++i) out.push_back(CallMember(collection, "Item", {Variant::Long(i)}));
  });
  return out;
}

}  // namespace

std::string AssociationKeyFilter(const std::string& prefix, const std::string& first, const std::string& second) {
  const std::string k1 = outlook::Quote(first);
  const std::string k2 = outlook::Quote(second);
  return "([" + prefix + "AssociatingSearchkey] = " + k1 + " AND [" + prefix + "AssociatedSearchkey] = " + k2 +
         ") OR ([" + prefix + "AssociatingSearchKey] = " + k2 + " AND [" + prefix + "AssociatedSearchKey] = " + k1 +
         ")";
}

std::string AssociationQueries::Prefix() {
  return ValueOr([&] { return n_.prefix.Prefix(); }, std::string(runtime::kDefaultFieldPrefix));
}

std::string AssociationQueries::AliasOfParentFolder(const Variant& item) {
  return n_.folders.AliasByFolder(GetMember(item, "Parent"));
}

void AssociationQueries::Pump() {
  Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
}

Variant AssociationQueries::GetAssociationItem(const Variant& associating, const Variant& associated) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "GetAssociationItem");
  Variant result = Variant::Nothing();
  auto failed = CaughtError([&] {
    const std::string first = AliasOfParentFolder(associating);
    const std::string second = AliasOfParentFolder(associated);
    if (first.empty() || second.empty()) return;
    const Variant folder = n_.folders.FolderByAlias(first, second);
    if (!folder.HoldsObject()) return;
    const Variant items = GetMember(folder, "Items");
    const std::string k1 = n_.identity.SearchKey(associating);
    const std::string k2 = n_.identity.SearchKey(associated);
    for (const std::string& p : QueryKeyPrefixes(Prefix())) {
      if (!ItemsKnowFields(items, {p + "AssociatingSearchKey", p + "AssociatedSearchKey"})) continue;
      const Variant found = CallMember(items, "Restrict", {Variant(AssociationKeyFilter(p, k1, k2))});
      if (GetMember(found, "Count").ToLong() > 0) {
        result = CallMember(found, "Item", {Variant::Long(1)});
        return;
      }
    }
  });
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "GetAssociationItem", *failed);
    return Variant::Nothing();
  }
  return result;
}

Variant AssociationQueries::GetItemAssociations(const Variant& item, const std::string& associatedFolder) {
  Variant result = Variant::Nothing();
  auto failed = CaughtError([&] {
    const std::string own = AliasOfParentFolder(item);
    if (own.empty()) return;
    const Variant named = n_.folderClasses.FolderClassByAlias(associatedFolder, "");
    if (!named.HoldsObject()) return;
    std::string other = associatedFolder;
    if (inspectors::AssociationCount(named) == 2) {
      const std::string firstEntry = inspectors::AssociationAlias(named, 1);
      const std::string secondEntry = inspectors::AssociationAlias(named, 2);
      if (vb::LCase(firstEntry) == vb::LCase(own)) {
        other = secondEntry;
      } else if (vb::LCase(secondEntry) == vb::LCase(own)) {
        other = firstEntry;
      } else {
        return;
      }
    }
    const Variant pair = n_.folderClasses.FolderClassByAlias(other, own);
    if (!pair.HoldsObject()) return;
    const Variant folder = QueryClass(pair).Folder();
    const std::string key = n_.identity.SearchKey(item);
    if (key.empty()) return;
    auto found = Collection::Create();
    const std::vector<std::string> prefixes = QueryKeyPrefixes(Prefix());
    for (const char* side : {"AssociatingSearchKey", "AssociatedSearchKey"}) {
      // An item holding the key under both spellings of one side is that
      // side's once.
      std::set<std::string> sideIds;
      for (const std::string& p : prefixes) {
        const Variant matches = n_.search.FindMessagesByKeyField(p + side, Variant(key), folder, true, false);
        for (const Variant& association : QueryMembers(matches)) {
          const std::string id = ValueOr([&] { return GetMember(association, "EntryID").ToString(); }, std::string());
          if (!id.empty() && !sideIds.insert(id).second) continue;
          found->Add(association);
        }
      }
    }
    result = Variant(std::static_pointer_cast<Object>(found));
  });
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "GetItemAssociations", *failed);
    return Variant::Nothing();
  }
  return result;
}

void AssociationQueries::AddRelated(Collection& result, const Variant& message, std::string key) {
  if (!message.HoldsObject() || key.empty()) return;
  // A message already held is refused by the collection's own Add, which
  // folds the key once where asking first folded it twice; the key's text
  // moves into the collection.
  Try([&] { result.Add(message, std::move(key)); });
}

void AssociationQueries::CandidatesOfContactParent(const Variant& parentItem, const std::string& alias,
                                                   std::vector<Variant>& out) {
  auto recordset = n_.records.GetLinksRecordset(parentItem);
  if (!recordset) return;
  for (const std::string& entryId : n_.records.LinkedEntryIDs(parentItem)) {
    Try([&] {
      const Variant linked = n_.records.GetLinkedItemByID(*recordset, entryId);
      if (!linked.HoldsObject() || AliasOfParentFolder(linked) != alias) return;
      out.push_back(n_.messages.MAPIMessageOf(linked));
    });
  }
}

void AssociationQueries::CandidatesOfContactFolder(const Variant& parentItem, const std::string& alias,
                                                   std::vector<Variant>& out) {
  if (!parentItem.HoldsObject()) return;
  for (const std::string& entryId : n_.records.LinkedEntryIDs(parentItem)) {
    Try([&] {
      const Variant linked = n_.lookup.GetItemFromID(entryId, "");
      if (!linked.HoldsObject() || AliasOfParentFolder(linked) != alias) return;
      out.push_back(n_.messages.MAPIMessageOf(linked));
    });
    Pump();
  }
}

void AssociationQueries::CandidatesOfLinkList(const std::string& searchKey, const Variant& folder,
                                              std::vector<Variant>& out) {
  const Variant found = n_.search.FindMessagesByKeyField(Prefix() + "Links", Variant(searchKey), folder, false, false);
  // The matches are taken in one go where the collection hands them out so
  // (a CDO Messages collection, at every click of a related list), not by
  // Count and Item asked by name; any other collection is read member by
  // member.
  std::vector<Variant> members;
  if (!found.HoldsObject() || !Try([&] { members = found.AsObject()->Enumerate(); })) members = QueryMembers(found);
  for (Variant& message : members) out.push_back(std::move(message));
}

// The items an association item joins are related too. A contact-type
// association item keeps them in its link recordset, not in the client's
// Links (the contact linking takes that entry away again), so they are read
// as the link lists read any item's links.
void AssociationQueries::AddJoinedItems(Collection& result, const Variant& candidate) {
  Variant association = Variant::Nothing();
  Try([&] {
    const std::string storeId = GetMember(GetMember(candidate, "Parent"), "StoreID").ToString();
    association = n_.lookup.GetItemFromID(GetMember(candidate, "ID").ToString(), storeId);
  });
  if (!association.HoldsObject()) return;
  const Variant joined = ValueOr([&] { return n_.lists.GetItemLinks(association, true); }, Variant::Nothing());
  for (const Variant& item : QueryMembers(joined)) {
    Try([&] {
      const Variant message = n_.messages.MAPIMessageOf(item);
      AddRelated(result, message, GetMember(item, "EntryID").ToString());
    });
    Pump();
  }
}

std::vector<std::string> AssociationQueries::RelatedSearchAliases(const Variant& aliases) {
  std::vector<Variant> entries;
  if (aliases.HoldsObject()) {
    Try([&] { entries = QueryMembers(aliases); });
  } else {
    Try([&] {
      for (const std::string& alias : n_.folderSet.FolderSetAliases()) entries.emplace_back(alias);
    });
  }
  std::vector<std::string> out;
  for (const Variant& entry : entries) {
    if (entry.IsString()) out.push_back(entry.AsString());
  }
  return out;
}

std::optional<AssociationQueries::RelatedSearchFolder> AssociationQueries::ResolveRelatedFolder(
    const std::string& alias) {
  RelatedSearchFolder found;
  found.alias = alias;
  Try([&] { found.folder = n_.folders.FolderByAlias(alias, ""); });
  if (!found.folder.HoldsObject()) return std::nullopt;
  if (!Try([&] { found.folder = n_.stores.ResolveFolder(found.folder); }) || !found.folder.HoldsObject()) {
    return std::nullopt;
  }
  Try([&] { found.folderClass = n_.folders.FolderClassByFolder(found.folder); });
  found.contactFolder =
      found.folderClass.HoldsObject() && QueryIsContactClass(QueryFolderMessageClass(found.folderClass));
  found.associationFolder = QueryJoinsTwo(found.folderClass);
  return found;
}

void AssociationQueries::SearchRelatedFolder(const RelatedSearchFolder& folder, const std::string& searchKey,
                                             const Variant& parentItem, bool contactParent, Collection& result) {
  std::vector<Variant> candidates;
  if (folder.contactFolder && contactParent) {
    Try([&] { CandidatesOfContactParent(parentItem, folder.alias, candidates); });
  } else if (folder.contactFolder) {
    Try([&] { CandidatesOfContactFolder(parentItem, folder.alias, candidates); });
  } else {
    Try([&] { CandidatesOfLinkList(searchKey, folder.folder, candidates); });
  }
  Pump();

  // Each candidate is at most one entry more (joined items of an
  // association folder grow it further as they come).
  result.Reserve(static_cast<std::size_t>(result.Count()) + candidates.size());
  for (const Variant& candidate : candidates) {
    Try([&] {
      std::string key;
      if (n_.fields.PropertyExists(candidate, "EntryID")) {
        key = GetMember(candidate, "EntryID").ToString();
      } else if (cdo::Message* message = cdo::AsMessage(candidate)) {
        // A CDO message's ID is its stored message's entry id as hex: read
        // through its type, without the call by name and its Variant, as
        // the message wrote it once.
        key = message->Msg()->EntryIdHex();
      } else {
        key = GetMember(candidate, "ID").ToString();
      }
      AddRelated(result, candidate, std::move(key));
    });
    Pump();
    if (folder.associationFolder) AddJoinedItems(result, candidate);
    Pump();
  }
}

bool AssociationQueries::IsContactParent(const Variant& parentItem) {
  return parentItem.HoldsObject() &&
         Holds([&] { return QueryIsContactClass(GetMember(parentItem, "MessageClass").ToString()); });
}

Variant AssociationQueries::FindRelatedItems(const std::string& searchKey, const Variant& aliases,
                                             const Variant& parentItem) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "FindRelatedItems");
  auto result = Collection::Create();
  const std::vector<std::string> entries = RelatedSearchAliases(aliases);
  const bool contactParent = IsContactParent(parentItem);
  for (const std::string& alias : entries) {
    const std::optional<RelatedSearchFolder> folder = ResolveRelatedFolder(alias);
    if (folder) SearchRelatedFolder(*folder, searchKey, parentItem, contactParent, *result);
  }
  return Variant(std::static_pointer_cast<Object>(result));
}

std::vector<Variant> AssociationQueries::FindRelatedItemsOfKeys(const std::vector<RelatedSearch>& searches,
                                                                const Variant& aliases) {
  std::vector<Variant> found;
  found.reserve(searches.size());
  if (searches.empty()) return found;
  // The folders of the aliases are the same for every key of one call: each
  // is found, resolved to the copy that is read and classed once for all of
  // them, which cost a search about a fifth of its time.
  std::vector<RelatedSearchFolder> folders;
  for (const std::string& alias : RelatedSearchAliases(aliases)) {
    if (std::optional<RelatedSearchFolder> folder = ResolveRelatedFolder(alias)) folders.push_back(std::move(*folder));
  }
  for (const RelatedSearch& search : searches) {
    modQVL::TraceScope trace(n_.tracer, "ClientObject", "FindRelatedItems");
    auto result = Collection::Create();
    const bool contactParent = IsContactParent(search.parentItem);
    for (const RelatedSearchFolder& folder : folders) {
      SearchRelatedFolder(folder, search.searchKey, search.parentItem, contactParent, *result);
    }
    found.emplace_back(std::static_pointer_cast<Object>(result));
  }
  return found;
}

}  // namespace qv::links
