#include "addin/folders/test_support/default_folder_set.h"

#include <gtest/gtest.h>

#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/outlook/view_control.h"
#include "testing/source_tree.h"

namespace qv::folders::test {

std::string DefaultFolderSetFile() { return qv::testing::SourcePath("data/folder-set/default-folder-set.xml"); }
std::string PersonalFolderFile() { return qv::testing::SourcePath("data/folder-set/personal-folder.xml"); }

mapi::FolderPtr MadeFolderSet::Folder(std::string_view path) const {
  mapi::FolderPtr f = root;
  std::string_view rest = path;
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
  if (!rootName.empty()) toMake.folders[0].name = rootName;
  outlook::RegisterViewControlKind(session.weak_from_this());
  made.root = outlook::CreateFolderTree(session, toMake, parent).at(0);
  return made;
}

mapi::FolderPtr MakePersonalFolder(outlook::Session& session, const mapi::StorePtr& mailbox) {
  mapi::FolderPtr top = mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Parent();
  return outlook::CreateFolderTree(session, outlook::LoadFolderTree(PersonalFolderFile()), top).at(0);
}

void DefaultFolderSetTest::SetUp() {
  FolderModelTest::SetUp();
  mapi::FolderPtr top = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Parent();
  set = MakeDefaultFolderSet(*client, top);
  personal = MakePersonalFolder(*client, store.mailbox);
}

}  // namespace qv::folders::test
