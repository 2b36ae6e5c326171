/*
 * Works out what the current user may do in a folder by reading the folder's access list and
 * turning the matching entry's bits into clsPermissions. The MessageCan questions go through
 * ReadRights, which finds the CDO folder, gets the bits from CurrentUserRights and records the
 * result in the folder's class. CurrentUserRights answers from kept_ while the list's mark and the
 * user are unchanged, and otherwise reads through the ACL component. Failures travel as -1 or
 * Nothing and end as no rights. Permissions stands apart: it looks up one member's entry and does
 * not use the kept rights.
 */
#include "addin/folders/folder_rights.h"

#include "addin/folders/folder_model.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/source.h"
#include "platform/mapi/store.h"

namespace qv::folders {

namespace {

// The rights bits of an access entry (PR_MEMBER_RIGHTS).
constexpr std::int32_t kRightReadAny = 0x001;
constexpr std::int32_t kRightCreate = 0x002;
constexpr std::int32_t kRightEditOwned = 0x008;
constexpr std::int32_t kRightDeleteOwned = 0x010;
constexpr std::int32_t kRightEditAny = 0x020;
constexpr std::int32_t kRightDeleteAny = 0x040;
constexpr std::int32_t kRightCreateSubfolder = 0x080;
constexpr std::int32_t kRightOwner = 0x100;
constexpr std::int32_t kRightContact = 0x200;
constexpr std::int32_t kRightVisible = 0x400;
// PR_CREATOR_ENTRYID: who saved the message first.
constexpr std::int32_t kRightsCreatorTag = 0x3FF90102;
constexpr const char* kRightsAclProgId = "MSExchange.ACLObject";
constexpr const char* kRightsDefaultMember = "ID_ACL_DEFAULT";
constexpr std::size_t kKeptRightsMost = 256;

std::string RightsText(const Variant& target, const char* member) {
  return ValueOr([&] { return GetMember(target, member).ToString(); }, std::string());
}

}  // namespace

FolderClassPtr ModelRightsClasses::ClassOfFolder(const Variant& folder) {
  return model_.ByFolder().GetFolderClassByFolder(folder);
}

// Each right comes from one bit and none implies another. For example 0x01B is 0x010 + 0x008 +
// 0x002 + 0x001 and gives DeleteOwn, EditOwn, CreateItems and ReadItems; 0x020 alone gives EditAll
// but not EditOwn, so callers have to test the All right as well as the Own right.
clsPermissions PermissionsFromRights(std::int32_t rights) {
  clsPermissions p;
  p.ReadItems = (rights & kRightReadAny) != 0;
  p.FolderVisible = (rights & kRightVisible) != 0;
  p.FolderOwner = (rights & kRightOwner) != 0;
  p.FolderContact = (rights & kRightContact) != 0;
  p.EditOwn = (rights & kRightEditOwned) != 0;
  p.EditAll = (rights & kRightEditAny) != 0;
  p.DeleteOwn = (rights & kRightDeleteOwned) != 0;
  p.DeleteAll = (rights & kRightDeleteAny) != 0;
  p.CreateSubFolders = (rights & kRightCreateSubfolder) != 0;
  p.CreateItems = (rights & kRightCreate) != 0;
  return p;
}

FolderRights::FolderRights(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects,
                           RightsFolderClasses& classes)
    : tracer_(tracer), objects_(objects), classes_(classes) {}

std::string FolderRights::CurrentUserId() {
  Variant session = stores::CdoSession(objects_);
  if (!session.HoldsObject()) return {};
  return ValueOr([&] { return GetMember(GetMember(session, "CurrentUser"), "ID").ToString(); }, std::string());
}

Variant FolderRights::CdoFolderOf(const Variant& folder, const FolderClassPtr& cls) {
  if (!folder.HoldsObject()) return Variant::Nothing();
  // A CDO folder has the type name Folder and needs no conversion. For a client folder the class
  // is asked first, and the CDO session opens the folder by its two IDs only when the class gives
  // none.
  if (TypeNameOf(folder) == "Folder") return folder;
  if (cls) {
    Variant held = ValueOr([&] { return cls->MAPIFolder(); }, Variant::Nothing());
    if (held.HoldsObject()) return held;
  }
  Variant session = stores::CdoSession(objects_);
  if (!session.HoldsObject()) return Variant::Nothing();
  return ValueOr(
      [&] {
        return CallMember(session, "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
      },
      Variant::Nothing());
}

std::int32_t FolderRights::CurrentUserRights(const Variant& cdoFolder) {
  // Without a session the answer is -1 even if rights for this folder are kept.
  if (!cdoFolder.HoldsObject() || !stores::CdoSession(objects_).HoldsObject()) return -1;
  // A CDO folder of the profile's own stores is kept by its EntryID; the
  // store's session user is the CDO session's current user.
  const mapi::FolderPtr folder = ValueOr([&] { return mapi::FolderOf(cdoFolder); }, mapi::FolderPtr());
  std::string key;
  KeptRights now;
  // All three values must be read for a kept entry to be used or stored; if one raises, the list
  // is simply read. The mark is taken before the list, so a change that falls between the two
  // leaves an old mark on the kept rights, and the next call reads again.
  const bool keepable = folder && Try([&] {
    key = folder->EntryIdHex();
    now.mark = mapi::AclMarkOf(*folder);
    now.user = folder->GetStore()->SessionUserId();
  });
  if (keepable) {
    auto it = kept_.find(key);
    if (it != kept_.end() && it->second.mark == now.mark && it->second.user == now.user) return it->second.rights;
  }
  const std::int32_t read = ReadCurrentUserRights(cdoFolder);
  // A failed read, -1, is not kept, so the next question tries again instead of repeating the
  // failure.
  if (keepable && read >= 0) {
    // A session opens few folders; the bound is for one that walks many.
    if (kept_.size() >= kKeptRightsMost) kept_.clear();
    now.rights = read;
    kept_[key] = std::move(now);
  }
  return read;
}

std::int32_t FolderRights::ReadCurrentUserRights(const Variant& cdoFolder) {
  const std::string userId = CurrentUserId();
  if (userId.empty() || !cdoFolder.HoldsObject()) return -1;
  Variant acl = ValueOr([] { return Variant(CreateObject(kRightsAclProgId)); }, Variant::Nothing());
  if (!acl.HoldsObject()) return -1;
  Variant session = stores::CdoSession(objects_);
  // Here -1 means that no entry of the user's own was met, since 0 is a real answer. With a
  // default entry of 0x401, a user listed with 0 gets 0, while a user not listed gets 0x401; with
  // no default entry either, the result is 0.
  std::int32_t found = -1;
  std::int32_t fallback = 0;
  const bool read = Try([&] {
    Target(acl).Set("CDOItem", cdoFolder);
    for (const Variant& ace : Target(GetMember(acl, "ACEs")).Enumerate()) {
      const std::string id = GetMember(ace, "ID").ToString();
      if (EqualsNoCase(id, kRightsDefaultMember)) {
        fallback = GetMember(ace, "Rights").ToLong();
        continue;
      }
      // The same member may be listed under another spelling of its entry
      // ID: the address book gives the one the session's user has.
      const std::string memberId =
          EqualsNoCase(id, userId)
              ? id
              : ValueOr([&] { return GetMember(CallMember(session, "GetAddressEntry", {Variant(id)}), "ID").ToString(); },
                        std::string());
      if (EqualsNoCase(memberId, userId)) {
        found = GetMember(ace, "Rights").ToLong();
        // The user's own entry wins over the default wherever that stands in the list, so the walk
        // can end. The return leaves only the lambda.
        return;
      }
    }
  });
  // An error halfway discards what was read so far, because the default entry alone could grant
  // more than the user's own entry that was not reached.
  if (!read) return -1;
  return found >= 0 ? found : fallback;
}

clsPermissions FolderRights::ReadRights(const Variant& folder) {
  FolderClassPtr cls = ValueOr([&] { return classes_.ClassOfFolder(folder); }, FolderClassPtr());
  const std::int32_t rights = CurrentUserRights(CdoFolderOf(folder, cls));
  const clsPermissions read = rights < 0 ? clsPermissions{} : PermissionsFromRights(rights);
  if (!cls) return read;
  // Unreadable rights are stored too, as all False, so the class does not hold on to an earlier,
  // wider answer.
  cls->SetPermissions(read);
  return cls->Permissions();
}

Variant FolderRights::FolderOfMessage(const Variant& message) {
  if (!message.HoldsObject()) return Variant::Nothing();
  // A CDO message gives its folder as an ID that must be opened; a client item gives it as its
  // Parent.
  if (TypeNameOf(message) == "Message") {
    Variant session = stores::CdoSession(objects_);
    if (!session.HoldsObject()) return Variant::Nothing();
    return ValueOr(
        [&] {
          return CallMember(session, "GetFolder", {GetMember(message, "FolderID"), GetMember(message, "StoreID")});
        },
        Variant::Nothing());
  }
  return ValueOr([&] { return GetMember(message, "Parent"); }, Variant::Nothing());
}

bool FolderRights::CreatedByCurrentUser(const Variant& message) {
  const std::string userId = CurrentUserId();
  if (userId.empty()) return false;
  Variant cdoMessage = message;
  // The creator is read through CDO, so a client item is first opened as a CDO message, using the
  // store of its parent folder.
  if (TypeNameOf(message) != "Message") {
    Variant session = stores::CdoSession(objects_);
    if (!session.HoldsObject()) return false;
    cdoMessage = ValueOr(
        [&] {
          return CallMember(session, "GetMessage",
                            {GetMember(message, "EntryID"), GetMember(GetMember(message, "Parent"), "StoreID")});
        },
        Variant::Nothing());
  }
  if (!cdoMessage.HoldsObject()) return false;
  const std::string creator = ValueOr(
      [&] {
        return GetMember(CallMember(cdoMessage, "Fields", {Variant::Long(kRightsCreatorTag)}), "Value").ToString();
      },
      std::string());
  // Both IDs are hex text, where letter case carries no meaning. An unreadable creator is empty
  // and counts as somebody else.
  return !creator.empty() && EqualsNoCase(creator, userId);
}

Variant FolderRights::Permissions(const Variant& recipient, const Variant& cdoFolder) {
  modQVL::TraceScope trace(tracer_, "ClientObject", "Permissions");
  Variant session = stores::CdoSession(objects_);
  if (!session.HoldsObject()) return Variant::Nothing();
  Variant acl = ValueOr([] { return Variant(CreateObject(kRightsAclProgId)); }, Variant::Nothing());
  if (!acl.HoldsObject() || !cdoFolder.HoldsObject()) return Variant::Nothing();
  Variant aces = Variant::Nothing();
  if (!Try([&] {
        Target(acl).Set("CDOItem", cdoFolder);
        aces = GetMember(acl, "ACEs");
      })) {
    return Variant::Nothing();
  }
  Variant userEntry = Variant::Nothing();
  if (!recipient.HoldsObject()) {
    userEntry = ValueOr([&] { return GetMember(session, "CurrentUser"); }, Variant::Nothing());
  } else {
    std::string id = RightsText(recipient, "EntryID");
    if (id.empty()) id = RightsText(recipient, "ID");
    if (!id.empty()) {
      // The address book gives the recipient's ID in its own spelling. The members below pass
      // through it too, so a plain comparison of the two texts is enough.
      userEntry = ValueOr([&] { return CallMember(session, "GetAddressEntry", {Variant(id)}); }, Variant::Nothing());
    }
  }
  const std::string userId = userEntry.HoldsObject() ? RightsText(userEntry, "ID") : std::string();
  if (userId.empty()) return Variant::Nothing();
  std::vector<Variant> entries = ValueOr([&] { return Target(aces).Enumerate(); }, std::vector<Variant>());
  for (const Variant& ace : entries) {
    const std::string memberId = RightsText(ace, "ID");
    if (memberId.empty()) continue;
    Variant member =
        ValueOr([&] { return CallMember(session, "GetAddressEntry", {Variant(memberId)}); }, Variant::Nothing());
    // One member the address book cannot open is passed over and does not end the search.
    if (!member.HoldsObject()) continue;
    if (RightsText(member, "ID") == userId) return ace;
  }
  return Variant::Nothing();
}

bool FolderRights::MessageCanModify(const Variant& message) {
  modQVL::TraceScope trace(tracer_, "ClientObject", "MessageCanModify");
  Variant folder = FolderOfMessage(message);
  if (!folder.HoldsObject()) return false;
  const clsPermissions rights = ReadRights(folder);
  // The broad right is tested first and spares opening the message to learn its creator.
  if (rights.EditAll) return true;
  std::string id = RightsText(message, TypeNameOf(message) == "Message" ? "ID" : "EntryID");
  // An item not saved yet is created by its first save.
  if (id.empty()) return rights.CreateItems;
  return rights.EditOwn && CreatedByCurrentUser(message);
}

bool FolderRights::MessageCanCreate(const Variant& folder) {
  modQVL::TraceScope trace(tracer_, "ClientObject", "MessageCanCreate");
  return ReadRights(folder).CreateItems;
}

bool FolderRights::MessageCanDelete(const Variant& folder) {
  modQVL::TraceScope trace(tracer_, "ClientObject", "MessageCanDelete");
  const clsPermissions rights = ReadRights(folder);
  // No message is in hand here, so DeleteOwn is enough; MessageCanDeleteItem also asks who created
  // the item.
  return rights.DeleteAll || rights.DeleteOwn;
}

bool FolderRights::MessageCanDeleteItem(const Variant& message) {
  Variant folder = FolderOfMessage(message);
  if (!folder.HoldsObject()) return false;
  const clsPermissions rights = ReadRights(folder);
  if (rights.DeleteAll) return true;
  return rights.DeleteOwn && CreatedByCurrentUser(message);
}

}  // namespace qv::folders
