#include "platform/mapi/profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/automation/try.h"
#include "platform/mapi/durable_file.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/shared_file.h"
#include "platform/mapi/text.h"

namespace qv::mapi {

std::shared_ptr<Profile> Profile::InMemory() { return std::shared_ptr<Profile>(new Profile()); }

namespace {

// A store of the profile whose making was cut short (a kill, a full disk)
// leaves its temporary file behind: it holds nothing and is removed.
void RemoveUnfinishedCreations(const std::filesystem::path& directory, const std::string& storeName) {
  std::error_code ec;
  const std::string prefix = storeName + ".creating-";
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
  }
}

std::string TemporaryListPath(const std::string& directory) {
  return (std::filesystem::path(directory) / "stores.temporary").string();
}

std::vector<std::string> ReadPathList(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

void WritePathList(const std::string& path, const std::vector<std::string>& paths) {
  if (paths.empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return;
  }
  std::string text;
  for (const auto& p : paths) text += p + "\n";
  durable::WriteFile(path, text);
}

}  // namespace

std::shared_ptr<Profile> Profile::OpenDirectory(const std::string& directory, StoreOptions mailbox, bool withPublic,
                                                const std::string& publicStore) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) Fail(ec == std::errc::permission_denied || ec == std::errc::read_only_file_system ? err::NO_ACCESS
                                                                                              : err::DISK_ERROR,
               "Could not create the profile folder " + directory + ": " + ec.message());
  auto p = std::shared_ptr<Profile>(new Profile());
  p->directory_ = directory;
  auto openOrCreate = [&](const std::string& path, StoreKind kind, StoreOptions o) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    // Another program may be making the same store (a shared public store
    // two users start on at once): the look and the making are one step
    // among the programs, and the temporary files of a making in progress
    // are not the leftovers of a killed one.
    FolderLock making(folder.string());
    RemoveUnfinishedCreations(folder, std::filesystem::path(path).filename().string());
    // A store whose creation never finished holds nothing: it is made again.
    const bool usable = std::filesystem::exists(path) && !Store::IsUnfinished(path);
    StorePtr s = usable ? Store::Open(path) : Store::Create(path, kind, std::move(o));
    p->stores_.push_back(s);
  };
  openOrCreate((std::filesystem::path(directory) / "mailbox.qvstore").string(), StoreKind::Mailbox, mailbox);
  if (withPublic && IsServerStoreUri(publicStore)) {
    StorePtr server = Store::Connect(publicStore, StoreKind::Public);
    p->stores_.push_back(server);
    // Several users work on it: its access lists hold for each of them.
    server->EnforceAccessLists(true);
  } else if (withPublic && !publicStore.empty()) {
    RefuseNetworkFileSystem(publicStore);
    std::error_code made;
    const auto folder = std::filesystem::path(publicStore).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    openOrCreate(publicStore, StoreKind::Public, {});
    // Several users work on it: its access lists hold for each of them.
    p->stores_.back()->EnforceAccessLists(true);
  } else if (withPublic) {
    openOrCreate((std::filesystem::path(directory) / "public.qvstore").string(), StoreKind::Public, {});
  }
  // Files attached for one task only (TemporaryAttachments) that a killed
  // program never detached: they are the profile's no longer.
  const std::vector<std::string> temporary = ReadPathList(TemporaryListPath(directory));
  std::ifstream list(std::filesystem::path(directory) / "stores.list");
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty()) continue;
    if (std::find(temporary.begin(), temporary.end(), line) != temporary.end()) continue;
    // A listed file that has gone is dropped from the list rather than failing the profile.
    if (!std::filesystem::exists(line)) continue;
    // So is one that cannot be opened (damaged, someone else's, refused by
    // the system) for this opening: the others open, and it stays listed,
    // to open again once it is mended.
    AutomationError why(0);
    StorePtr opened;
    if (!Try([&] { opened = Store::Open(line); }, &why)) {
      p->passedOver_.push_back(line);
      p->problems_.push_back("The store file " + line + " was passed over: " + why.Description());
      continue;
    }
    p->stores_.push_back(opened);
    p->attachedFiles_.push_back(line);
  }
  p->SaveStoreList();
  if (!temporary.empty()) std::filesystem::remove(TemporaryListPath(directory), ec);
  return p;
}

