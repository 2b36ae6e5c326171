/*
 * Answers what kind of store an object lies in (personal file, mailbox or public), finds the store
 * itself, names its owner, and judges whether folders are synchronized or cached copies. Most
 * questions first turn the object into a store ID and then into a CDO InfoStore through
 * GetInfoStoreFromObject. Mailbox and public answers are kept in the context's cache by store ID,
 * while IsPersonalFolder keeps its answers only during a folder run. Failing automation calls
 * mostly become False, Nothing or empty text; MailboxStoreOfProfile is the one that raises when it
 * finds no fitting store.
 */
#include "addin/stores/store_classification.h"

#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/entry_ids.h"
#include "addin/runtime/error_report.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "addin/stores/value_cache.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/session.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/application.h"

namespace qv::stores {

namespace {

constexpr const char* kClassifyModule = "modQVL";
constexpr const char* kClassifyClientModule = "ClientObject";
constexpr std::int32_t kOlCalendar = 9;

std::string ClassifyTypeName(const Variant& v) { return v.HoldsObject() ? v.AsObject()->TypeName() : TypeNameOf(v); }

std::string ClassifyStoreId(const Variant& store) {
  return ValueOr([&] { return GetMember(store, "ID").ToString(); }, std::string());
}

// Cuts a part before its first "/".
std::string ClassifyCutAtSlash(const std::string& part) {
  auto slash = part.find('/');
  return slash == std::string::npos ? part : part.substr(0, slash);
}

}  // namespace

// Maps the client's default folder numbers to CDO's. 0 is a real answer (Calendar), so a caller
// must test for -1, not for zero, to detect a type without a CDO counterpart.
std::int32_t CdoDefaultFolderNumber(std::int32_t outlookFolderType) {
  switch (outlookFolderType) {
    case 3: return 4;   // Deleted Items
    case 4: return 2;   // Outbox
    case 5: return 3;   // Sent Items
    case 6: return 1;   // Inbox
    case 9: return 0;   // Calendar
    case 10: return 5;  // Contacts
    case 11: return 6;  // Journal
    case 12: return 7;  // Notes
    case 13: return 8;  // Tasks
    default: return -1;
  }
}

Variant StoreClassification::CdoSessionObject() const { return CdoSession(ctx_.objects); }

void StoreClassification::Report(const char* procedure, const std::string& what) {
  // IsPersonalFolder compares this count before and after its work to see whether a failure was
  // reported in between.
  ++reports_;
  modQVL::WriteErrorReport(std::string(procedure) + " - " + what);
}

Variant StoreClassification::SessionInfoStore(const Variant& session, const std::string& storeId) {
  // A session of another class fails the cast and is asked late-bound with the ID's text.
  auto* own = ObjectCast<cdo::Session>(session.HoldsObject() ? session.AsObject().get() : nullptr);
  if (own == nullptr) return CallMember(session, "GetInfoStore", {Variant(storeId)});
  // The CDO session's own GetInfoStore, asked in C++ with the ID's bytes:
  // an item window asks for the same one or two stores about ten times, and
  // decoding the long hexadecimal ID took most of each asking. The bytes
  // depend on the text alone.
  if (storeId.empty()) return Variant(own->GetInfoStore({}));
  if (storeId != decodedStoreId_) {
    // The bytes are stored before the text, so when decoding raises, the previous text and bytes
    // still belong together. Only the last ID is kept; two IDs asked in turn are decoded each
    // time.
    decodedStoreIdBytes_ = mapi::FromHexId(storeId);
    decodedStoreId_ = storeId;
  }
  return Variant(own->GetInfoStore(decodedStoreIdBytes_));
}

Variant StoreClassification::GetInfoStoreFromID(const std::string& storeId) {
  modQVL::TraceScope trace(ctx_.tracer, kClassifyClientModule, "GetInfoStoreFromID");
  Variant session = CdoSessionObject();
  Variant store = Variant::Nothing();
  // A raise here is not final: the session's stores are then walked and compared by ID.
  Try([&] { store = SessionInfoStore(session, storeId); });
  if (store.HoldsObject()) return store;
  // One Try encloses the whole walk, so a store that cannot be fetched ends it. A store that is
  // fetched but whose ID cannot be read compares as empty text and the walk goes on.
  Try([&] {
    Variant stores = GetMember(session, "InfoStores");
    const std::int32_t count = GetMember(stores, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant candidate = CallMember(stores, "Item", {Variant::Long(i)});
      if (ClassifyStoreId(candidate) == storeId) {
        store = candidate;
        return;
      }
    }
  });
  return store.HoldsObject() ? store : Variant::Nothing();
}

Variant StoreClassification::GetInfoStoreFromObject(const Variant& object) {
  modQVL::TraceScope trace(ctx_.tracer, kClassifyModule, "GetInfoStoreFromObject", object);
  if (!object.HoldsObject()) return Variant::Nothing();
  const std::string typeName = ClassifyTypeName(object);
  std::string storeId;
  // The type name decides where the store ID is read. A "MailItem" matches "*item*" in lower case
  // and uses its parent folder's StoreID, while a CDO Message or Folder gives it as a property. A
  // failing read leaves the ID empty, which ends in Nothing.
  Try([&] {
    if (typeName == "MAPIFolder") storeId = GetMember(object, "StoreID").ToString();
    else if (vb::Like(vb::LCase(typeName), "*item*")) storeId = GetMember(GetMember(object, "Parent"), "StoreID").ToString();
    else if (typeName == "Message" || typeName == "Folder") storeId = FieldValue(object, tag::kStoreEntryId).ToString();
    else if (typeName == "InfoStore") storeId = GetMember(object, "ID").ToString();
    else storeId = GetMember(object, "StoreID").ToString();
  });
  if (storeId.empty()) return Variant::Nothing();
  Variant store = GetInfoStoreFromID(storeId);
  if (store.HoldsObject()) return store;
  // Asked once more, then the session's stores are walked; the walk stops at
  // the first store that has the ID or cannot be read.
  Variant second = GetInfoStoreFromID(storeId);
  Variant walked = Variant::Nothing();
  // Unlike the walk in GetInfoStoreFromID, this one reads ID without a fallback, so an unreadable
  // ID raises and sets failed; walked is then ignored and the second answer is used.
  bool failed = !Try([&] {
    Variant stores = GetMember(CdoSessionObject(), "InfoStores");
    const std::int32_t count = GetMember(stores, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      walked = CallMember(stores, "Item", {Variant::Long(i)});
      if (GetMember(walked, "ID").ToString() == storeId) return;
    }
    // After a full walk without a match, walked still holds the last store, which must not be
    // returned as the one found.
    walked = Variant::Nothing();
  });
  if (!failed && walked.HoldsObject()) return walked;
  return second.HoldsObject() ? second : Variant::Nothing();
}

Variant StoreClassification::GetQuorvelStore() {
  Variant store = Variant::Nothing();
  // Covers both the read of the root folder's StoreID and the opening of the store, so a session
  // without a root gives Nothing.
  Try([&] {
    std::string storeId = GetMember(QuorvelFolderOf(ctx_.objects), "StoreID").ToString();
    store = CallMember(CdoSessionObject(), "GetInfoStore", {Variant(storeId)});
  });
  return store.HoldsObject() ? store : Variant::Nothing();
}

Variant StoreClassification::GetCurrentUserStore() {
  Variant store = Variant::Nothing();
  // Without an ID, CDO's GetInfoStore gives the session's default store.
  Try([&] { store = CallMember(CdoSessionObject(), "GetInfoStore"); });
  return store.HoldsObject() ? store : Variant::Nothing();
}

bool StoreClassification::IsPSTstore(const Variant& object) {
  modQVL::TraceScope trace(ctx_.tracer, kClassifyClientModule, "IsPSTstore", object);
  if (!object.HoldsObject()) return false;
  Variant store = GetInfoStoreFromObject(object);
  if (!store.HoldsObject()) {
    Report("IsPSTstore", "no store found for the " + ClassifyTypeName(object));
    return false;
  }
  std::string rootName;
  Variant root = Variant::Nothing();
  // Asked at every item window's open and save: an error is made only when
  // the read raises one.
  if (auto error = CaughtError([&] {
        root = GetMember(store, "RootFolder");
        rootName = GetMember(root, "Name").ToString();
      })) {
    Report("IsPSTstore", "the name of the store's root folder cannot be read: " + error->Description());
    return false;
  }
  if (rootName == kPersonalFoldersRoot) return true;
  std::string rootId = ValueOr([&] { return GetMember(root, "ID").ToString(); }, std::string());
  // The ID is hexadecimal text, so 48 characters are 24 bytes: a 48-character ID counts as a
  // personal file, one of 50 does not. An ID that could not be read is empty and must not pass as
  // short.
  return !rootId.empty() && vb::Len(rootId) <= 48;
}

bool StoreClassification::IsMailboxStore(const Variant& object) {
  modQVL::TraceScope trace(ctx_.tracer, kClassifyModule, "IsMailboxStore", object);
  if (!object.HoldsObject()) return false;
  const std::string typeName = ClassifyTypeName(object);
  // An InfoStore is taken as it is, which saves looking it up again by its ID.
  Variant store = typeName == "InfoStore" ? object : GetInfoStoreFromObject(object);
  if (!store.HoldsObject()) {
    Report("IsMailboxStore", "no store found for the " + typeName);
    return false;
  }
  const bool inPersonalFile = vb::Like(SetupAsOf(ctx_.objects), "PST*");
  const std::string key = kMailboxStoreKey + ClassifyStoreId(store);
  // The key holds only the store's ID, but in a PST setup the answer can depend on the folder or
  // item passed in, so a kept answer is not used there.
  if (const Variant* cached = inPersonalFile ? nullptr : ctx_.cache.Find(key)) {
    return ValueOr([&] { return cached->ToBool(); }, false);
  }
  bool result = false;
  std::string owner;
  // When the owner property can be read it settles the question, even if it is empty; the provider
  // is asked only when the read raises.
  if (Try([&] { owner = FieldValue(store, tag::kMailboxOwnerName).ToString(); })) {
    result = !owner.empty();
  } else {
    AutomationError error(0, {}, {});
    std::string provider;
    if (!Try([&] { provider = GetMember(store, "ProviderName").ToString(); }, &error)) {
      Report("IsMailboxStore", "the store's provider cannot be read: " + error.Description());
      // Returns without touching the cache, so a later call tries the provider again.
      return false;
    }
    if (provider == kExchangeProvider) {
      // Without an owner name, a store of this provider counts as a mailbox unless it is public.
      result = !IsPublicStore(object);
    } else if (inPersonalFile) {
      if (vb::Like(typeName, "*Item*")) {
        // An item is tried against each of these default folder types, and the first that fits
        // ends the search.
        for (std::int32_t type : {9, 13, 6, 16, 4, 5, 11, 10}) {
          if (IsPersonalFolder(object, type)) {
            result = true;
            break;
          }
        }
      } else {
        result = IsPersonalFolder(object, 0);
      }
    }
  }
  ctx_.cache.Set(key, Variant(result));
  return result;
}

// Runs can nest, and only the end of the outermost one drops the kept answers: going from depth 2
// to 1 keeps them, from 1 to 0 clears them. The depth does not fall below 0.
void StoreClassification::EndFolderRun() {
  if (runDepth_ > 0) --runDepth_;
  if (runDepth_ == 0) runAnswers_.clear();
}

// Builds the key for an answer kept during a run. For an item the answer rests on its parent
// folder and the type asked, so items of one folder share a key. Type 9 with store S and folder E
// gives 9, S and E, separated by line breaks. Other objects, and items whose parent cannot be
// read, give an empty key.
std::string StoreClassification::FolderRunKey(const Variant& object, std::int32_t folderType) {
  if (!vb::Like(ClassifyTypeName(object), "*Item")) return {};
  std::string key;
  Try([&] {
    const Variant parent = GetMember(object, "Parent");
    const std::string id = GetMember(parent, "EntryID").ToString();
    const std::string storeId = GetMember(parent, "StoreID").ToString();
    if (!id.empty()) key = std::to_string(folderType) + "\n" + storeId + "\n" + id;
  });
  return key;
}

bool StoreClassification::IsPersonalFolder(const Variant& object, std::int32_t folderType) {
  modQVL::TraceScope trace(ctx_.tracer, kClassifyModule, "IsPersonalFolder", object);
  if (!object.HoldsObject()) return false;
  // Outside a run nothing is kept, so each call works the answer out afresh.
  if (runDepth_ == 0) return WorkOutPersonalFolder(object, folderType);
  const std::string rootId = runtime::StoredEntryID(QuorvelFolderOf(ctx_.objects));
  // Kept answers hold only while the mark has not moved and the root folder is the same; otherwise
  // the run starts again with an empty map.
  if (runMark_.Moved() || rootId != runRootId_) {
    runAnswers_.clear();
    runRootId_ = rootId;
  }
  const std::string key = FolderRunKey(object, folderType);
  if (key.empty()) return WorkOutPersonalFolder(object, folderType);
  if (auto kept = runAnswers_.find(key); kept != runAnswers_.end()) return kept->second;
  const std::uint64_t reportsBefore = reports_;
  const bool answer = WorkOutPersonalFolder(object, folderType);
  // An answer during which a failure was reported is not kept, so the next item of that folder
  // tries again instead of inheriting a False caused by an error.
  if (reports_ == reportsBefore) runAnswers_.emplace(key, answer);
  return answer;
}

// Tests in order of cost and certainty: the user's own default folder, the own store, a public
// store, then the store owner's shared default folder. Only when the owner cannot be resolved is a
// folder itself compared with the user's default folders.
bool StoreClassification::WorkOutPersonalFolder(const Variant& object, std::int32_t folderType) {
  Variant nameSpace = ValueOr([&] { return NameSpaceOf(ctx_.objects); }, Variant::Nothing());
  auto defaultFolder = [&](std::int32_t type) {
    return CallMember(nameSpace, "GetDefaultFolder", {Variant::Long(type)});
  };
  bool direct = false;
  Try([&] {
    // The object's parent is compared, so this fits an item lying directly in the default folder.
    direct = GetMember(defaultFolder(folderType), "EntryID").ToString() ==
             GetMember(GetMember(object, "Parent"), "EntryID").ToString();
  });
  if (direct) return true;
  Variant store = GetInfoStoreFromObject(object);
  if (!store.HoldsObject()) return false;
  // In the user's own store, but not directly in that default folder.
  bool ownStore = true;
  Try([&] { ownStore = GetMember(defaultFolder(folderType), "StoreID").ToString() == GetMember(store, "ID").ToString(); });
  if (ownStore) return false;
  if (IsPublicStore(object)) return false;

  Variant owner = Variant::Nothing();
  Try([&] {
    std::string ownerName = FieldValue(store, tag::kMailboxOwnerName).ToString();
    owner = ctx_.addresses.ResolveRecipient(ownerName, true);
  });
  if (owner.HoldsObject()) {
    // Pumping messages lets other code run in the middle of this method, so IsPersonalFolder holds
    // no iterator into its map across the call.
    modQVL::DoEvents(ctx_.tracer);
    Variant shared = Variant::Nothing();
    Try([&] {
      Variant recipient = CallMember(nameSpace, "CreateRecipient", {GetMember(owner, "Name")});
      shared = CallMember(nameSpace, "GetSharedDefaultFolder", {recipient, Variant::Long(folderType)});
    });
    // Once the owner is resolved, the shared folder alone decides; the comparison with the user's
    // own default folders further down is not reached.
    if (!shared.HoldsObject()) return false;
    bool same = false;
    AutomationError error(0, {}, {});
    if (!Try([&] { same = GetMember(shared, "EntryID").ToString() == GetMember(GetMember(object, "Parent"), "EntryID").ToString(); },
             &error)) {
      Report("IsPersonalFolder", "the folder cannot be compared with the owner's default folder: " + error.Description());
      return false;
    }
    return same;
  }
  // From here on the object's own EntryID is compared, not its parent's, so only a client folder
  // can match.
  if (ClassifyTypeName(object) != "MAPIFolder") return false;
  for (std::int32_t type : {9, 13, 6, 4, 5, 11, 16, 10}) {
    bool same = false;
    AutomationError error(0, {}, {});
    if (!Try([&] { same = GetMember(object, "EntryID").ToString() == GetMember(defaultFolder(type), "EntryID").ToString(); },
             &error)) {
      Report("IsPersonalFolder", "the folder cannot be compared with default folder " + std::to_string(type) + ": " +
                                     error.Description());
      // One default folder that cannot be compared is reported and passed over; the remaining
      // types are still tried.
      continue;
    }
    if (same) return true;
  }
  return false;
}

bool StoreClassification::IsPublicStore(const Variant& object) {
  modQVL::TraceScope trace(ctx_.tracer, kClassifyClientModule, "IsPublicStore", object);
  Variant store = GetInfoStoreFromObject(object);
  if (!store.HoldsObject()) return false;
  const std::string storeId = ClassifyStoreId(store);
  const std::string key = kPublicStoreKey + storeId;
  bool answer = false;
  // The cache holds only the result of the root folder's name test, and only when the name could
  // be read. The Calendar check below is applied afresh on each call that has a True to correct.
  if (const Variant* cached = ctx_.cache.Find(key)) {
    answer = ValueOr([&] { return cached->ToBool(); }, false);
  } else if (Try([&] { answer = GetMember(GetMember(store, "RootFolder"), "Name").ToString() == kPublicStoreRoot; })) {
    ctx_.cache.Set(key, Variant(answer));
  }
  // A store with the public root name still counts as not public when the user's Calendar lies in
  // it. If anything here raises, the answer stays True.
  if (answer) {
    Try([&] {
      const Variant nameSpace = NameSpaceOf(ctx_.objects);
      // The user's Calendar, where there is one, lies in the default store:
      // any other store cannot be its store. Opening it reads the default
      // store (a read transaction of its own at every related list's
      // click), so it is opened only for the default store itself, whose
      // answer depends on whether it opens.
      const std::optional<std::string> defaultStoreId = outlook::DefaultFoldersStoreId(nameSpace);
      if (defaultStoreId && *defaultStoreId != storeId) return;
      Variant calendar = CallMember(nameSpace, "GetDefaultFolder", {Variant::Long(kOlCalendar)});
      if (GetMember(calendar, "StoreID").ToString() == storeId) answer = false;
    });
  }
  return answer;
}

// Takes the owner's alias from the decoded store ID by walking its cn parts from the last to the
// first. "/O=Org/OU=Site/cn=Recipients/cn=sales" splits into "/O=Org/OU=Site", "Recipients" and
// "sales", and "sales" is returned. Text that splits into no parts gives an empty alias.
std::string StoreClassification::GetStoreOwnerAlias(const std::string& storeId) {
  const std::string text = ctx_.addresses.DecodeHexAddress(storeId);
  // One spelling is used for the whole split: a single lower-case "/cn=" means that upper-case
  // ones are not split on.
  const std::string separator = text.find("/cn=") != std::string::npos ? "/cn=" : "/CN=";
  std::vector<std::string> parts = vb::Split(text, separator);
  if (parts.empty()) return {};
  // When the text holds both a cn part and an "@", only a part with the "@" is accepted as the
  // owner.
  const bool mailAddress = vb::Like(text, "*/cn*") && vb::Like(text, "*@*");
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const std::string& part = *it;
    if (mailAddress) {
      // Container names such as "Recipients" are passed over, as are parts starting with "/",
      // which belong to the path before the first cn.
      if (vb::Like(part, "*@*")) return ClassifyCutAtSlash(part);
    } else if (part.substr(0, 1) != "/" &&
               vb::InStr("recipients;configuration;servers", vb::LCase(part), vb::CompareMode::Text) == 0) {
      return ClassifyCutAtSlash(part);
    }
  }
  // No part qualified: the last one is returned in lower case and, unlike the others, not cut at a
  // slash.
  return vb::LCase(parts.back());
}

