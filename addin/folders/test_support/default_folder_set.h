#pragma once
// The default folder set the program ships (data/folder-set), made in a test
// profile, so tests work on the real folder tree: its folders, their
// folder-location messages and the published forms.
#include <memory>
#include <string>
#include <string_view>

#include "addin/folders/test_support/folder_model_fixture.h"
#include "platform/mapi/fwd.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/session.h"

namespace qv::folders::test {

// The files in the source tree.
std::string DefaultFolderSetFile();
std::string PersonalFolderFile();

struct MadeFolderSet {
  outlook::FolderTree tree;  // as read from the file
  mapi::FolderPtr root;      // the folder set's root, which holds the root marker

  // A folder of the set by its path below the root ("System\\Users"), or nullptr.
  mapi::FolderPtr Folder(std::string_view path) const;
};

// Makes the shipped default folder set below `parent` (with its forms
// published, the view-control kind registered for the session as the program
// does). `rootName` renames the set's root ("Quorvel" in the file), so a set
// can sit beside another one. Fails the test (and raises) when it cannot.
MadeFolderSet MakeDefaultFolderSet(outlook::Session& session, const mapi::FolderPtr& parent,
                                   const std::string& rootName = {});

// The user's personal folder ("Quorvel Personal" with its marker) beside the
// Inbox of `mailbox`.
mapi::FolderPtr MakePersonalFolder(outlook::Session& session, const mapi::StorePtr& mailbox);

// The store builder's stores with the shipped default folder set made below
// the mailbox's top folder (and, when asked, the personal folder beside the
// Inbox), exactly as StoreBuilder().Build() and MakeDefaultFolderSet (and
// MakePersonalFolder) leave them. Making the set is most of what a test over
// it costs, and every such test starts from the same set: so it is made once
// a program, kept aside, and each call gives in-memory copies of the kept
// stores in a profile of their own. A test changes its copy only; the next
// call's copy is as made.
// `place` and `rootName` say where and under which name the set is made, as
// for MakeDefaultFolderSet.
enum class SetPlace {
  MailboxTop,     // the mailbox's top folder, beside the Inbox
  PublicFolders,  // "All Public Folders", beside the builder's system root
};
struct StoresWithDefaultSet {
  mapi::testing::StoreFixture store;
  MadeFolderSet set;
  mapi::FolderPtr personal;  // with `personalFolder` only
  SetPlace place = SetPlace::MailboxTop;
};
StoresWithDefaultSet CopyOfStoresWithDefaultSet(SetPlace place = SetPlace::MailboxTop, const std::string& rootName = {},
                                                bool personalFolder = false);
// In-memory copies of `made` (a copy this gave, changed since as its holder
// changed it) as they stand now, in a profile of their own: for a fixture
// that keeps stores a step further on than the made set, such as after a
// session's first start, and starts each test from them.
StoresWithDefaultSet CopyOfStoresWithDefaultSet(const StoresWithDefaultSet& made);

// What MakeDefaultFolderSet does for the session beside making the set, for
// a session over a copy: the view-control kind registered, and the set's
// published forms known to its form registry as folder forms.
void UseDefaultSetIn(outlook::Session& session, const StoresWithDefaultSet& copy);

// The folder-model tests over the default folder set, made in the user's
// mailbox beside the Inbox (a mailbox folder set) with the personal folder.
class DefaultFolderSetTest : public FolderModelTest {
 protected:
  void SetUp() override;

  MadeFolderSet set;
  mapi::FolderPtr personal;
};

}  // namespace qv::folders::test
