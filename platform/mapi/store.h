#pragma once
// One message store: a SQLite database holding a folder tree, messages with
// typed properties, hidden (associated) contents, attachments, recipients and
// the store's named-property map. Every save is one transaction.
#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi/change_feed.h"
#include "platform/mapi/client_link_names.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/fwd.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/kept_messages.h"
#include "platform/mapi/propmap.h"
#include "platform/mapi/propvalue.h"

namespace qv::pg {
class Connection;
}  // namespace qv::pg

namespace qv::sql {
class Connection;
class Db;
class Stmt;
}  // namespace qv::sql

namespace qv::mapi {

enum class DefaultFolder {
  Inbox,
  Outbox,
  SentItems,
  DeletedItems,
  Calendar,
  Contacts,
  Journal,
  Notes,
  Tasks,
  Drafts,
  PublicFolders,  // public store: "All Public Folders"
  Favorites,      // public store: "Favorites"
};

struct StoreOptions {
  // Defaults by kind: "Mailbox - <owner>", "Public Folders", "Personal Folders".
  std::string displayName;
  // Defaults by kind: "Top of Information Store", "IPM_SUBTREE", "Top of Personal Folders".
  std::string rootName;
  std::string ownerName;       // PR_MAILBOX_OWNER_NAME (mailbox stores only)
  std::string userName;        // PR_USER_NAME
  std::string alias = "user";  // the mailbox's cn in its X.500 path
  std::string organisation = "Quorvel";
  std::string site = "First Site";
  std::string server = "QVEXCH01";
  // The path written into a store file's store id (defaults to the database path).
  std::string filePath;
  bool defaultFolders = true;
};

class Store : public std::enable_shared_from_this<Store> {
 public:
  // A new store at `path` (":memory:" for a private in-memory one). The file
  // is made whole under another name in the same folder and renamed into
  // place, so a kill or a full disk on the way leaves nothing at `path`. An
  // existing file is never overwritten (MAPI_E_COLLISION), except one whose
  // creation never finished (IsUnfinished), which is made again.
  static StorePtr Create(const std::string& path, StoreKind kind, StoreOptions options = {});
  // Whether the file at `path` is a store whose creation never finished: an
  // empty file, or an SQLite file with at most part of a store's tables and
  // neither a store's identity nor any contents. Such a file holds nothing
  // to lose. Raises MAPI_E_CORRUPT_DATA for a damaged store and
  // MAPI_E_NO_ACCESS for a file or folder that may not be read or written.
  static bool IsUnfinished(const std::string& path);
  // An existing store file. A missing file raises MAPI_E_NOT_FOUND; a file
  // that is not one of our stores raises MAPI_E_CORRUPT_DATA and is not
  // written to; so does one of ours that is damaged (a page that does not
  // parse, a table gone), saying so. Damage met later, by any read or
  // write, raises MAPI_E_CORRUPT_DATA as well. A file or folder the system
  // will not let us read or write (permissions, a read-only file system)
  // raises MAPI_E_NO_ACCESS in the system's words.
  static StorePtr Open(const std::string& path);
  // A private in-memory copy of the store file at `path`, read once and
  // never written: for a reader that copies what it holds elsewhere (a
  // message file imported into an item). The same checks and failures as
  // Open; what is done to the copy stays in memory.
  static StorePtr ReadIntoMemory(const std::string& path);
  // The store in a PostgreSQL database (one store a database), reached by a
  // "postgresql://" URI or a libpq connection string; empty: the PG*
  // environment variables. A database without tables gets a new store of
  // `kind` (two programs starting at once: one makes it, the other waits
  // and opens it); one with other tables is refused (MAPI_E_CORRUPT_DATA).
  // A server that cannot be reached raises MAPI_E_NETWORK_ERROR, a refused
  // login MAPI_E_NO_ACCESS, both naming the store (never its password).
  static StorePtr Connect(const std::string& target, StoreKind kind, StoreOptions options = {});
  // Whether a public store's place names a server store rather than a file:
  // a postgresql:// (postgres://) address or libpq's keyword/value words.
  static bool IsServerTarget(std::string_view place);
  // What other sessions add, change and remove in a server store, heard
  // through the server (LISTEN/NOTIFY); null for a file or in-memory store,
  // whose feed reads the file's data version (change_feed.h).
  std::unique_ptr<ChangeFeed> OpenServerFeed();
  bool IsServer() const { return server_ != nullptr; }
  // A private in-memory store holding a copy of `source` as it stands: its
  // identity (so the same entry ids), folders and messages. For tests that
  // each start from the same made store.
  static StorePtr CopyInMemory(Store& source);
  // A new private in-memory store, as Create(":memory:") makes one, whose
  // empty tables are a copy of an image made once for the process rather
  // than made anew: for the small stores made one after another (message
  // files), where making the tables costs more than what they receive.
  static StorePtr CreateFromBlank(StoreKind kind, StoreOptions options = {});
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  StoreKind Kind() const { return kind_; }
  const std::string& Path() const { return path_; }
  bool IsExchange() const { return kind_ != StoreKind::PersonalFile; }
  std::string DisplayName() const;
  void SetDisplayName(const std::string& name);
  const Bytes& EntryId() const { return storeId_; }        // PR_STORE_ENTRYID
  // The entry ID as the hex text every StoreID is (a folder's, an item's, a
  // CDO message's), written once: the ID never changes, and a related list
  // asks it dozens of times a click.
  const std::string& EntryIdHex() const { return storeIdHex_; }
  const Bytes& ProviderUid() const { return providerUid_; }  // PR_STORE_RECORD_KEY
  const Bytes& DatabaseGuid() const { return dbGuid_; }

