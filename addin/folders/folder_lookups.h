#pragma once
// The lookups that start from a folder, an item or a message: its alias
// (answered from a cache of the folders met, by folder ID), its folder
// class, its parent folder and the alias of the folder directly below the
// root above it. None raises to its caller.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/open_items.h"
#include "addin/stores/store_classification.h"
#include "platform/automation/variant.h"
#include "platform/mapi/store.h"

namespace qv::folders {

class FolderModel;

// What the lookups by folder ask of the store session and the parameters.
struct FolderLookupNeighbours {
  // IsPublicStore, IsMailboxStore, IsPersonalFolder.
  stores::StoreClassification& classes;
  // "Verify Non-Quorvel Folders" (on unless loaded off).
  parameters::LoadedParameters& loaded;
  // The open item wrappers (their Alias).
  runtime::OpenItems& openItems;
};

class FolderLookupsByFolder {
 public:
  FolderLookupsByFolder(FolderModel& model, FolderLookupNeighbours& neighbours);

  // The alias of a client folder, a CDO folder, an item (its Parent) or a
  // CDO message (its folder); Missing or Nothing: the active explorer's
  // current folder. Empty for the user's Inbox, a CDO session and a folder
  // of no class: a mailbox folder is remembered as having none; a folder of
  // a public store or personal folders file is asked for its hidden
  // folder-location message while "Verify Non-Quorvel Folders" is on and
  // its comment is "Quorvel". The user's own Calendar and Tasks, claimed by
  // no class, are "Appointments" and "Tasks". The cache, kept by folder ID,
  // is dropped when the root folder changes.
  std::string GetAliasByFolder(const Variant& folder = Variant::Missing());
  // The class of the folder's alias; with `newClass` a new class (in no
  // folder set) for a folder of none, its alias NewFolderAlias's proposal
  // (the folder's own alias when there is none).
  FolderClassPtr GetFolderClassByFolder(const Variant& folder, bool newClass = false);
  // The class of the folder holding an item (none for the user's Inbox),
  // else of the alias its open wrapper was opened under.
  FolderClassPtr GetFolderClassByItem(const Variant& item);
  // The alias of the folder holding an item ("*Item": its Parent's), else
  // of GetFolderClassByItem's class, else of the object's Parent (a CDO
  // message: of its folder). Empty at the first failure and while the
  // session has no ClientObject.
  std::string GetFolderAliasByItem(const Variant& item);
  // GetFolderAliasByItem of each item, in order, for a list that holds many
  // CDO messages of few folders (a search's answer): the answer for a
  // message whose folder names an alias of its own depends on that folder
  // alone, so it is worked out once per folder; any other item is asked on
  // its own. A stored message's folder's answer is also kept for the next
  // ask while its store reads as it did (the store's stamp: any write of
  // this store object, an undone one too, and any commit of another
  // connection drop it), the root folder is the same and the aliases by
  // folder are not forgotten; one worked out inside a unit of work is not
  // kept. A list that clicks again over the same messages asks no folder.
  std::vector<std::string> GetFolderAliasesByItems(const std::vector<Variant>& items);
  // Around work that moves no item, changes no folder set and keeps the
  // root folder (the links of one mail): while held, GetFolderAliasByItem
  // answers a client item ("*Item") of a stored folder with the alias an
  // earlier item of the same folder got, which GetAliasByFolder would give
  // again from its cache; only a found alias is held. Holds nest; the
  // answers go with the last, with the root folder's change and with
  // ForgetCachedAliases.
  void BeginItemAliasHold() { ++itemAliasHolds_; }
  void EndItemAliasHold() {
    if (itemAliasHolds_ > 0 && --itemAliasHolds_ == 0) heldByFolderRow_.clear();
  }
  // The folders whose alias a hold keeps (for the tests).
  std::size_t HeldFolderRows() const { return heldByFolderRow_.size(); }
  // The FolderPath the class of the item's folder holds (an empty one is not
  // worked out). A failure is shown ("GetFolderPathByItem - ...") and gives
  // the empty path.
  std::string GetFolderPathByItem(const Variant& item);
  // A member of the folder class of an alias, or of a client folder
  // ("MAPIFolder"), read by name (an object member comes back as the
  // object); Empty without a class, a name, the member or a session.
  Variant GetFolderClassProperty(const Variant& aliasOrFolder, const std::string& property);
  // The parent folder, by the path in an Exchange location worked offline,
  // else by PR_PARENT_ENTRYID (a cached public copy through the public
  // folder it stands for while online); Nothing without one.
  Variant GetParentFolderByFolder(const Variant& folder);
  std::string GetParentFolderAlias(const Variant& folder);
  // The alias of the folder directly below the root above an item or a
  // folder; empty in the root itself, without a class, and when the parent
  // aliases of the definitions go round in a circle.
  std::string GetTopLevelAlias(const Variant& item);

