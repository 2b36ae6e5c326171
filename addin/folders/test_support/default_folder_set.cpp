/*
 * Builds the shipped folder set from its XML files once for each combination of place, root name
 * and personal folder, and gives tests copies of the resulting stores. KeptStoresWithDefaultSet
 * makes and holds the originals, and CopyOfStoresWithDefaultSet copies the stores and opens the
 * same folders in the copy. A session over a copy has not made the set itself, so UseDefaultSetIn
 * must then tell it about the view control and the forms. DefaultFolderSetTest runs these steps
 * around the base fixture's set-up.
 */
#include "addin/folders/test_support/default_folder_set.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/view_control.h"
#include "testing/source_tree.h"

namespace qv::folders::test {

std::string DefaultFolderSetFile() { return qv::testing::SourcePath("data/folder-set/default-folder-set.xml"); }
std::string PersonalFolderFile() { return qv::testing::SourcePath("data/folder-set/personal-folder.xml"); }

mapi::FolderPtr MadeFolderSet::Folder(std::string_view path) const {
  mapi::FolderPtr f = root;
  std::string_view rest = path;
  // Takes one name per pass: "System\\Users" finds "System" below the root, then "Users" below
  // that. An empty path gives the root, and a name not found ends the walk with nullptr.
  while (f && !rest.empty()) {
    std::size_t cut = rest.find('\\');
    f = f->FindSubfolder(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  return f;
}

MadeFolderSet MakeDefaultFolderSet(outlook::Session& session, const mapi::FolderPtr& parent, const std::string& rootName) {
  MadeFolderSet made;
  made.tree = outlook::LoadFolderTree(DefaultFolderSetFile());
  EXPECT_EQ(made.tree.folders.size(), 1u) << "the default set has one root";
  outlook::FolderTree toMake = made.tree;
  // Only the tree used for making gets the new name; made.tree keeps the one read from the file.
  if (!rootName.empty()) toMake.folders[0].name = rootName;
  outlook::RegisterViewControlKind(session.weak_from_this());
  made.root = outlook::CreateFolderTree(session, toMake, parent).at(0);
  return made;
}

mapi::FolderPtr MakePersonalFolder(outlook::Session& session, const mapi::StorePtr& mailbox) {
  mapi::FolderPtr top = mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Parent();
  return outlook::CreateFolderTree(session, outlook::LoadFolderTree(PersonalFolderFile()), top).at(0);
}

namespace {

mapi::FolderPtr MailboxTop(const mapi::testing::StoreFixture& store) {
  return store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Parent();
}

mapi::FolderPtr SetParent(const mapi::testing::StoreFixture& store, SetPlace place) {
  return place == SetPlace::MailboxTop ? MailboxTop(store) : store.root->Parent();
}

// The stores as made, kept for the program's life, one for each way of
// making them.
const StoresWithDefaultSet& KeptStoresWithDefaultSet(SetPlace place, const std::string& rootName, bool personalFolder) {
  static std::map<std::string, std::unique_ptr<StoresWithDefaultSet>> kept;
  // The key joins all three choices: the mailbox's top folder with a personal folder and the root
  // name "Second" gives "0+Second".
  auto& slot = kept[std::to_string(static_cast<int>(place)) + (personalFolder ? "+" : "-") + rootName];
  if (!slot) {
    auto made = std::make_unique<StoresWithDefaultSet>();
    made->place = place;
    made->store = mapi::testing::StoreBuilder().Build();
    // A client of its own only to make the set; each copy gets its test's.
    auto maker = outlook::Session::Create(made->store.profile, outlook::SessionOptions{});
    made->set = MakeDefaultFolderSet(*maker, SetParent(made->store, place), rootName);
    if (personalFolder) made->personal = MakePersonalFolder(*maker, made->store.mailbox);
    // The slot is filled only when everything was made, so a making that raises leaves it empty
    // and the next call tries again.
    slot = std::move(made);
  }
  return *slot;
}

void KnowFolderForms(outlook::Session& session, const mapi::FolderPtr& folder) {
  for (const auto& hidden : folder->Messages(true)) {
    if (hidden->GetString(mapi::tags::PR_MESSAGE_CLASS) != outlook::kFormsDescriptionClass) continue;
    // The result is dropped: the lookup is made for its effect on the session's form registry,
    // with this folder as the place of the form.
    session.Forms().FindFor(hidden->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS), folder);
  }
  for (const auto& sub : folder->Subfolders()) KnowFolderForms(session, sub);
}

}  // namespace

StoresWithDefaultSet CopyOfStoresWithDefaultSet(SetPlace place, const std::string& rootName, bool personalFolder) {
  return CopyOfStoresWithDefaultSet(KeptStoresWithDefaultSet(place, rootName, personalFolder));
}

StoresWithDefaultSet CopyOfStoresWithDefaultSet(const StoresWithDefaultSet& made) {
  StoresWithDefaultSet copy;
  copy.place = made.place;
  copy.store = mapi::testing::StoreBuilder().Copy(made.store);
  copy.set.tree = made.set.tree;
  // Entry IDs of the original are used to open the folders in the copied stores, in the store that
  // the place says; the personal folder is in the mailbox in either case.
  copy.set.root = (made.place == SetPlace::MailboxTop ? copy.store.mailbox : copy.store.publicStore)
                      ->OpenFolder(made.set.root->EntryId());
  if (made.personal) copy.personal = copy.store.mailbox->OpenFolder(made.personal->EntryId());
  return copy;
}

void UseDefaultSetIn(outlook::Session& session, const StoresWithDefaultSet& copy) {
  outlook::RegisterViewControlKind(session.weak_from_this());
  KnowFolderForms(session, copy.set.root);
  if (copy.personal) KnowFolderForms(session, copy.personal);
}

void DefaultFolderSetTest::SetUp() {
  StoresWithDefaultSet copy = CopyOfStoresWithDefaultSet(SetPlace::MailboxTop, {}, true);
  // The stores must be handed over before the base set-up, and the client is used only after it.
  // Moving the store out of the copy is harmless to UseDefaultSetIn, which reads just the set and
  // the personal folder.
  laidStores = std::move(copy.store);
  FolderModelTest::SetUp();
  UseDefaultSetIn(*client, copy);
  set = std::move(copy.set);
  personal = std::move(copy.personal);
}

}  // namespace qv::folders::test