  // Store properties (PR_DISPLAY_NAME, PR_PROVIDER_DISPLAY, PR_MAILBOX_OWNER_NAME,
  // PR_IPM_PUBLIC_FOLDERS_ENTRYID, PR_STORE_OFFLINE ...). Written at once.
  std::optional<PropValue> GetProp(PropTag tag) const;
  PropValue GetPropOrThrow(PropTag tag) const;
  void SetProp(PropTag tag, PropValue value);
  std::vector<PropTag> PropTags() const;

  // The connection state the profile gives its stores (PR_STORE_OFFLINE).
  bool Offline() const { return offline_; }
  void SetOffline(bool offline) { offline_ = offline; }
  // The user the profile works as: a message saved for the first time
  // records them as its creator (PR_CREATOR_ENTRYID, PR_CREATOR_NAME) unless
  // it names one already. Empty for a store outside a profile.
  const Bytes& SessionUserId() const { return sessionUserId_; }
  const std::string& SessionUserName() const { return sessionUserName_; }
  void SetSessionUser(Bytes entryId, std::string name) {
    sessionUserId_ = std::move(entryId);
    sessionUserName_ = std::move(name);
  }

  // Whether the store itself refuses what a folder's access list does not
  // grant the session user (SessionUserId), as a server does for the users
  // it serves: saving a new item needs Create, changing one EditAny or
  // EditOwned for one's own item (PR_CREATOR_ENTRYID), deleting one or
  // moving it out of its folder DeleteAny or DeleteOwned for one's own;
  // hidden items are not checked. Refused: MAPI_E_NO_ACCESS, nothing
  // written. Off by default (a private store, where the faces' callers ask
  // first); a profile turns it on for a public store several users share.
  void EnforceAccessLists(bool on) { enforceAccess_ = on; }
  bool EnforcesAccessLists() const { return enforceAccess_; }

  // The top of the visible folder tree.
  FolderPtr Root();
  // Its id: the one folder without a parent. Made with the store, it never
  // moves and cannot be deleted, so it is read once and kept (not when read
  // inside a unit, which may yet undo the store's making); nothing when the
  // store does not name it.
  std::optional<ObjectId> RootId();
  // MAPI_E_NOT_FOUND when the store has no such folder. Found once and
  // kept until a folder is made, moved or deleted or a default folder set
  // through this store object, or another connection commits.
  FolderPtr GetDefaultFolder(DefaultFolder which);
  // The same, always read from the store; nothing when it has no such folder.
  std::optional<ObjectId> ReadDefaultFolderId(DefaultFolder which);
  // The ids of a folder's visible subfolders in their order (what
  // Folder::Subfolders lists), kept, as the default folders are, until a
  // folder is made, moved or deleted through this store object
  // (FolderTreeChanged) or another connection commits: a path is found by
  // listing the subfolders of each folder on its way down, and an item
  // window finds its view controls' folders by their paths several times
  // an opening, and again after its item's save, which writes no folder.
  std::vector<ObjectId> SubfolderIds(ObjectId folder);
  // The same, always read from the store.
  std::vector<ObjectId> ReadSubfolderIds(ObjectId folder);
  std::optional<DefaultFolder> DefaultFolderKind(ObjectId folder) const;
  void SetDefaultFolder(DefaultFolder which, const Folder& folder);

