#pragma once
// Store classification: the CDO info store behind any client or CDO object,
// the questions asked of it (personal folders file, mailbox, public store,
// folder among the user's default folders, cached public folder never
// synchronised) and the owner of a mailbox store. Nothing here shows a box:
// a step that fails leaves the default answer. A classification whose own
// reading fails (the store cannot be found, its root's name or its provider
// cannot be read, a comparison of folders cannot be made) is no
// classification: it is written to the system error log ("QVSystem.log")
// and answered as an unknown store is (False).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addin/runtime/shared_changes.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::stores {

inline constexpr const char* kPersonalFoldersRoot = "Top of Personal Folders";
inline constexpr const char* kPublicStoreRoot = "IPM_SUBTREE";
inline constexpr const char* kExchangeProvider = "Microsoft Exchange Server";
inline constexpr const char* kMailboxStoreKey = "IsMailBoxStore - ";
inline constexpr const char* kPublicStoreKey = "IsPublicStore - ";

class StoreClassification {
 public:
  // `shared`: other users' commits, which drop what a run of folder
  // answers keeps (none: nothing drops it before the run ends).
  explicit StoreClassification(StoreContext& context, const runtime::SharedChanges* shared = nullptr)
      : ctx_(context), runMark_(shared) {}

  // The CDO InfoStore of a client folder ("MAPIFolder": StoreID), a client
  // item (type name like "*item*": Parent.StoreID), a CDO message or folder
  // (field 0x0FFB0102), a CDO InfoStore (ID) or anything else (StoreID);
  // Nothing when no store ID can be read or no store has it.
  Variant GetInfoStoreFromObject(const Variant& object);
  // ClientObject.GetInfoStoreFromID: the CDO session's GetInfoStore, else the
  // first of its InfoStores whose ID is exactly the text; Nothing.
  Variant GetInfoStoreFromID(const std::string& storeId);
  // The store of clsGeneral.QuorvelFolder, the user's default store.
  Variant GetQuorvelStore();
  Variant GetCurrentUserStore();

  // True for a store whose root is "Top of Personal Folders", or whose root
  // ID has 1 to 48 characters. False for Nothing and for a store that cannot
  // be found or whose root's name cannot be read (reported).
  bool IsPSTstore(const Variant& object);
  // True for a store with a mailbox owner (0x661C001E); without one, for an
  // Exchange store that is not public, and in a "PST" store location for an
  // item or folder among the user's default folders. Kept in the value
  // cache under "IsMailBoxStore - <store ID>" (not read back in a "PST"
  // location). False, reported, when the store cannot be found or its
  // provider cannot be read.
  bool IsMailboxStore(const Variant& object);
  // True when the folder or item lies directly in the user's default folder
  // of that client number, or, in another user's mailbox, directly in that
  // owner's shared default folder of that number. A comparison that cannot
  // be made answers False (reported).
  // During a run of folder answers, a client item's answer is worked out
  // once per folder and number (see BeginFolderRun).
  bool IsPersonalFolder(const Variant& object, std::int32_t folderType);

  // A run of folder answers: a database import asks of item after item of
  // the same few folders whether it lies in the user's Inbox, and for a
  // client item the answer depends on its folder alone (its own folder's
  // and store's ids against the user's default folders), each asking
  // opening the default folder twice. While the run lasts the answer of an
  // item is kept by its folder's EntryID and StoreID and the number; a
  // comparison that failed (reported) is not kept. What is kept goes with
  // the end of the outermost run, and at once when the session's root
  // folder (the folder set) changes or another user's commit comes in.
  void BeginFolderRun() { ++runDepth_; }
  void EndFolderRun();
  bool FolderRunActive() const { return runDepth_ > 0; }
  // ClientObject.IsPublicStore: the store's root is "IPM_SUBTREE" (kept in
  // the value cache under "IsPublicStore - <store ID>"), and it is not the
  // store of the user's default Calendar (asked on every call; the Calendar
  // is opened only when the store is the profile's default store of the
  // moment, the one store it can lie in).
  bool IsPublicStore(const Variant& object);

  // The store's owner as an Exchange alias, read from the X.500 address the
  // store ID holds.
  std::string GetStoreOwnerAlias(const std::string& storeId);
  // The owner's account; for a personal folders file (its decoded path ends
  // in ".pst") the file's name.
  std::string GetStoreOwnerAccount(const std::string& storeId);
  // The owner's display name, or Empty.
  Variant GetStoreOwnerName(const std::string& storeId);
  // The owner's address entry: the alias resolved, else the entry of the
  // "Global Address List" whose account is the alias; Nothing.
  Variant GetStoreOwnerAddressEntry(const std::string& storeId);

  // False only for a cached public-folder copy (character 43 of its EntryID
  // "8") that has never been synchronised (equal or missing creation and
  // modification times) or cannot be opened. The argument is a folder, or
  // its EntryID as text or as a CDO Field.
  bool IsFolderSynchronized(const Variant& folder);
  // A folder of the public store whose EntryID has "8" at character 43.
  bool IsCachedPublicFolder(const Variant& folder);

  // The CDO InfoStore of a mailbox store of this profile with that store ID.
  // Raises 5 ("... is not a mailbox store of this profile") for any other
  // ID: a store ID read from an item, which any user may edit, opens nothing
  // else.
  Variant MailboxStoreOfProfile(const std::string& storeId);

 private:
  Variant CdoSessionObject() const;
  // The CDO session's GetInfoStore of that ID; raises as it does.
  Variant SessionInfoStore(const Variant& session, const std::string& storeId);
  void Report(const char* procedure, const std::string& what);
  bool WorkOutPersonalFolder(const Variant& object, std::int32_t folderType);
  // The key of a client item's folder in the run; empty when the object is
  // no client item or its folder's ids cannot be read.
  std::string FolderRunKey(const Variant& object, std::int32_t folderType);

  StoreContext& ctx_;
  int runDepth_ = 0;
  runtime::SharedChangesMark runMark_;
  std::string runRootId_;
  std::map<std::string, bool> runAnswers_;
  // Counts the reports, so that an answer reached after one is not kept.
  std::uint64_t reports_ = 0;
  // The store ID last decoded for the CDO session, and its bytes.
  std::string decodedStoreId_;
  std::vector<std::uint8_t> decodedStoreIdBytes_;
};

// The Outlook default-folder number's CDO default-folder number
// (CdoDefaultFolder: 0 Calendar, 1 Inbox, 2 Outbox, 3 Sent Items, 4 Deleted
// Items, 5 Contacts, 6 Journal, 7 Notes, 8 Tasks); -1 for a number CDO does
// not know (16 Drafts among them).
std::int32_t CdoDefaultFolderNumber(std::int32_t outlookFolderType);

}  // namespace qv::stores