  // A free alias proposed for a client folder that has none; empty for a
  // folder that has one. From the parent's alias P (none below the root;
  // the parent's name for a parent of no class) and the folder's name: the
  // name below the root or "System", "P X to Y" for an association folder
  // named "X to Y" or "X / Y", else "P name". A taken alias becomes "A (2)",
  // "A (3)" ... built from the first candidate, up to "A (kMaxAliasNumber)"
  // (then empty); a class whose folder has no CDO folder is stale and is
  // removed from the set to free its alias. In a personal folders file, an
  // alias taken by a folder directly below the store's top folder is given
  // as it stands.
  std::string NewFolderAlias(const Variant& folder);
  static constexpr int kMaxAliasNumber = 999;

  // The number of folders the cache holds (for the tests).
  std::size_t CachedFolders() const { return cache_.size(); }
  // Forgets every folder's alias: the folder set was read again (another
  // user may have given a folder another class).
  void ForgetCachedAliases() {
    cache_.clear();
    keptByFolderRow_.clear();
    heldByFolderRow_.clear();
  }
  // The folders whose answer GetFolderAliasesByItems keeps (for the tests).
  std::size_t KeptFolderRows() const { return keptByFolderRow_.size(); }

 private:
  std::string ScanFolderSet(const std::string& id, bool publicStore);
  std::string FolderLocationAlias(const Variant& folder);
  Variant ParentByPath(const Variant& folder);
  Variant ParentByEntryId(const Variant& folder);
  std::string ProposedAlias(const Variant& folder);
  bool TakenBelowPersonalFileTop(const Variant& taken);

  FolderModel& model_;
  FolderLookupNeighbours& neighbours_;
  // Folder ID to alias; an empty alias marks a mailbox folder of no class.
  std::unordered_map<std::string, std::string> cache_;
  std::string cacheRootId_;
  // GetFolderAliasesByItems' answers by a stored message's store and folder
  // row, with the store's stamp taken before the answer was worked out.
  struct KeptFolderRowAlias {
    std::weak_ptr<mapi::Store> store;
    mapi::Store::ContentsStamp stamp;
    std::string alias;
  };
  std::map<std::pair<const mapi::Store*, std::int64_t>, KeptFolderRowAlias> keptByFolderRow_;
  std::string keptRootId_;
  // GetFolderAliasByItem's answers while a hold lasts, by the item's store
  // and folder row; the store is held so that its address names no other.
  struct HeldFolderRowAlias {
    std::shared_ptr<mapi::Store> store;
    std::string alias;
  };
  int itemAliasHolds_ = 0;
  std::map<std::pair<const mapi::Store*, std::int64_t>, HeldFolderRowAlias> heldByFolderRow_;
};

// A public folder's ID as its cached copies share it: character 43 set to
// "0" and the last three characters dropped.
std::string PublicFolderKey(const std::string& entryId);

}  // namespace qv::folders