std::string StoreClassification::GetStoreOwnerAccount(const std::string& storeId) {
  // A personal folders file's store ID holds its path: the account is the
  // file's name.
  const std::string decoded = ctx_.addresses.DecodeHexAddress(storeId);
  if (vb::Like(vb::LCase(decoded), "*.pst")) {
    auto cut = decoded.find_last_of("\\/");
    // "C:\Mail\Archive.pst" has its last separator at position 7, so the text from 8 on,
    // "Archive.pst", is returned with its extension.
    return cut == std::string::npos ? decoded : decoded.substr(cut + 1);
  }
  if (GetStoreOwnerAlias(storeId).empty()) return {};
  Variant entry = GetStoreOwnerAddressEntry(storeId);
  if (!entry.HoldsObject()) return {};
  std::string account;
  Try([&] { account = CallMember(entry, "Fields", {Variant::Long(tag::kAccount)}).ToString(); });
  // An entry without a readable account gives its display name instead, so the result is not
  // always an account.
  if (account.empty()) Try([&] { account = GetMember(entry, "Name").ToString(); });
  return account;
}

Variant StoreClassification::GetStoreOwnerName(const std::string& storeId) {
  Variant entry = GetStoreOwnerAddressEntry(storeId);
  // A missing owner gives an empty Variant here, not Nothing, and so does a name that cannot be
  // read.
  if (!entry.HoldsObject()) return Variant();
  return ValueOr([&] { return GetMember(entry, "Name"); }, Variant());
}