void Profile::SaveStoreList() const {
  if (directory_.empty()) return;
  const std::string path = (std::filesystem::path(directory_) / "stores.list").string();
  std::string text;
  for (const auto& f : attachedFiles_) text += f + "\n";
  for (const auto& f : passedOver_) text += f + "\n";
  std::string current;
  if (std::ifstream in{path, std::ios::binary}) current.assign(std::istreambuf_iterator<char>(in), {});
  // Written only when it changes, so a profile on a read-only medium opens.
  if (current != text) durable::WriteFile(path, text);
}

StorePtr Profile::CreateStore(StoreKind kind, StoreOptions options) {
  std::string path = ":memory:";
  if (!directory_.empty()) {
    const char* base = kind == StoreKind::Mailbox ? "mailbox" : kind == StoreKind::Public ? "public" : "personal";
    for (int n = 1;; ++n) {
      path = (std::filesystem::path(directory_) / (std::string(base) + (n > 1 ? std::to_string(n) : "") + ".qvstore"))
                 .string();
      if (!std::filesystem::exists(path)) break;
    }
  }
  return AddStore(Store::Create(path, kind, std::move(options)));
}

StorePtr Profile::AddStore(StorePtr store) {
  store->SetOffline(offline_);
  if (!user_.name.empty() || !user_.address.empty()) store->SetSessionUser(user_.EntryId(), user_.name);
  stores_.push_back(store);
  return store;
}

StorePtr Profile::AttachStoreFile(const std::string& path) {
  std::error_code ec;
  auto canon = std::filesystem::weakly_canonical(path, ec).string();
  for (const auto& s : stores_) {
    if (s->Path() == path || (!ec && std::filesystem::weakly_canonical(s->Path(), ec).string() == canon)) return s;
  }
  StorePtr s = AddStore(Store::Open(path));
  if (temporaryDepth_ > 0 && !directory_.empty()) {
    // Known as temporary before it is listed: a kill in between leaves a
    // name in the temporary list only, which the next opening forgets.
    temporary_.push_back(path);
    WritePathList(TemporaryListPath(directory_), temporary_);
  }
  attachedFiles_.push_back(path);
  SaveStoreList();
  return s;
}

Profile::TemporaryAttachments::TemporaryAttachments(Profile& profile) : profile_(profile.shared_from_this()) {
  ++profile_->temporaryDepth_;
}

Profile::TemporaryAttachments::~TemporaryAttachments() {
  if (--profile_->temporaryDepth_ > 0 || profile_->temporary_.empty()) return;
  // The files still attached at the end are the profile's from now on. (A
  // kill before the temporary list is gone detaches them at the next
  // opening, as if the task had not ended.)
  profile_->temporary_.clear();
  Try([&] { WritePathList(TemporaryListPath(profile_->directory_), {}); });
}

StorePtr Profile::CreateStoreFile(const std::string& path, StoreOptions options) {
  Store::Create(path, StoreKind::PersonalFile, std::move(options));
  return AttachStoreFile(path);
}

void Profile::DetachStore(const Store& store) {
  for (auto it = stores_.begin(); it != stores_.end(); ++it) {
    if (it->get() == &store) {
      const std::string path = store.Path();
      std::erase(attachedFiles_, path);
      stores_.erase(it);
      SaveStoreList();
      if (std::erase(temporary_, path) > 0) WritePathList(TemporaryListPath(directory_), temporary_);
      return;
    }
  }
  Fail(err::NOT_FOUND, "the store is not in the profile");
}

StorePtr Profile::DefaultStore() const {
  for (const auto& s : stores_) {
    if (s->Kind() == StoreKind::Mailbox) return s;
  }
  for (const auto& s : stores_) {
    if (s->Kind() == StoreKind::PersonalFile) return s;
  }
  Fail(err::NOT_FOUND, "the profile has no default store");
}

StorePtr Profile::PublicStore() const {
  for (const auto& s : stores_) {
    if (s->Kind() == StoreKind::Public) return s;
  }
  return nullptr;
}

