#pragma once
// A profile for tests: a mailbox, a public store whose system root has a
// dozen folders and one cached copy, and a store file; every store in memory
// unless a directory is given.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"

namespace qv::mapi::testing {

// A fresh directory under the system's temp directory, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The bytes of a file, all of them (none when it cannot be read), in one
// read: the tests look through whole store files, and a stream iterator's
// byte-at-a-time copy of one took seconds in the unoptimised sanitized
// build.
std::string WholeFile(const std::filesystem::path& path);

struct StoreFixture {
  std::shared_ptr<Profile> profile;
  StorePtr mailbox;
  StorePtr publicStore;
  StorePtr file;          // a store file ("Personal Folders")
  FolderPtr root;         // the system root: "Quorvel" under All Public Folders
  std::vector<FolderPtr> systemFolders;  // the dozen folders below the root, in order
  FolderPtr online;       // the root's "Contacts" folder
  FolderPtr cachedCopy;   // its cached copy number 1, never synchronised
  FolderPtr fileRoot;     // "Quorvel" in the store file, a root with its own marker

  FolderPtr System(const std::string& name) const;
};

class StoreBuilder {
 public:
  StoreBuilder();
  // The user: "Alice Example", alias "alice", "alice@quorvel.test".
  StoreBuilder& User(std::string name, std::string alias, std::string smtp);
  // Keeps the store file at `path` instead of in memory.
  StoreBuilder& StoreFileAt(std::string path);
  StoreFixture Build();
  // The fixture of `made` (which this builder built) again, in a new profile
  // set up as Build sets it up, with in-memory copies of its stores as they
  // stand now: the same folders, messages and entry ids, changed apart from
  // `made`'s. Far cheaper than building, for tests that each start from the
  // same made stores.
  StoreFixture Copy(const StoreFixture& made) const;

  // The names of the system folders, in order.
  static const std::vector<std::string>& SystemFolderNames();

 private:
  std::string name_, alias_, smtp_, filePath_;
};

// StoreBuilder().Build()'s stores, built once a program and kept aside: each
// call gives a Copy of them, as built. For fixtures that start every test
// from the builder's stores.
StoreFixture CopyOfBuiltStores();

// Adds and saves a message.
MessagePtr AddMessage(Folder& folder, const std::string& subject, const std::string& messageClass = "IPM.Note",
                      bool associated = false);
// The hidden folder-location message the system keeps in each of its folders.
MessagePtr AddFolderLocation(Folder& folder, const std::string& subject);
// Sets a text user property (PS_PUBLIC_STRINGS) on a message, unsaved.
void SetUserProperty(Message& m, const std::string& name, const std::string& value);
// The stored child rows of one kind (3 attachments, 4 recipients) of a
// message, in their order: what a save left in the store.
std::vector<ObjectId> ChildRowIds(Store& store, ObjectId message, int kind);

}  // namespace qv::mapi::testing