Variant StoreClassification::GetStoreOwnerAddressEntry(const std::string& storeId) {
  const std::string alias = GetStoreOwnerAlias(storeId);
  if (alias.empty()) return Variant::Nothing();
  Variant recipient = Variant::Nothing();
  // Resolving the alias comes first because the fallback reads the address list entry by entry,
  // which grows with its length.
  Try([&] { recipient = ctx_.addresses.ResolveRecipient(alias, true); });
  if (recipient.HoldsObject()) {
    Variant entry = Variant::Nothing();
    Try([&] { entry = GetMember(recipient, "AddressEntry"); });
    if (entry.HoldsObject()) return entry;
  }
  // The whole global address list, for an alias that does not resolve.
  Variant found = Variant::Nothing();
  const std::string wanted = vb::LCase(alias);
  Try([&] {
    Variant list = CallMember(CdoSessionObject(), "AddressLists", {Variant("Global Address List")});
    Variant entries = GetMember(list, "AddressEntries");
    const std::int32_t count = GetMember(entries, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant entry = CallMember(entries, "Item", {Variant::Long(i)});
      std::string account;
      // Has its own Try, so an entry without an account is passed over; a raise from Item ends the
      // whole walk instead.
      Try([&] { account = FieldValue(entry, tag::kAccount).ToString(); });
      if (vb::LCase(account) == wanted) {
        found = entry;
        return;
      }
    }
  });
  return found;
}

