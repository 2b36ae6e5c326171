#pragma once
// A message: typed properties by tag, recipients and attachments, edited in
// memory and written whole by SaveChanges, in one transaction.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/fwd.h"
#include "platform/mapi/propmap.h"
#include "platform/mapi/propvalue.h"

namespace qv::mapi {

struct NamedProp;

enum class DeleteMode {
  ToDeletedItems,  // move into the store's Deleted Items (soft delete when already there)
  Soft,            // into the folder's deleted items, recoverable with Folder::Restore
  Hard,            // gone
};

// Whether a path is an address on a web server ("http://" or "https://",
// any case) rather than a file of this machine.
bool IsWebAddress(const std::string& path);

class Attachment {
 public:
  explicit Attachment(Message* owner, int number) : owner_(owner), number_(number) {}

  int Number() const { return number_; }  // PR_ATTACH_NUM, stable while the message lives
  std::optional<PropValue> Get(PropTag tag) const;
  void Set(PropTag tag, PropValue value);
  bool DeleteProp(PropTag tag);
  const PropMap& Props() const { return props_; }
  AttachMethod Method() const;

  // The embedded message (ATTACH_EMBEDDED_MSG); `create` makes one and sets
  // the method. MAPI_E_NOT_FOUND when there is none and `create` is false.
  MessagePtr EmbeddedMessage(bool create = false);
  // Reads a file as the attachment's data (by value) or records its path (by
  // reference); sets the file names and PR_DISPLAY_NAME. MAPI_E_NOT_FOUND
  // when the file does not exist. A reference to a web address
  // (IsWebAddress) keeps the address alone: nothing is read, the file name
  // is the address's last segment.
  void LoadFromFile(const std::string& path, AttachMethod method = ATTACH_BY_VALUE);
  // The bytes as the data of a file by value named `fileName`: the same
  // properties LoadFromFile sets for a file of that name holding them, with
  // no file between.
  void LoadFromData(Bytes data, const std::string& fileName);
  // The data (PR_ATTACH_DATA_BIN, empty when there is none) for another
  // attachment to hold: moved out once this attachment has been deleted
  // from its message, where no save can want it any more (what still holds
  // the object then reads no data), copied while it is part of a message.
  Bytes TakeData();
  // Writes the data (by value), the referenced file's bytes (by reference) or
  // the embedded message as a message file.
  void SaveToFile(const std::string& path);

 private:
  friend class Message;
  // The method and the names of a file (its name and extension), as
  // LoadFromFile sets them.
  void NameAfterFile(const std::string& file, const std::string& extension, AttachMethod method);
  Message* owner_;
  int number_;
  PropMap props_;
  MessagePtr embedded_;
  ObjectId storedEmbedded_ = 0;
  // Its row in the store (0: none yet) and whether it changed since it was
  // read or written there, so that a save of the message writes it only
  // when it did.
  ObjectId storedRow_ = 0;
  bool changed_ = true;
  // Deleted from its message (Message::DeleteAttachment).
  bool deleted_ = false;
};

class Message : public std::enable_shared_from_this<Message> {
 public:
  // Use Folder::CreateMessage / Store::OpenMessage; these build the object.
  // `deleted` also opens a recoverable deleted message (read it, restore it).
  static MessagePtr Load(StorePtr store, ObjectId id, bool deleted = false);
  // Load's message, or null where Load would fail for want of a live message
  // (no row, or a deleted one); raises as Load for a row that is no message.
  static MessagePtr LoadLive(StorePtr store, ObjectId id);
  static MessagePtr New(StorePtr store, ObjectId folder, bool associated);
  ~Message();

  ObjectId Id() const { return id_; }  // 0 until first saved
  const StorePtr& GetStore() const { return store_; }
  FolderPtr Parent() const;            // nullptr for an embedded message
  ObjectId ParentId() const { return folder_; }
  bool IsNew() const { return id_ == 0; }
  bool IsAssociated() const { return associated_; }
  bool IsEmbedded() const { return embeddedIn_ != nullptr; }
  bool IsModified() const { return dirty_; }