StorePtr Profile::FindStore(const Bytes& storeId) const {
  for (const auto& s : stores_) {
    if (s->EntryId() == storeId) return s;
  }
  return nullptr;
}

StorePtr Profile::StoreOf(const Bytes& entryId) const {
  for (const auto& s : stores_) {
    if (s->Owns(entryId)) return s;
  }
  return nullptr;
}

namespace {
StorePtr Locate(const Profile& p, const Bytes& entryId, const Bytes& storeId) {
  if (!storeId.empty()) {
    StorePtr s = p.FindStore(storeId);
    if (!s) Fail(err::NOT_FOUND, "no store " + ToHex(storeId) + " in the profile");
    return s;
  }
  StorePtr s = p.StoreOf(entryId);
  if (!s) Fail(err::INVALID_ENTRYID, "entry id " + ToHex(entryId) + " belongs to no store of the profile");
  return s;
}
}  // namespace

FolderPtr Profile::OpenFolder(const Bytes& entryId, const Bytes& storeId) const {
  return Locate(*this, entryId, storeId)->OpenFolder(entryId);
}

MessagePtr Profile::OpenMessage(const Bytes& entryId, const Bytes& storeId) const {
  return Locate(*this, entryId, storeId)->OpenMessage(entryId);
}

StorePtr Profile::StoreToOpen(const Bytes& entryId, const Bytes& storeId) const {
  return Locate(*this, entryId, storeId);
}

std::optional<AddressEntry> Profile::FindAddressEntry(const Bytes& id) const {
  auto entry = book_.FindById(id);
  if (!entry || !entry->IsPersonalList()) return entry;
  Bytes listId;
  if (!TryFromHex(entry->address, listId)) return entry;
  MessagePtr list;
  // A list item that has gone leaves an entry without members.
  if (!Try([&] { list = OpenMessage(listId); }) || !list) return entry;
  for (const auto& row : list->RecipientRows()) {
    auto address = row.Get(tags::PR_EMAIL_ADDRESS);
    auto name = row.Get(tags::PR_DISPLAY_NAME);
    std::string text = address ? address->Str() : std::string();
    if (text.empty() && name) text = name->Str();
    if (!text.empty()) entry->members.push_back(text);
  }
  return entry;
}

std::optional<AddressEntry> Profile::TryResolveRecipient(std::string_view raw) const {
  std::string text(raw);
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // An address is never a list's name.
  if (!text.empty() && text.find('@') == std::string::npos) {
    FolderPtr contacts;
    Try([&] { contacts = DefaultStore()->GetDefaultFolder(DefaultFolder::Contacts); });
    if (contacts) {
      for (ObjectId id : contacts->FindByProperty(tags::PR_SUBJECT, PropValue::String(text))) {
        MessagePtr m;
        if (!Try([&] { m = contacts->OpenMessage(id); }) || !m) continue;
        auto cls = m->Get(tags::PR_MESSAGE_CLASS);
        if (!cls || !EqualsFolded(cls->Str().substr(0, 12), "IPM.DistList")) continue;
        auto subject = m->Get(tags::PR_SUBJECT);
        return AddressEntry::PersonalList(subject ? subject->Str() : text, m->EntryId());
      }
    }
  }
  return book_.TryResolve(raw);
}

std::vector<AddressEntry> Profile::ListMembers(const AddressEntry& list) const {
  std::vector<AddressEntry> out;
  if (!list.isList) return out;
  for (const auto& m : list.members) {
    if (auto r = book_.TryResolve(m)) out.push_back(*r);
  }
  return out;
}

void Profile::SetOffline(bool offline) {
  offline_ = offline;
  for (auto& s : stores_) s->SetOffline(offline);
}

void Profile::SetCurrentUser(AddressEntry user) {
  user_ = user;
  for (auto& s : stores_) s->SetSessionUser(user_.EntryId(), user_.name);
  for (const auto& e : book_.GlobalList()) {
    if (e.address == user.address) return;
  }
  book_.Add(std::move(user));
}

}  // namespace qv::mapi