bool StoreClassification::IsFolderSynchronized(const Variant& folder) {
  std::string entryId, storeId;
  const std::string typeName = ClassifyTypeName(folder);
  // A text is taken as the EntryID itself and a Field gives it as its Value; in both cases the
  // store ID stays empty.
  if (typeName == "String") {
    entryId = folder.ToString();
  } else if (typeName == "Field") {
    Try([&] { entryId = GetMember(folder, "Value").ToString(); });
  } else {
    Try([&] { entryId = GetMember(folder, "EntryID").ToString(); });
    Try([&] { storeId = GetMember(folder, "StoreID").ToString(); });
  }
  if (entryId.empty()) return false;
  // The length is tested first so that index 42 exists. It is the 43rd hexadecimal character, the
  // upper half of the 22nd byte.
  if (entryId.size() < 43 || entryId[42] != '8') return true;  // not a cached copy
  Variant opened = Variant::Nothing();
  Try([&] {
    Variant nameSpace = NameSpaceOf(ctx_.objects);
    Args args{Variant(entryId)};
    // The store ID is passed only when known; with a bare EntryID the client has to find the
    // folder by that alone.
    if (!storeId.empty()) args.push_back(Variant(storeId));
    opened = CallMember(nameSpace, "GetFolderFromID", std::move(args));
  });
  if (!opened.HoldsObject()) return false;
  Variant created, modified;
  Try([&] {
    created = RedemptionFolderField(opened, tag::kCreationTime);
    modified = RedemptionFolderField(opened, tag::kLastModificationTime);
  });
  // If either read raised, at least one of the two times is still empty and the folder counts as
  // not synchronized.
  if (created.IsEmpty() || modified.IsEmpty()) return false;
  // Equal times mean that the folder has not changed since it was created, which counts as not
  // synchronized. Times that cannot be converted are treated as equal and give False too.
  return !ValueOr([&] { return created.ToDouble() == modified.ToDouble(); }, true);
}