  // By entry id. MAPI_E_INVALID_ENTRYID when the id has no valid shape for
  // this store, MAPI_E_NOT_FOUND when no such object exists (or it was
  // deleted), MAPI_E_NOT_FOUND also when the id names a message as a folder.
  FolderPtr OpenFolder(const Bytes& entryId);
  MessagePtr OpenMessage(const Bytes& entryId);
  // The object id OpenMessage would read the message under, with the same
  // failures, without reading it.
  ObjectId MessageIdOf(const Bytes& entryId);
  // Whether an entry id carries this store's provider uid.
  bool Owns(const Bytes& entryId) const;
  // What an entry id names in this store: 0 none, else MAPI_FOLDER / MAPI_MESSAGE.
  int ObjectTypeOf(const Bytes& entryId) const;

  // Named properties: the tag (id 0x8000 and up, with `type`) of a name.
  // Returns 0 when the name is not mapped and `create` is false. Both ways
  // are answered from memory once a row has been read outside a
  // transaction (NamedCacheSize); in a store file, so is a name found
  // missing there, until this store object maps it or another connection
  // commits.
  PropTag TagFromName(const NamedProp& name, PropType type, bool create);
  std::optional<NamedProp> NameFromTag(PropTag tag) const;
  // How many names and ids the store keeps in memory (for tests).
  std::size_t NamedCacheSize() const { return namedIds_.size() + namesById_.size(); }
  // Whether TagFromName answers the name from memory for good: its id was
  // read from a row no transaction may still undo, and such an id never
  // changes for this store object.
  bool KeepsNamedId(const NamedProp& name) const;

  // A test hook called at each stage of a save ("message.props",
  // "message.children", "folder.props" ...). Throwing from it aborts the save.
  void SetFaultHook(std::function<void(std::string_view stage)> hook) { faultHook_ = std::move(hook); }

  // ----- units of work (unit_of_work.h) -----
  // Whether a unit of work is open on this store.
  bool InUnitOfWork() const { return units_ > 0; }
  // While a unit of work is open: `undo` puts an object back as it was
  // before a write the unit holds, should the unit be undone. Does nothing
  // outside a unit (a write there is the store's at once).
  void OnUndo(std::function<void()> undo);
  // For UnitOfWork: opens a level and returns its mark; closes it, running
  // (undone) or keeping for the outer level (kept) the undos made since.
  std::size_t OpenUnit();
  void CloseUnit(std::size_t mark, bool kept);
  // Moves when an outermost unit opens or ends and when any unit is undone:
  // while it stays the same inside a unit, what the unit wrote is still
  // there, so an answer read inside it may be given again (under a stamp
  // that tells the later writes apart).
  std::uint64_t UnitSerial() const { return unitSerial_; }
  // The UnitSerial an outermost unit had when it last committed to the
  // file (not into a transaction of a caller's): an answer read inside the
  // unit at that serial is what the file held then, and stays good outside
  // it while its stamp stays (0: none yet).
  std::uint64_t CommittedUnitSerial() const { return committedUnitSerial_; }