  // Empty until first saved. Read in place: a related list asks each
  // match's ID twice a click, and a copy was an allocation each time.
  const Bytes& EntryId() const { return entryId_; }
  // The entry ID as the hex text a CDO message's ID is, written once while
  // the ID stays (a related list's search and its list ask it of each match).
  const std::string& EntryIdHex() const;
  Bytes SearchKey() const;  // assigned on creation, kept by copies and moves
  Bytes ChangeKey() const;  // new on every save

  // Stored and computed properties (PR_ENTRYID, PR_PARENT_ENTRYID,
  // PR_STORE_ENTRYID, PR_RECORD_KEY, PR_MESSAGE_FLAGS, PR_HASATTACH ...).
  std::optional<PropValue> Get(PropTag tag) const;
  PropValue GetOrThrow(PropTag tag) const;  // MAPI_E_NOT_FOUND
  // A stored property read in place (PropMap::Peek); null for a computed
  // one, which is made at each Get.
  const PropValue* Peek(PropTag tag) const;
  std::string GetString(PropTag tag, std::string fallback = {}) const;
  // Computed identity properties cannot be written: MAPI_E_NO_ACCESS.
  void Set(PropTag tag, PropValue value);
  // A multi-valued property held under the tag grows by one element (as
  // Set with the list and the element after it would leave it, without
  // copying the list); false, and nothing changed, when the message holds
  // no value under the tag.
  bool Append(PropTag tag, PropValue element);
  bool DeleteProp(PropTag tag);
  std::vector<PropTag> PropTags() const;
  // The stored properties as this object holds them, read in place: no
  // computed property (PR_MESSAGE_FLAGS without the bits Get adds), nothing
  // copied. For a reader that walks them all.
  const PropMap& HeldProps() const { return props_; }
  // The tag a property of that id is held under (whatever its type), or 0;
  // a look-up, not a walk over the properties.
  PropTag StoredTag(std::uint16_t id) const { return props_.Find(id); }
  // The tag of a named property in this message's store.
  PropTag NamedTag(const NamedProp& name, PropType type, bool create);

  // Recipients: each a property set (PR_DISPLAY_NAME, PR_EMAIL_ADDRESS,
  // PR_ADDRTYPE, PR_RECIPIENT_TYPE, PR_ENTRYID, PR_SMTP_ADDRESS).
  std::vector<PropMap>& Recipients();
  // The same rows to read: the message stays unmodified.
  const std::vector<PropMap>& RecipientRows();
  PropMap& AddRecipient(const std::string& name, const std::string& address, const std::string& addrType,
                        RecipientType type = MAPI_TO);
  void RemoveRecipient(std::size_t index);

  std::vector<AttachmentPtr> Attachments();
  AttachmentPtr CreateAttachment();
  // By PR_ATTACH_NUM; MAPI_E_NOT_FOUND when there is none.
  void DeleteAttachment(int number);

  // Writes the message whole. MAPI_E_OBJECT_CHANGED when the stored message
  // was saved by someone else since this object read it (unless `force`),
  // MAPI_E_OBJECT_DELETED when it is gone. On failure nothing is written and
  // this object keeps its unsaved changes. For an embedded message the
  // changes go into the attachment; they land when the outer message saves.
  // Inside a caller's transaction the save is a savepoint of it, undone
  // alone when it fails; `FailedSave::UndoneByCaller` leaves that to a
  // caller that drops its whole transaction (its unit of work) whenever the
  // save raises: a savepoint makes SQLite copy every page the save changes
  // before changing it, in case it is undone.
  enum class FailedSave { UndoneAlone, UndoneByCaller };
  void SaveChanges(bool force = false, FailedSave failed = FailedSave::UndoneAlone);
  // Drops unsaved changes and reads the stored message again.
  void Revert();
  // Whether the store holds this message as this object read or last saved
  // it: saved, unchanged here, still in its folder, and saved by no one since
  // (its stored change key is the one this object knows). A reader that only
  // looks can then take this object's properties for a fresh open's.
  bool ReadsAsStored() const;

