#pragma once
// A folder of a store: its properties (written at once), its subfolders, its
// normal and hidden (associated) contents in order, and the deleted items it
// keeps for recovery.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mapi/fwd.h"
#include "platform/mapi/propvalue.h"

namespace qv::mapi {

class Folder : public std::enable_shared_from_this<Folder> {
 public:
  Folder(StorePtr store, ObjectId id);

  ObjectId Id() const { return id_; }
  const StorePtr& GetStore() const { return store_; }
  Bytes EntryId() const;
  // Its hex text, made once by the store (Store::FolderEntryIdHexOf).
  std::string EntryIdHex() const;
  Bytes SearchKey() const;
  std::string Name() const;
  // Renames; MAPI_E_COLLISION when a sibling already has the name.
  void SetName(const std::string& name);
  std::string ContainerClass() const;
  bool IsRoot() const;
  // A cached copy of an online public folder (entry id character 43 is "8").
  bool IsCachedCopy() const;

  // Stored and computed properties (PR_ENTRYID, PR_PARENT_ENTRYID,
  // PR_STORE_ENTRYID, PR_CONTENT_COUNT, PR_ASSOC_CONTENT_COUNT, PR_SUBFOLDERS ...).
  std::optional<PropValue> Get(PropTag tag) const;
  PropValue GetOrThrow(PropTag tag) const;  // MAPI_E_NOT_FOUND
  // Writes at once, in one transaction, and stamps PR_LAST_MODIFICATION_TIME
  // unless the batch sets it itself.
  void Set(PropTag tag, PropValue value);
  void SetProps(const std::vector<std::pair<PropTag, PropValue>>& props);
  bool DeleteProp(PropTag tag);
  std::vector<PropTag> PropTags() const;

  // Nothing for the root.
  FolderPtr Parent() const;
  std::vector<FolderPtr> Subfolders() const;  // creation order; cached copies are not listed
  FolderPtr FindSubfolder(std::string_view name) const;  // without regard to case; nullptr when none
  // MAPI_E_COLLISION when the name exists, unless `openIfExists`.
  FolderPtr CreateSubfolder(const std::string& name, const std::string& containerClass = "IPF.Note",
                            bool openIfExists = false);
  // The same without the look at the siblings' names, which reads every
  // sibling: for a caller that knows the name is free, having checked the
  // names once itself inside the unit of work it works in (a tree being
  // made). A name taken twice this way is a fault of the caller.
  FolderPtr CreateSubfolderWithFreeName(const std::string& name, const std::string& containerClass = "IPF.Note");
  // Public stores only: the cached copy number `copyNumber` (0-9) of this
  // folder, in the same store, with the same parent, name and search key. Its
  // PR_ONLINE_ENTRYID holds this folder's id; its creation and modification
  // times are equal until it is synchronised.
  FolderPtr CreateCachedCopy(int copyNumber);
  // Names from the top of the tree down to this folder.
  std::vector<std::string> PathNames() const;

  // Contents, in order (the order they were added or moved in).
  std::vector<ObjectId> ContentIds(bool associated = false) const;
  long ContentCount(bool associated = false) const;
  MessagePtr CreateMessage(bool associated = false);
  // A message of this folder by its object id; MAPI_E_NOT_FOUND otherwise.
  MessagePtr OpenMessage(ObjectId id) const;
  std::vector<MessagePtr> Messages(bool associated = false) const;
  // Messages whose property equals `value` (text without regard to case; any
  // element of a multi-valued property), found through the property index
  // (a property the store does not key, Store::Keyed, by reading the rows).
  std::vector<ObjectId> FindByProperty(PropTag tag, const PropValue& value, bool associated = false,
                                       std::size_t limit = 0) const;
  // The tag, with the type it is stored with, of the property of that id on
  // the first message of the contents (in order) that holds it; nothing when
  // none does. Kept by the store once read (Store::KeptFirstTag) until the
  // folder's contents change; read by one statement over the contents in
  // order, stopping at the first holder, unless the key index holds no key
  // of that id for the folder.
  std::optional<PropTag> FirstStoredTag(std::uint16_t propId, bool associated = false) const;
  // ContentIds read from the store, never the kept list (Store::KeptContentIds).
  std::vector<ObjectId> ReadContentIds(bool associated = false) const;
  // The same, always read from the contents.
  std::optional<PropTag> ReadFirstStoredTag(std::uint16_t propId, bool associated = false) const;
  // No message of the folder, hidden or not, live or deleted, holds a
  // property of that id: the key index has none of it under the folder.
  // False when the index cannot tell (the bodies have no keys). Kept by the
  // store once read (Store::KeptNoIndexKeys) until the folder's contents
  // change.
  bool HasNoIndexKeys(std::uint16_t propId) const;
  // The same, always asked of the key index.
  bool ReadNoIndexKeys(std::uint16_t propId) const;
  // Messages with a list text (";" between entries) of `tag` holding the
  // entry `entry` (without regard to case), found through the property
  // index's entry keys: (position, id) in the folder's order. Entries longer
  // than an index key are matched on the key's length, so callers test the
  // candidates. Only for a property the store keys (Store::Keyed).
  std::vector<std::pair<std::int64_t, ObjectId>> FindByListEntry(PropTag tag, std::string_view entry,
                                                                 bool associated = false) const;
  // The messages whose text property `tag` may hold `fragment` (without
  // regard to case), found through the property index alone - its keys of
  // whole values and of list entries: every message whose text holds it is
  // among them, with those whose keys were cut short; callers test the
  // candidates. None (nullopt) for a fragment the index cannot answer for:
  // empty, holding ";", or starting or ending inside a character. Only for
  // a property the store keys (Store::Keyed).
  std::optional<std::vector<std::pair<std::int64_t, ObjectId>>> FindByTextFragment(PropTag tag,
                                                                                  std::string_view fragment,
                                                                                  bool associated = false) const;
  // FindByProperty's matches with their positions, in the folder's order.
  std::vector<std::pair<std::int64_t, ObjectId>> FindByPropertyPositioned(PropTag tag, const PropValue& value,
                                                                          bool associated = false) const;
  // For an equality whose index key holds the whole value (a keyed
  // property, a value of its own type, short enough), the objects holding
  // that key - at most `most` keys, live or not, of either contents, an
  // object whose multi-valued property holds the key twice once per element
  // - read from the key index alone, without their rows: a caller that
  // reads the one match's message anyway learns there is one match without
  // reading its row twice. Nothing when the key does not settle the match.
  std::optional<std::vector<ObjectId>> KeyHolders(PropTag tag, const PropValue& value, std::size_t most) const;

  // Deleted items kept for recovery (soft-deleted messages of this folder).
  std::vector<ObjectId> DeletedIds() const;
  void Restore(ObjectId message);
  void Purge(ObjectId message);

  // Copies the folder with its contents and subfolders under `dest`; a name
  // that exists there gets " (2)", " (3)" ... appended, unless `newName` is given.
  FolderPtr CopyTo(Folder& dest, const std::string& newName = {});
  void MoveTo(Folder& dest);
  // Deletes the folder, its subfolders and contents. The root cannot be deleted.
  void Delete();

 private:
  // FindByTextFragment over the keys read once and kept by the store (a
  // file store); nothing when the folder has too many to keep.
  std::optional<std::vector<std::pair<std::int64_t, ObjectId>>> FindInTextKeys(PropTag canon,
                                                                              std::string_view folded,
                                                                              bool associated) const;
  void RequireLive() const;

  StorePtr store_;
  ObjectId id_;
};

}  // namespace qv::mapi