bool StoreClassification::IsCachedPublicFolder(const Variant& folder) {
  bool cached = false;
  Try([&] {
    // The EntryID is read first: most folders' rule them out, and the store
    // test is the dearer of the two (every item window's Views box asks).
    const std::string entryId = GetMember(folder, "EntryID").ToString();
    // The length test guards the index, and the store test runs only after the character has
    // matched.
    cached = entryId.size() >= 43 && entryId[42] == '8' && IsPublicStore(folder);
  });
  return cached;
}

// Unlike the other lookups, this one does not return Nothing: an empty ID, an unknown ID and a
// store that is not a mailbox all end in the same error, so a caller can use the result without
// testing it.
Variant StoreClassification::MailboxStoreOfProfile(const std::string& storeId) {
  Variant found = Variant::Nothing();
  if (!storeId.empty()) {
    Try([&] {
      Variant stores = GetMember(CdoSessionObject(), "InfoStores");
      const std::int32_t count = GetMember(stores, "Count").ToLong();
      // The loop condition also stops at the first match, so later stores are not opened.
      for (std::int32_t i = 1; i <= count && !found.HoldsObject(); ++i) {
        Variant candidate = CallMember(stores, "Item", {Variant::Long(i)});
        if (ClassifyStoreId(candidate) == storeId) found = candidate;
      }
    });
  }
  if (!found.HoldsObject() || !IsMailboxStore(found)) {
    Raise(err::InvalidCall, "Quorvel",
          "The store ID \"" + storeId.substr(0, 120) + "\" is not a mailbox store of this profile");
  }
  return found;
}

}  // namespace qv::stores