  // ----- for the classes of the store (Folder, Message, Table) -----
  // The store's database: an SQLite file (or memory) or a PostgreSQL
  // database; the store's SQL is the part both understand, but for the few
  // statements store_layout.h gives per dialect.
  sql::Connection& Db() { return *db_; }
  // The SQLite database of a file or in-memory store; null for a server store.
  sql::Db* File() { return file_; }
  // Tells the store's other sessions that an item of `folder` was added,
  // changed or removed, with the unit of work that does it (server stores).
  void Publish(ContentChange::Kind kind, ObjectId folder, ObjectId message);
  // Steps an INSERT ... RETURNING id and gives the id.
  static std::int64_t InsertedId(sql::Stmt& insert);
  // A new message's row in `objects`, its id and entry id given back. In a
  // file the row is inserted whole, with its entry id: the id is the one
  // SQLite would give it (the highest plus one), read in the write lock
  // every transaction of a file takes at its start, so the entry id is
  // known before the row is made. Inserted without it and then updated,
  // the row's entry-id key went first among the index's empty keys and was
  // moved to its place by the update: two pages of that index a save where
  // one does. No RETURNING either, which made SQLite gather the statement's
  // results in a table of their own and clear it again. A server gives the
  // id with RETURNING, and the entry id is written after it.
  struct NewMessageRow {
    ObjectId id = 0;
    Bytes entryId;
  };
  NewMessageRow InsertMessageRow(ObjectId folder, bool associated, std::int64_t position);
  void Fault(std::string_view stage) const {
    if (faultHook_) faultHook_(stage);
  }
  std::int64_t NextSequence();  // change numbers and content order
  // Two numbers of the sequence, the second drawn after the first: in a
  // store file's transaction by one update of its row instead of two.
  std::array<std::int64_t, 2> NextSequencePair();
  // Counts every change made through this store object, so views over its
  // contents (CDO's Messages) know when to read again.
  std::uint64_t ChangeCount() const { return changes_; }
  void Touched() { ++changes_; }
  // A folder is made, moved or deleted through this store object (called
  // before the write): what is kept of the folder tree (SubfolderIds,
  // GetDefaultFolder) is read again.
  void FolderTreeChanged() {
    Touched();
    ++treeChanges_;
  }
  // Tells views over the contents whether to read again, without reading
  // the contents: it differs from an earlier one after any change made
  // through this store object, and after any change another connection to
  // the file (another store object, another program) has committed.
  struct ContentsStamp {
    std::uint64_t changes = 0;
    std::int64_t dataVersion = 0;
    bool operator==(const ContentsStamp&) const = default;
  };
  ContentsStamp Stamp();
  // The same for the folder tree: it differs from an earlier one after a
  // folder is made, moved or deleted through this store object and after
  // any commit of another connection, not after writes of messages.
  ContentsStamp TreeStamp();
  // The same for one folder's contents, hidden ones too: it differs from an
  // earlier one after a change of the folder's messages made through this
  // store object (ContentsChanged, MembersChanged) and after any commit of
  // another connection, but not after writes to other folders, so that a
  // view of a folder seldom written outlives the saves of items elsewhere.
  ContentsStamp FolderStamp(ObjectId folder);
  // The same for the folder's hidden messages alone (its field definitions,
  // forms, views): it does not move when only its normal messages change,
  // so what is read from them outlives the saves of the folder's items.
  ContentsStamp HiddenStamp(ObjectId folder);
  Bytes NewChangeKey();
  // The change key of a change number drawn from NextSequence.
  Bytes ChangeKeyOf(std::int64_t number);
  Bytes NewSearchKey();
  // What this store object wrote, kept while a change feed (change_feed.h)
  // watches the store, so that the feed tells the session's own writes from
  // the commits of other sessions on the same file: the objects saved,
  // moved or deleted here and the change keys given here.
  struct OwnWrites {
    std::set<ObjectId> ids;
    // The keys' bytes as text: ordered the same, and kept apart from a
    // comparison of byte vectors GCC 12 warns about when it can see a
    // key's length.
    std::set<std::string> changeKeys;
  };
  void KeepOwnWrites(bool keep) {
    keepOwnWrites_ = keep;
    if (!keep) ownWrites_ = {};
  }
  void NoteOwnWrite(ObjectId id) {
    if (keepOwnWrites_) ownWrites_.ids.insert(id);
  }
  OwnWrites TakeOwnWrites() {
    OwnWrites taken = std::move(ownWrites_);
    ownWrites_ = {};
    return taken;
  }
  // The entry id of the folder row `id` (made with the folder, never
  // changed); MAPI_E_OBJECT_DELETED when the row is gone. Answered from
  // memory once read outside a transaction, until this store deletes it.
  Bytes FolderEntryIdOf(ObjectId id);
  // Its hex text (a folder's EntryID), made once for a kept entry id: a
  // window's page buttons and view controls ask their folders' EntryIDs
  // dozens of times an opening.
  std::string FolderEntryIdHexOf(ObjectId id);
  FolderPtr FolderById(ObjectId id);
  MessagePtr MessageById(ObjectId id);
  Bytes MakeFolderEntryId(ObjectId id, bool cachedCopy, int copyNumber) const;
  Bytes MakeMessageEntryId(ObjectId folder, ObjectId message) const;
  // Property rows of an object.
  PropMap LoadProps(ObjectId obj);
  // The property rows `st` has still to give, each a tag (column 0) and its
  // value (column 1), into `out`: what LoadProps reads, for a statement
  // that gives other rows first.
  static void ReadPropRows(sql::Stmt& st, PropMap& out);
  // Replaces the property rows (and index keys, for messages in `folder`).
  // `also`: more properties written with `props`, in place of any of theirs
  // of the same ids, so that `props` need not be copied to add them.
  // `rows` None: the object's row was made in this transaction and has no
  // property rows nor keys yet, so none are read back or removed.
  enum class Rows { Stored, None };
  // Which of a folder's messages a change may touch: any of them, or its
  // normal (not hidden) ones alone.
  enum class Touching { Any, NormalOnly };
  // `touching`: which of `indexFolder`'s messages the object is.
  void WriteProps(ObjectId obj, const PropMap& props, ObjectId indexFolder, const PropMap* also = nullptr,
                  Rows rows = Rows::Stored, Touching touching = Touching::Any);
  void DeleteObjectTree(ObjectId obj);
  // Decodes a stored property value of type `t` from a result column; a
  // value kept apart from its row is read on the statement's connection.
  static PropValue ReadColumn(const sql::Stmt& st, int col, PropType t);
  // Whether a tag's values can be kept in the property index (by its type
  // and the long texts never searched by value).
  static bool Indexed(PropTag tag);
  // Whether this store keeps a tag's values in the property index: those
  // Indexed allows but the mail client's link lists (client_link_names.h).
  // No search of the client's or of the system's asks those lists for an
  // entry (the system finds linked items by its own link list), yet each
  // link was three keys of a save, each on a page of the index of its own.
  // A restriction on them is answered by reading the folder's rows.
  bool Keyed(PropTag tag);
  // Binds the property index's key of the scalar `value` as parameter `i`.
  static void BindIndexKey(sql::Stmt& st, int i, const PropValue& value);
  // The same, a text's key made in `kept` and bound there without a copy:
  // `kept` must outlive the statement's run.
  static void BindIndexKey(sql::Stmt& st, int i, const PropValue& value, std::string& kept);
  // Whether that key is the whole value (a whole number, or text or bytes
  // short enough not to be cut), so that an equal key means an equal value.
  static bool IndexKeyIsWhole(const PropValue& value);
  // The tag under which the entries of a list text ("a;b;c;") of `tag` are
  // keyed, one key per entry (folded, cut like any text key). Its type is
  // none a property has, so no lookup of a property meets these keys.
  static constexpr std::uint16_t kListEntryKeyType = 0x0E1E;
  // The bytes of a text or binary value an index key keeps; a longer value
  // is keyed by its first bytes.
  static constexpr std::size_t kIndexKeyLength = 120;
  // A file store's log is copied back into its file once it holds this many
  // pages (store_file.cpp, UseDurableCommits).
  static constexpr int kLogPagesBeforeCopy = 4000;
  static PropTag ListEntryTag(PropTag tag);
  // The keys of a text's list entries (none when it holds no ";"), added to
  // `entries` once each; `seen` holds those already added, so a long list
  // (thousands of entries) costs no search of all before each.
  static void AppendListEntries(std::string_view text, std::vector<std::string>& entries,
                                std::unordered_set<std::string>& seen);

