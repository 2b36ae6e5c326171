/*
 * Builds the profile, stores and folders that tests start from, with small helpers for adding
 * messages and looking at stored rows. Build makes everything from scratch: the stores first, then
 * the user and address book, then the public folder tree and the store file's root. Copy repeats
 * that result from in-memory copies of the stores and finds the same folders in them by entry id.
 * CopyOfBuiltStores joins the two, building once and copying on each call.
 */
#include "platform/mapi/test_support/store_builder.h"

#include <atomic>
#include <fstream>
#include <random>

#include "platform/mapi/guid.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi::testing {

std::string WholeFile(const std::filesystem::path& path) {
  // Opening at the end lets tellg give the size before anything is read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  // Covers an empty file and also tellg's -1 on failure, which must not reach the cast to size_t
  // below.
  if (size <= 0) return {};
  in.seekg(0);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), size);
  // A read that ends early would leave zero bytes at the tail; cutting to gcount drops them.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random part keeps separate test processes apart, the counter separate objects within one
  // process.
  path_ = std::filesystem::temp_directory_path() /
          ("qv-mapi-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // Given an error code, remove_all reports a filesystem error there instead of throwing, which in
  // a destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

const std::vector<std::string>& StoreBuilder::SystemFolderNames() {
  static const std::vector<std::string> names = {"Companies", "Contacts",  "Opportunities", "Tasks",
                                                 "Journals",  "Products",  "Teams",         "Documents",
                                                 "E-mail",    "System",    "Custom Fields", "Members"};
  return names;
}

StoreBuilder::StoreBuilder() : name_("Alice Example"), alias_("alice"), smtp_("alice@quorvel.test") {}

StoreBuilder& StoreBuilder::User(std::string name, std::string alias, std::string smtp) {
  name_ = std::move(name);
  alias_ = std::move(alias);
  smtp_ = std::move(smtp);
  return *this;
}

StoreBuilder& StoreBuilder::StoreFileAt(std::string path) {
  filePath_ = std::move(path);
  return *this;
}

// Searches systemFolders in order and gives null for a name not in it. "Users" is one such: Build
// makes it below "System" without listing it.
FolderPtr StoreFixture::System(const std::string& name) const {
  for (const auto& f : systemFolders) {
    if (f->Name() == name) return f;
  }
  return nullptr;
}

StoreFixture CopyOfBuiltStores() {
  // Initialised once, on the first call, even when threads race for it. Callers get only copies,
  // so their changes don't reach the kept stores.
  static const StoreFixture kept = StoreBuilder().Build();
  return StoreBuilder().Copy(kept);
}

MessagePtr AddMessage(Folder& folder, const std::string& subject, const std::string& messageClass, bool associated) {
  MessagePtr m = folder.CreateMessage(associated);
  m->Set(tags::PR_SUBJECT, PropValue::String(subject));
  m->Set(tags::PR_MESSAGE_CLASS, PropValue::String(messageClass));
  m->SaveChanges();
  return m;
}

MessagePtr AddFolderLocation(Folder& folder, const std::string& subject) {
  return AddMessage(folder, subject, "IPM.Quorvel.FolderLocation", true);
}

void SetUserProperty(Message& m, const std::string& name, const std::string& value) {
  PropTag tag = m.NamedTag(NamedProp::Name(psets::PS_PUBLIC_STRINGS, name), PT_STRING8, true);
  m.Set(tag, PropValue::String(value));
}

namespace {

// Shared by Build and Copy, so both profiles know the same people; tests look up "bob" and "carol"
// by alias.
void SetUpBuiltProfile(Profile& profile, const std::string& name, const std::string& alias, const std::string& smtp) {
  profile.SetCurrentUser(AddressEntry::Exchange(name, alias, smtp));
  profile.Book().Add(AddressEntry::Exchange("Bob Builder", "bob", "bob@quorvel.test"));
  profile.Book().Add(AddressEntry::Exchange("Bobby Tables", "bobby", "bobby@quorvel.test"));
  profile.Book().Add(AddressEntry::Exchange("Carol Jones", "carol", "carol@quorvel.test"));
}

// The folder of `made` in `copy`, by its entry id.
FolderPtr SameFolder(const FolderPtr& made, const StorePtr& copy) {
  return made ? copy->OpenFolder(made->EntryId()) : nullptr;
}

}  // namespace

StoreFixture StoreBuilder::Copy(const StoreFixture& made) const {
  StoreFixture f;
  f.profile = Profile::InMemory();
  // The stores first, as Build adds them (the user is set after them there).
  f.mailbox = f.profile->AddStore(Store::CopyInMemory(*made.mailbox));
  f.publicStore = f.profile->AddStore(Store::CopyInMemory(*made.publicStore));
  f.file = f.profile->AddStore(Store::CopyInMemory(*made.file));
  SetUpBuiltProfile(*f.profile, name_, alias_, smtp_);
  // Each folder must be looked up in the copy of its own store: fileRoot in the file, the others
  // in the public store.
  f.root = SameFolder(made.root, f.publicStore);
  for (const auto& system : made.systemFolders) f.systemFolders.push_back(SameFolder(system, f.publicStore));
  f.online = SameFolder(made.online, f.publicStore);
  f.cachedCopy = SameFolder(made.cachedCopy, f.publicStore);
  f.fileRoot = SameFolder(made.fileRoot, f.file);
  return f;
}

StoreFixture StoreBuilder::Build() {
  StoreFixture f;
  f.profile = Profile::InMemory();
  StoreOptions mailbox;
  mailbox.ownerName = name_;
  mailbox.userName = name_;
  mailbox.alias = alias_;
  f.mailbox = f.profile->CreateStore(StoreKind::Mailbox, mailbox);
  f.publicStore = f.profile->CreateStore(StoreKind::Public, {});
  StoreOptions file;
  // Without a path the store is opened as ":memory:" but its options still carry the file name
  // "Quorvel.pst".
  file.filePath = filePath_.empty() ? "Quorvel.pst" : filePath_;
  f.file = f.profile->AddStore(Store::Create(filePath_.empty() ? ":memory:" : filePath_, StoreKind::PersonalFile, file));

  SetUpBuiltProfile(*f.profile, name_, alias_, smtp_);

  FolderPtr all = f.publicStore->GetDefaultFolder(DefaultFolder::PublicFolders);
  f.root = all->CreateSubfolder("Quorvel", "IPF.Note");
  AddFolderLocation(*f.root, "IPM.Note.Quorvel");
  for (const auto& name : SystemFolderNames()) {
    const char* cls = name == "Contacts" || name == "Companies" || name == "Members" ? "IPF.Contact"
                      : name == "Tasks"                                              ? "IPF.Task"
                      : name == "Journals"                                           ? "IPF.Journal"
                                                                                     : "IPF.Note";
    FolderPtr sub = f.root->CreateSubfolder(name, cls);
    AddFolderLocation(*sub, name);
    // System() searches this list, so it has to be filled before the lookups of "System" and
    // "Contacts" below.
    f.systemFolders.push_back(sub);
  }
  if (FolderPtr system = f.System("System")) AddFolderLocation(*system->CreateSubfolder("Users", "IPF.Contact"), "Users");
  f.online = f.System("Contacts");
  f.cachedCopy = f.online->CreateCachedCopy(1);

  f.fileRoot = f.file->Root()->CreateSubfolder("Quorvel", "IPF.Note");
  AddFolderLocation(*f.fileRoot, "IPM.Note.Quorvel");
  return f;
}

// Queries the objects table directly instead of going through Message, so changes held only by an
// open message don't show.
std::vector<ObjectId> ChildRowIds(Store& store, ObjectId message, int kind) {
  sql::Stmt st(store.Db(), "SELECT id FROM objects WHERE parent=? AND kind=? ORDER BY position");
  st.Bind(1, std::int64_t{message}).Bind(2, std::int64_t{kind});
  std::vector<ObjectId> rows;
  while (st.Step()) rows.push_back(st.Int(0));
  return rows;
}

}  // namespace qv::mapi::testing
