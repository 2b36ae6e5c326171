/*
 * Turns a client folder into a small value that can be compared later to learn whether anything
 * read from it has gone stale. Both entry points unwrap the Variant step by step to the stored
 * folder or the profile, and give up with nullopt at the first link that is missing. MarkOf then
 * supplies the folder's part for both, so the address book mark is a Contacts folder mark with the
 * book's own change count beside it.
 */
#include "addin/runtime/folder_contents_mark.h"

#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/connection.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"

namespace qv::runtime {

namespace {

FolderContentsMark MarkOf(const mapi::StorePtr& store, mapi::ObjectId folder) {
  const mapi::Store::ContentsStamp stamp = store->FolderStamp(folder);
  FolderContentsMark mark;
  // The mark refers to the store only weakly, so a kept mark does not keep the store alive, and
  // SameAs can tell that it has gone.
  mark.store = std::shared_ptr<const void>(store);
  mark.folder = static_cast<std::int64_t>(folder);
  mark.changes = stamp.changes;
  mark.dataVersion = stamp.dataVersion;
  return mark;
}

}  // namespace

std::optional<FolderContentsMark> ClientFolderContentsMark(const Variant& folder) {
  if (!folder.HoldsObject()) return std::nullopt;
  const auto client = outlook::AsFolder(folder);
  if (!client || !client->Folder()) return std::nullopt;
  const mapi::FolderPtr& stored = client->Folder();
  const mapi::StorePtr store = stored->GetStore();
  if (!store || store->Db().InTransaction()) return std::nullopt;
  return MarkOf(store, stored->Id());
}

std::optional<AddressBookMark> ClientAddressBookMark(const Variant& folder) {
  if (!folder.HoldsObject()) return std::nullopt;
  const auto client = outlook::AsFolder(folder);
  if (!client) return std::nullopt;
  const std::shared_ptr<outlook::Session> session = client->SessionWeak().lock();
  if (!session || !session->ProfilePtr()) return std::nullopt;
  const std::shared_ptr<mapi::Profile>& profile = session->ProfilePtr();
  // The lists a name resolves against are the items of the default
  // store's Contacts (mapi::Profile::TryResolveRecipient).
  mapi::StorePtr store;
  mapi::FolderPtr contacts;
  // An error raised by either lookup ends in nullopt here instead of reaching the caller.
  if (!Try([&] {
        store = profile->DefaultStore();
        contacts = store->GetDefaultFolder(mapi::DefaultFolder::Contacts);
      }) ||
      !store || !contacts || store->Db().InTransaction()) {
    return std::nullopt;
  }
  AddressBookMark mark;
  mark.profile = std::shared_ptr<const void>(profile);
  mark.entries = profile->Book().Changes();
  mark.lists = MarkOf(store, contacts->Id());
  return mark;
}

}  // namespace qv::runtime