  // A stored property of a folder (its name, its class...), read once and
  // kept until this store object writes the folder's properties or deletes
  // an object, or another connection commits: a window's view controls and
  // bars ask their folders' names many times an opening.
  // Read inside a transaction of this store file, they are kept too, unless
  // the folder's properties were written or deleted here since the last
  // read outside one: what the transaction has not written is what is
  // committed (no other connection commits while it holds the file's write
  // lock), and its undoing leaves it so. A unit of work's saves (a new
  // item's history, in the history folder) then read each folder once.
  std::optional<PropValue> KeptFolderProp(ObjectId folder, PropTag tag);
  // What Folder::FirstStoredTag found for a folder's contents, kept until a
  // write through this store object changes those contents or another
  // connection commits. Nothing when nothing is kept.
  std::optional<std::optional<PropTag>> KeptFirstTag(ObjectId folder, std::uint16_t propId, bool associated);
  void KeepFirstTag(ObjectId folder, std::uint16_t propId, bool associated, std::optional<PropTag> tag);
  // What Folder::HasNoIndexKeys found, kept and dropped with FirstStoredTag's
  // answers (the keys of a folder change only where its contents do): a
  // batch of addresses asks the same fields of the same folders at every
  // filter. Nothing when nothing is kept.
  std::optional<bool> KeptNoIndexKeys(ObjectId folder, std::uint16_t propId);
  void KeepNoIndexKeys(ObjectId folder, std::uint16_t propId, bool none);
  // The index keys of a text property of a folder's live messages (its
  // whole values and its list entries), for Folder::FindByTextFragment to
  // search in memory: every search of a fragment reads the same few keys.
  // Kept until this store object writes anything or another connection
  // commits; nothing is kept when read inside a transaction or when the
  // folder has many such keys. Nothing when nothing is kept.
  struct TextKey {
    Bytes key;
    ObjectId obj = 0;
    std::int64_t position = 0;
  };
  const std::vector<TextKey>* KeptTextKeys(ObjectId folder, PropTag tag, bool associated);
  void KeepTextKeys(ObjectId folder, PropTag tag, bool associated, std::vector<TextKey> keys);
  static constexpr std::size_t kKeptTextKeysMost = 4096;
  // The messages of a folder's contents (normal or hidden), in order, kept
  // until a message comes into the folder or leaves it (made, moved,
  // deleted, restored) through this store object, or another connection
  // commits: a folder view lists the same contents after every save of an
  // item in it. Nothing when nothing is kept.
  const std::vector<ObjectId>* KeptContentIds(ObjectId folder, bool associated);
  void KeepContentIds(ObjectId folder, bool associated, std::vector<ObjectId> ids);
  // The rows of a filtered, sorted view of a folder's contents (a CDO
  // filter's Messages), by (folder, hidden, the view's own text of its
  // filter and sort): every click of a related list makes the same searches
  // through new collections. Kept until this store object writes anything
  // (one rolled back too) or another connection commits; nothing is kept
  // when read inside a transaction nor on a server store. Nothing when
  // nothing is kept.
  const std::vector<ObjectId>* KeptRows(ObjectId folder, bool associated, const std::string& view);
  // `before`: the Stamp taken before the rows were read; rows read across a
  // change are not kept.
  void KeepRows(ObjectId folder, bool associated, const std::string& view, std::vector<ObjectId> rows,
                const ContentsStamp& before);
  static constexpr std::size_t kKeptRowViewsMost = 256;
  // The messages Message::Load read outside a write transaction, as read
  // (kept_messages.h): a related list's searches read the same matches at
  // every click, each match's property rows stepped again. Kept while the
  // store's Stamp stays the one taken before they were read, so any write
  // through this store object (one rolled back too) and any commit of
  // another connection drops them all. Null when the message is not kept;
  // what is answered is the store's own, for a caller to copy.
  const KeptMessage* KeptMessageOf(ObjectId id);
  // Whether to keep the message `id` just read (KeepMessage): not when read
  // inside a write transaction, nor across a change of the store (`before`:
  // the Stamp taken before its rows were read), nor at its first read
  // (KeptMessages::SeenBefore).
  bool AdmitsMessage(ObjectId id, const ContentsStamp& before);
  void KeepMessage(ObjectId id, KeptMessage message) { keptMessages_.Keep(id, std::move(message)); }
  std::size_t KeptMessageCount() const { return keptMessages_.Size(); }
  static constexpr std::size_t kKeptMessagesMost = 4096;
  static constexpr std::size_t kKeptMessageBytesMost = std::size_t{32} << 20;
  // The properties of messages in `folder` (0: in any folder) changed: what
  // was kept about them goes.
  void ContentsChanged(ObjectId folder, Touching touching = Touching::Any);
  // Messages came into `folder` or left it (0: any folder): what was kept
  // about its contents goes, their list too.
  void MembersChanged(ObjectId folder, Touching touching = Touching::Any);

