#pragma once
// Questions about the ties of one item, for the forms' scripts, the commands
// and the deletion of an item with what hangs on it: the association item
// that joins two items (GetAssociationItem), the association items of one
// association folder an item takes part in (GetItemAssociations), and the
// items of a set of folders related to an item (FindRelatedItems). All three
// only read; none changes or saves an item.
//
// An association item holds the search keys of the two items it joins in
// "<prefix>AssociatingSearchKey" and "<prefix>AssociatedSearchKey" (the
// user's field prefix, "qv" by default); CreateAssociationItem writes them
// under the fixed "qv" names whatever the prefix, so under another prefix
// the first two questions look under the fixed names as well. An
// association folder is one whose folder class lists exactly two aliases
// in its Associations.
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/link_lists.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/message_search.h"
#include "platform/automation/collection.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The folder set as the related-item search walks it: the aliases of its
// folder classes in set order.
class RelatedItemFolders {
 public:
  virtual ~RelatedItemFolders() = default;
  virtual std::vector<std::string> FolderSetAliases() = 0;
};

// OutlookItem2MAPIMessage with an empty store ID: the CDO message of a
// client item (its folder's store), Nothing when it cannot be opened.
class RelatedItemMessages {
 public:
  virtual ~RelatedItemMessages() = default;
  virtual Variant MAPIMessageOf(const Variant& item) = 0;
};

struct AssociationQueryNeighbours {
  // The folder model's lookups: an item's alias, the class and folder of an
  // alias or of a pair, the class of a folder.
  AssociationFolders& folders;
  // GetFolderClassByAlias: the class of one alias or the association class
  // that joins two.
  inspectors::FolderClassesByAlias& folderClasses;
  // ResolveFolder: the folder to read (a public folder's cached copy).
  AssociationStoreFolders& stores;
  // The folder set, whose aliases in set order are the folders searched
  // when no aliases are given.
  RelatedItemFolders& folderSet;
  // The key-field search (FindMessageByKeyField), every match.
  stores::MessageSearch& search;
  // The link recordset of a parent item.
  LinkRecords& records;
  // The items of its rows, and an association found again, by EntryID.
  runtime::ItemLookup& lookup;
  // The items an association item joins, read as its links are read.
  LinkLists& lists;
  // The CDO message of a client item.
  RelatedItemMessages& messages;
  // The guarded message pump, which keeps the client responsive.
  inspectors::MessagePump& pump;
  runtime::ItemIdentity& identity;
  // PropertyExists.
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  // The standard error report of the first two questions.
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The Restrict filter that finds the association item of two search keys
// stored either way round, the key fields named with the prefix; each key
// quoted (outlook::Quote), so no key text changes the condition.
std::string AssociationKeyFilter(const std::string& prefix, const std::string& first, const std::string& second);

class AssociationQueries {
 public:
  explicit AssociationQueries(const AssociationQueryNeighbours& neighbours) : n_(neighbours) {}

  // The association item that joins the two items, whichever is stored as
  // the associating side: the first item of the association folder of the
  // two items' folder aliases whose key fields hold the two search keys in
  // either order. Nothing when either item's folder has no alias, when the
  // pair has no association folder, when none joins them, and when the
  // folder's filters do not know the key fields (no item was ever given
  // them, so none can join the pair: no error is shown for that). Under a
  // prefix other than "qv" the fixed "qv" key fields are asked when the
  // user's find none. The keys go
  // into the folder's filter quoted, so no key text can change the filter.
  // A failure shows the standard report ("GetAssociationItem - ...") and
  // answers Nothing. Traced as "ClientObject" / "GetAssociationItem".
  Variant GetAssociationItem(const Variant& associating, const Variant& associated);

  // The association items of the association folder named by
  // `associatedFolder` in which the item takes part: those where it is the
  // associating side first, then those where it is the associated side (an
  // item on both sides is listed twice; under a prefix other than "qv" each
  // side also under its fixed "qv" name, an item once per side). `associatedFolder` is the alias of
  // an association folder whose two aliases include the item's, or the
  // alias of the other entity (the pair's association folder is searched).
  // A Collection of client items, or Nothing when the item's folder has no
  // alias, the alias names no class, the item's alias is neither side of
  // the association folder, the pair has no class, or the item has no
  // search key. A failure shows the standard report ("GetItemAssociations -
  // ...") and answers Nothing. Not traced.
  Variant GetItemAssociations(const Variant& item, const std::string& associatedFolder);

  // The CDO messages, each once, of the folders of `aliases` (every folder
  // class of the set, in set order, when it is Nothing) related to the
  // item of `searchKey`: in a contact folder the parent item's linked
  // items of that folder (none without a parent), in any other folder the
  // messages whose link list holds the key; in an association folder also
  // the items each found association item joins. Keyed by EntryID (a
  // message's ID). Every failing step is passed over and the items found
  // so far are answered; nothing is reported. Messages are pumped after
  // each folder, each candidate and each joined item. Traced as
  // "ClientObject" / "FindRelatedItems".
  Variant FindRelatedItems(const std::string& searchKey, const Variant& aliases, const Variant& parentItem);

  // One search key and the parent item it is searched for.
  struct RelatedSearch {
    std::string searchKey;
    Variant parentItem;
  };
  // FindRelatedItems of each search over the same aliases, the answers in
  // the order of the searches: what each answers alone, with the folders of
  // the aliases found, resolved and classed once for all of them instead of
  // once a search.
  std::vector<Variant> FindRelatedItemsOfKeys(const std::vector<RelatedSearch>& searches, const Variant& aliases);

 private:
  // A folder of the aliases as the searches read it.
  struct RelatedSearchFolder {
    std::string alias;
    // The folder read (a public folder's cached copy) and its class.
    Variant folder = Variant::Nothing();
    Variant folderClass = Variant::Nothing();
    bool contactFolder = false;
    bool associationFolder = false;
  };
  // The aliases searched: those given, else the folder set's; texts only.
  std::vector<std::string> RelatedSearchAliases(const Variant& aliases);
  // The folder of an alias; none when it has none or it cannot be resolved.
  std::optional<RelatedSearchFolder> ResolveRelatedFolder(const std::string& alias);
  void SearchRelatedFolder(const RelatedSearchFolder& folder, const std::string& searchKey, const Variant& parentItem,
                           bool contactParent, Collection& result);
  static bool IsContactParent(const Variant& parentItem);
  std::string Prefix();
  std::string AliasOfParentFolder(const Variant& item);
  void AddRelated(Collection& result, const Variant& message, std::string key);
  void CandidatesOfContactParent(const Variant& parentItem, const std::string& alias, std::vector<Variant>& out);
  void CandidatesOfContactFolder(const Variant& parentItem, const std::string& alias, std::vector<Variant>& out);
  void CandidatesOfLinkList(const std::string& searchKey, const Variant& folder, std::vector<Variant>& out);
  void AddJoinedItems(Collection& result, const Variant& candidate);
  void Pump();

  AssociationQueryNeighbours n_;
};

}  // namespace qv::links