  // A copy in `dest` (any store): same properties and search key, new entry
  // id and change key; named properties are mapped by name. Saved unless
  // `save` is false (CDO's CopyTo leaves the copy to its Update).
  MessagePtr CopyTo(Folder& dest, bool save = true);
  // Moves the saved message; this object then refers to it in `dest`. Search
  // key kept; Exchange-like stores give it a new entry id, store files keep it.
  void MoveTo(Folder& dest);
  void Delete(DeleteMode mode = DeleteMode::ToDeletedItems);

  // Writes this message as a message file (one-message store file) and reads
  // one back as an unattached message that can be copied into a folder.
  void SaveAsFile(const std::string& path);
  static MessagePtr LoadFromFile(const std::string& path);
  // The same message read into memory: the file is read once and never
  // written, and the message's changes stay in memory. For readers that
  // copy it elsewhere; the same failures as LoadFromFile.
  static MessagePtr ReadFromFile(const std::string& path);
  // Replaces the target's properties, recipients and attachments with copies
  // of this message's (unsaved; the search key comes along).
  void CopyContentInto(Message& target) const;

 private:
  friend class Attachment;
  friend class Folder;
  Message(StorePtr store) : store_(std::move(store)) {}
  // A message made with its owners' count in the same allocation (Read).
  struct Made;
  // Load and LoadLive: null where there is no live message to read (a
  // deleted one is read when `deleted`).
  static MessagePtr Read(StorePtr store, ObjectId id, bool deleted);
  void LoadChildren();
  void MarkDirty();
  // Every child row again (an embedded message's).
  void WriteChildren(ObjectId owner);
  void InsertRecipients(ObjectId owner);
  void InsertAttachments(ObjectId owner);
  // A recipient row as the store holds it.
  struct StoredRecipient {
    ObjectId row = 0;
    PropMap props;
  };
  // What a save wrote of the children, taken on once it has committed.
  struct ChildRowsWritten {
    std::vector<StoredRecipient> recipients;
    std::vector<std::pair<Attachment*, ObjectId>> attachments;
  };
  // Only the child rows that changed: a recipient row whose properties are
  // those stored, and an unchanged attachment, stay as they are; removed
  // ones go, added and changed ones are written.
  // `ownerNew`: the owner's row was made by this save, so it has no rows yet.
  ChildRowsWritten WriteChangedChildren(ObjectId owner, bool ownerNew);
  // Forgets what the store holds of the children, so that the next save
  // writes each of them (a save that was undone, a message saved by others).
  void ForgetStoredChildren();
  // Whether the store's child rows are those this object knows, unchanged:
  // its recipients the stored ones in their order and no attachment stored,
  // none ever forgotten or dropped since the last save wrote them. A save
  // then neither reads nor writes a child row.
  bool ChildRowsAsStored() const;
  std::optional<PropValue> Computed(PropTag tag) const;

  void SetEntryId(Bytes entryId) {
    entryId_ = std::move(entryId);
    entryIdHex_.clear();
  }

  StorePtr store_;
  ObjectId id_ = 0;
  ObjectId folder_ = 0;
  bool associated_ = false;
  bool dirty_ = false;
  bool childrenLoaded_ = false;
  PropMap props_;
  Bytes entryId_;
  // EntryIdHex's text; empty until asked and again whenever the ID changes.
  mutable std::string entryIdHex_;
  Bytes loadedChangeKey_;
  std::vector<PropMap> recipients_;
  // The recipient rows as read or last saved, in order.
  std::vector<StoredRecipient> storedRecipients_;
  std::vector<AttachmentPtr> attachments_;
  // Set when what the store holds of the children may differ from what
  // this object knows in a way its lists do not show (the stored rows
  // forgotten, a stored attachment deleted); cleared when a save has
  // written them.
  bool childRowsUnknown_ = false;
  int nextAttachNum_ = 0;
  Attachment* embeddedIn_ = nullptr;
  friend MessagePtr LoadEmbedded(StorePtr store, ObjectId id, Attachment* owner);
};

}  // namespace qv::mapi