 private:
  // Inside a SQLite transaction: `count` numbers of the sequence drawn by
  // one update of its row; the last of them.
  std::int64_t DrawSequenceInTransaction(int count);
  Store() = default;
  // What an SQLite file at a path holds: one of our stores, someone else's
  // database, or a store whose creation never finished (no identity and no
  // contents). Raises MAPI_E_CORRUPT_DATA for a store that is damaged.
  enum class FileState { Store, Foreign, Unfinished };
  // `keepProbe`, when given, receives the read-only connection that looked
  // at a file found to be a store.
  static FileState Inspect(const std::string& path, std::unique_ptr<sql::Db>* keepProbe = nullptr);
  // What Open checks before it opens a file: there, readable and writable,
  // ours and finished; raises as Open does. Gives the read-only connection
  // that looked at it.
  static std::unique_ptr<sql::Db> CheckOpenable(const std::string& path);
  // Every table is there (else MAPI_E_CORRUPT_DATA); lost indexes are made
  // again, and the table of values kept apart when the store predates it.
  void CheckSchema();
  // The tables, the identity and the folders of a new store, in one transaction.
  // `tablesMade`: the tables and indexes are there already (CreateFromBlank).
  void Build(StoreKind kind, StoreOptions options, bool tablesMade = false);
  // Write-ahead logging, synced at every commit.
  void UseDurableCommits();
  void LoadMeta();
  void SetMeta(const std::string& key, const Bytes& value);
  void SetMeta(const std::string& key, const std::string& value);
  void SetMeta(const std::string& key, std::int64_t value);
  void BuildFolders(const StoreOptions& o);
  void AddListEntryKeys();
  // The tags' ids the client's link lists have in this store (0 for one
  // not mapped yet).
  using ClientLinkIds = std::array<std::uint16_t, std::size(kClientLinkLids)>;
  ClientLinkIds ClientLinkIdsHere();
  static bool KeyedAmong(PropTag tag, const ClientLinkIds& unkeyed);
  // Whether KeptFolderProp keeps what it read of the folder now.
  bool FolderPropsKeepable(ObjectId folder);
  // The object's properties are written or deleted (the folder's kept ones
  // go).
  void NotePropsWritten(ObjectId obj);
  // ClientLinkIdsHere's answer as read outside a transaction, asked by every
  // search of a named property: an id found stays (namedIds_), one missing
  // is missing until this store object adds a name (namesAdded_) or another
  // connection commits (the data version it was read at).
  struct KeptClientLinkIds {
    ClientLinkIds ids{};
    std::int64_t version = 0;
    std::uint64_t namesAdded = 0;
  };
  std::optional<KeptClientLinkIds> clientLinkIds_;
  std::uint64_t namesAdded_ = 0;
  // Keeps a large value of `obj` apart from its row (a file's); the id of
  // the row that holds it.
  std::int64_t PutApart(ObjectId obj, const PropValue& value);
  // Removes the values of an object kept apart from its rows (a file's).
  void DeleteValuesApart(ObjectId obj);
  std::int64_t DataVersion();

  // Takes an SQLite database as the store's connection.
  void UseFile(std::unique_ptr<sql::Db> db);

  std::unique_ptr<sql::Connection> db_;
  sql::Db* file_ = nullptr;
  pg::Connection* server_ = nullptr;
  std::string path_;
  StoreKind kind_ = StoreKind::PersonalFile;
  Bytes providerUid_, dbGuid_, storeId_;
  std::string storeIdHex_;
  bool offline_ = false;
  Bytes sessionUserId_;
  std::string sessionUserName_;
  std::uint64_t changes_ = 0;
  // What TreeStamp counts: the folders made, moved and deleted here.
  std::uint64_t treeChanges_ = 0;
  // Folder::FirstStoredTag's answers by (folder, property id, hidden), and
  // the data version they were read at.
  std::map<std::tuple<ObjectId, std::uint16_t, bool>, std::optional<PropTag>> firstTags_;
  // Folder::HasNoIndexKeys's answers by (folder, property id), read at the
  // same data version.
  std::map<std::pair<ObjectId, std::uint16_t>, bool> noIndexKeys_;
  // What FolderStamp counts: the changes told of each folder's contents,
  // and of every folder's at once.
  std::map<ObjectId, std::uint64_t> folderChanges_;
  // What HiddenStamp counts: those of the changes that may have touched
  // the folder's hidden messages.
  std::map<ObjectId, std::uint64_t> hiddenChanges_;
  // FolderStamp's and HiddenStamp's stamp from their count of `folder`.
  ContentsStamp StampOf(const std::map<ObjectId, std::uint64_t>& changes, ObjectId folder);
  std::uint64_t allFoldersChanges_ = 0;
  std::int64_t firstTagsVersion_ = 0;
  // The properties of KeptFolderProp by folder, and their data version.
  std::map<ObjectId, PropMap> folderProps_;
  std::int64_t folderPropsVersion_ = 0;
  // The objects whose properties this store object wrote or deleted since
  // KeptFolderProp last read outside a transaction: a folder among them,
  // read inside one, may show writes that are then undone. Past a bound,
  // only that there were too many to note.
  std::unordered_set<ObjectId> propsWrittenInTransaction_;
  bool propsWritesUncounted_ = false;
  // The keys of KeptTextKeys by (folder, property, hidden), and the state
  // of the store they were read at.
  std::map<std::tuple<ObjectId, PropTag, bool>, std::vector<TextKey>> textKeys_;
  ContentsStamp textKeysStamp_;
  // The lists of KeptContentIds by (folder, hidden), and their data version.
  std::map<std::pair<ObjectId, bool>, std::vector<ObjectId>> contentIds_;
  std::int64_t contentIdsVersion_ = 0;
  // The rows of KeptRows by (folder, hidden, view), and the state of the
  // store they were read at.
  std::map<std::tuple<ObjectId, bool, std::string>, std::vector<ObjectId>> keptRows_;
  ContentsStamp keptRowsStamp_;
  // The messages of KeptMessageOf, and the state of the store they were read in.
  KeptMessages keptMessages_{kKeptMessagesMost, kKeptMessageBytesMost};
  ContentsStamp keptMessagesStamp_;
  // The default folders GetDefaultFolder found, by kind, and the state of
  // the store they were found in: a window's open asks the same ones many
  // times, each time two statements.
  std::map<DefaultFolder, ObjectId> defaultIds_;
  ContentsStamp defaultIdsStamp_;
  // The lists of SubfolderIds by folder, and the state of the store they
  // were read in.
  std::unordered_map<ObjectId, std::vector<ObjectId>> subfolderIds_;
  ContentsStamp subfolderIdsStamp_;
  // The root folder's id, once read outside a transaction.
  std::optional<ObjectId> rootId_;
  // The named-property map's committed rows as read: a committed row is
  // never deleted nor its id given again, whoever added it, so these stay
  // true for the store's life. Inside a transaction the rows seen are
  // committed ones and those this store added in it, which may be rolled
  // back and their ids given to other names: those (namesInDoubt_) are not
  // kept until read again outside a transaction. Names are keyed by the set
  // and the name folded as the store compares them (NamedCacheKey).
  std::unordered_map<std::string, std::uint16_t> namedIds_;
  mutable std::unordered_map<std::uint16_t, NamedProp> namesById_;
  // The rows of the names map this store added inside a transaction not
  // known to have ended (forgotten at the first lookup outside one, kept
  // for good when the outermost unit of work commits).
  mutable std::unordered_set<std::int64_t> namesInDoubt_;
  // At the outermost unit's commit: the names in doubt that are still there
  // are the store's for good, and the rows read inside the next unit no
  // longer wait for a lookup outside one to be kept.
  void SettleNamesInDoubt();
  // Whether a row read now may yet be rolled back.
  bool NameInDoubt(std::int64_t row) const;
  // Names (NamedCacheKey) a lookup did not find in a file store, and the
  // data version they were read at: a form asks its items for fields they
  // never had, the same names again and again.
  std::unordered_set<std::string> absentNames_;
  std::int64_t absentNamesVersion_ = 0;
  // TagFromName's key of the name asked (NamedCacheKey), kept for its memory.
  std::string nameKey_;
  // Folder rows' entry ids as read outside a transaction (an id made in
  // one that is undone may be given to another folder), with their hex
  // text once asked.
  struct KeptFolderId {
    Bytes id;
    std::string hex;
  };
  std::unordered_map<ObjectId, KeptFolderId> folderIds_;
  std::function<void(std::string_view)> faultHook_;
  int units_ = 0;
  std::uint64_t unitSerial_ = 0;
  std::uint64_t committedUnitSerial_ = 0;
  std::vector<std::function<void()>> undos_;
  bool keepOwnWrites_ = false;
  bool enforceAccess_ = false;
  OwnWrites ownWrites_;
};

// The default folders a new mailbox or store file gets, with their names and
// container classes.
struct DefaultFolderDef {
  DefaultFolder which;
  const char* name;
  const char* containerClass;
};
const std::vector<DefaultFolderDef>& DefaultFolderDefs();

}  // namespace qv::mapi
